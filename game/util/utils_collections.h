// Collection helpers used all over the game.
//
//   1. Emptiness and safe access      IsNullOrEmpty, GetElementAtIndexSafe, PopElement, SubArray
//   2. Random choice                  GetRandomElement, GetRandomElements, Shuffle
//   3. Ordered insert, copies         AddAscending, Clone, IndexOf (by value)
//   4. Lookup by ID                   GetElementByID, ContainsElementByID, IndexOf (by ID),
//                                     RemoveElementByID, RemoveElementsByID, ToIdsList,
//                                     BinarySearchByID
//   5. Bulk clean-up                  Clean, ClearClean, ClearDestroy
//
// Elements may be values or pointer-like handles (raw pointers, smart
// pointers, sw::Ref<T>): the ID and clean-up helpers look through handles and
// skip null ones. Lookups return a pointer to the element itself (null when
// absent); it stays valid until the collection changes.
//
// Random draws are part of the game's determinism: GetRandomElement draws one
// GUID hash per call (sw::GuidSource, a stream of its own), Shuffle draws
// exactly `count` integers from sw::Random::Get().
#pragma once

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <iterator>
#include <memory>
#include <numeric>
#include <ranges>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/math/random.h"

namespace utils_detail {

template <typename E>
concept PointerLike = requires(const E& e) {
  static_cast<bool>(e);
  *e;
};

/// The element itself, or the object a handle points at (null for a null handle).
template <typename E>
auto* Address(E& element) {
  if constexpr (PointerLike<std::remove_cv_t<E>>) {
    return element ? std::addressof(*element) : nullptr;
  } else {
    return std::addressof(element);
  }
}

template <typename Reference>
using PointeeOf = std::remove_pointer_t<decltype(Address(std::declval<Reference&>()))>;

template <typename R>
using RangePointee = PointeeOf<std::ranges::range_reference_t<R>>;

template <typename T>
concept HasID = requires(const T& t, int id) {
  { t.ID() } -> std::convertible_to<int>;
  { t.IDEqual(id) } -> std::convertible_to<bool>;
};

template <typename T>
concept HasCleanData = requires(T& t) {
  t.CleanData();
};

template <typename T>
concept HasDestroy = requires(T& t) {
  t.Destroy();
};

template <typename R>
concept IDRange = std::ranges::forward_range<R> && HasID<std::remove_cv_t<RangePointee<R>>>;

template <typename C>
concept ErasableSequence = std::ranges::random_access_range<C> && requires(C& c) {
  c.erase(c.begin());
  c.clear();
};

/// The default binary search of a sorted list: the index of an equal element
/// (whichever the halving lands on), or the bitwise complement of the
/// insertion point.
template <typename T>
int DefaultBinarySearch(const std::vector<T>& list, const T& item) {
  int lo = 0;
  int hi = static_cast<int>(list.size()) - 1;
  while (lo <= hi) {
    int mid = lo + ((hi - lo) >> 1);
    if (list[mid] < item) {
      lo = mid + 1;
    } else if (item < list[mid]) {
      hi = mid - 1;
    } else {
      return mid;
    }
  }
  return ~lo;
}

}  // namespace utils_detail

// --- 1. Emptiness and safe access -----------------------------------------

template <std::ranges::forward_range R>
bool IsNullOrEmpty(const R& collection) {
  return std::ranges::empty(collection);
}

template <std::ranges::forward_range R>
bool IsNullOrEmpty(const R* collection) {
  return collection == nullptr || std::ranges::empty(*collection);
}

/// The element at `index`, or a default value when `index` is out of range.
template <std::ranges::random_access_range R>
std::ranges::range_value_t<R> GetElementAtIndexSafe(const R& collection, int index) {
  if (index < 0 || static_cast<size_t>(index) >= std::ranges::size(collection)) return {};
  return *std::ranges::next(std::ranges::begin(collection), index);
}

/// Removes and returns the first element; a default value when empty.
template <utils_detail::ErasableSequence C>
std::ranges::range_value_t<C> PopElement(C& collection) {
  if (collection.empty()) return {};
  std::ranges::range_value_t<C> first = std::move(*collection.begin());
  collection.erase(collection.begin());
  return first;
}

/// A copy of `length` elements starting at `index`. Only elements that exist
/// are copied: a range reaching past either end is cut to the data.
template <std::ranges::random_access_range R>
std::vector<std::ranges::range_value_t<R>> SubArray(const R& data, int index, int length) {
  int64_t from = std::max<int64_t>(index, 0);
  int64_t to = std::min<int64_t>(static_cast<int64_t>(index) + length, std::ranges::ssize(data));
  if (to <= from) return {};
  auto begin = std::ranges::begin(data);
  return {begin + from, begin + to};
}

// --- 2. Random choice -------------------------------------------------------

/// A uniformly chosen element (index |h| mod n of a fresh GUID hash h), or a
/// default value for an empty sequence (no draw then).
template <std::ranges::forward_range R>
std::ranges::range_value_t<R> GetRandomElement(const R& sequence) {
  auto count = static_cast<int64_t>(std::ranges::distance(sequence));
  if (count <= 0) return {};
  int64_t hash = sw::GuidSource::Get().NewGuidHash();  // 64 bits: |INT32_MIN| fits
  int64_t index = (hash < 0 ? -hash : hash) % count;
  return *std::ranges::next(std::ranges::begin(sequence), index);
}

/// Up to `rollAmmount` distinct elements in random order (one GetRandomElement
/// draw per element taken).
template <std::ranges::random_access_range R>
std::vector<std::ranges::range_value_t<R>> GetRandomElements(const R& collection, int rollAmmount) {
  std::vector<int> indices(static_cast<size_t>(std::ranges::size(collection)));
  std::iota(indices.begin(), indices.end(), 0);
  std::vector<std::ranges::range_value_t<R>> result;
  result.reserve(std::min<size_t>(indices.size(), static_cast<size_t>(std::max(rollAmmount, 0))));
  auto begin = std::ranges::begin(collection);
  for (int roll = 0; roll < rollAmmount && !indices.empty(); ++roll) {
    int index = GetRandomElement(indices);
    result.push_back(begin[index]);
    indices.erase(std::ranges::find(indices, index));
  }
  return result;
}

/// A shuffled copy; the input is untouched. Each position from the last to
/// the first swaps with a position drawn from the whole list (not only the
/// part before it): seeded runs and recorded levels rely on this exact
/// sequence of draws, so keep it.
template <std::ranges::random_access_range R>
std::vector<std::ranges::range_value_t<R>> Shuffle(const R& list) {
  std::vector<std::ranges::range_value_t<R>> copy(std::ranges::begin(list), std::ranges::end(list));
  int count = static_cast<int>(copy.size());
  for (int i = count - 1; i >= 0; --i) {
    int j = sw::Random::Get().Range(0, count);
    std::ranges::iter_swap(copy.begin() + i, copy.begin() + j);
  }
  return copy;
}

// --- 3. Ordered insert, copies, IndexOf by value ----------------------------

/// Inserts keeping ascending order (operator<). An item not less than the last
/// element always goes to the end; an equal item elsewhere goes wherever the
/// binary search lands.
template <typename T>
requires std::totally_ordered<T>
void AddAscending(std::vector<T>& collection, T item) {
  if (collection.empty() || !(item < collection.back())) {
    collection.push_back(std::move(item));
    return;
  }
  if (item < collection.front()) {
    collection.insert(collection.begin(), std::move(item));
    return;
  }
  int index = utils_detail::DefaultBinarySearch(collection, item);
  if (index < 0) index = ~index;
  collection.insert(collection.begin() + index, std::move(item));
}

/// A new list holding Clone() of each element, in order.
template <typename T>
requires requires(const T& t) {
  { t.Clone() } -> std::convertible_to<T>;
}
std::vector<T> Clone(const std::vector<T>& collection) {
  std::vector<T> copy;
  copy.reserve(collection.size());
  for (const T& element : collection) copy.push_back(element.Clone());
  return copy;
}

/// Index of the first element equal to `value`, or -1 (int and string arrays).
template <std::ranges::forward_range R, typename V>
requires(!utils_detail::IDRange<R>) && requires(std::ranges::range_reference_t<const R> e, const V& v) {
  { e == v } -> std::convertible_to<bool>;
}
int IndexOf(const R& array, const V& value) {
  int index = 0;
  for (const auto& element : array) {
    if (element == value) return index;
    ++index;
  }
  return -1;
}

// --- 4. Lookup by ID ---------------------------------------------------------

/// The first element whose IDEqual(id) holds, or null.
template <utils_detail::IDRange R>
utils_detail::RangePointee<R>* GetElementByID(R& collection, int id) {
  for (auto& element : collection) {
    auto* item = utils_detail::Address(element);
    if (item && item->IDEqual(id)) return item;
  }
  return nullptr;
}

template <utils_detail::IDRange R>
bool ContainsElementByID(const R& collection, int id) {
  return GetElementByID(collection, id) != nullptr;
}

/// Index of the first element whose IDEqual(id) holds, or -1.
template <utils_detail::IDRange R>
int IndexOf(const R& collection, int id) {
  int index = 0;
  for (const auto& element : collection) {
    const auto* item = utils_detail::Address(element);
    if (item && item->IDEqual(id)) return index;
    ++index;
  }
  return -1;
}

/// Removes the first element with that ID, if any.
template <utils_detail::IDRange C>
requires utils_detail::ErasableSequence<C>
void RemoveElementByID(C& collection, int id) {
  int index = IndexOf(collection, id);
  if (index >= 0) collection.erase(collection.begin() + index);
}

/// Removes every element with that ID; the others keep their order.
template <utils_detail::IDRange C>
requires utils_detail::ErasableSequence<C>
void RemoveElementsByID(C& collection, int id) {
  std::erase_if(collection, [id](const auto& element) {
    const auto* item = utils_detail::Address(element);
    return item && item->IDEqual(id);
  });
}

/// The elements' IDs in order (null handles are left out).
template <utils_detail::IDRange R>
std::vector<int> ToIdsList(const R& collection) {
  std::vector<int> ids;
  for (const auto& element : collection) {
    if (const auto* item = utils_detail::Address(element)) ids.push_back(item->ID());
  }
  return ids;
}

/// Binary search over a collection sorted by ascending ID. Logs and returns
/// null when nothing matches.
template <utils_detail::IDRange R>
requires std::ranges::random_access_range<R> utils_detail::RangePointee<R>
*BinarySearchByID(R& collection, int id) {
  auto begin = std::ranges::begin(collection);
  int lo = 0;
  int hi = static_cast<int>(std::ranges::ssize(collection)) - 1;
  while (lo <= hi) {
    int mid = lo + (hi - lo) / 2;
    auto* item = utils_detail::Address(begin[mid]);
    if (item && item->IDEqual(id)) return item;
    if (item && item->ID() < id) {
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  sw::Log::Warning("Can't find element for id: " + std::to_string(id));
  return nullptr;
}

// --- 5. Bulk clean-up --------------------------------------------------------

/// CleanData() on every element, from the last to the first.
template <std::ranges::bidirectional_range R>
requires utils_detail::HasCleanData<utils_detail::RangePointee<R>>
void Clean(R& collection) {
  for (auto it = std::ranges::end(collection); it != std::ranges::begin(collection);) {
    --it;
    if (auto* item = utils_detail::Address(*it)) item->CleanData();
  }
}

/// Clean, then empty the collection.
template <std::ranges::bidirectional_range C>
requires utils_detail::HasCleanData<utils_detail::RangePointee<C>> && requires(C& c) { c.clear(); }
void ClearClean(C& collection) {
  Clean(collection);
  collection.clear();
}

/// Key-value form: CleanData() on every value, then empty the map.
template <typename M>
requires requires(M& m) {
  typename M::mapped_type;
  m.clear();
} && utils_detail::HasCleanData<utils_detail::PointeeOf<typename M::mapped_type&>>
void ClearClean(M& collection) {
  for (auto& entry : collection) {
    if (auto* item = utils_detail::Address(entry.second)) item->CleanData();
  }
  collection.clear();
}

/// Destroy() on every element, from the last to the first, then empty the
/// collection. (Lists of components: see utils_scene.h.)
template <std::ranges::bidirectional_range C>
requires utils_detail::HasDestroy<utils_detail::RangePointee<C>> && requires(C& c) { c.clear(); }
void ClearDestroy(C& collection) {
  for (auto it = std::ranges::end(collection); it != std::ranges::begin(collection);) {
    --it;
    if (auto* item = utils_detail::Address(*it)) item->Destroy();
  }
  collection.clear();
}
