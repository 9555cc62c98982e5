// SortedList: a list kept in ascending order whose values compare and
// equate with a key type of their own (value.CompareTo(key), value.Equals(key)),
// as the leaderboard's records compare by score.
#pragma once

#include <concepts>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/log.h"

template <typename TValue, typename TKeyType>
requires requires(const TValue& v, const TKeyType& k) {
  { v.CompareTo(k) } -> std::convertible_to<int>;
  { v.Equals(k) } -> std::convertible_to<bool>;
  { v.CompareTo(v) } -> std::convertible_to<int>;
}
class SortedList {
 public:
  std::vector<TValue> Collection;

  void Clear() { Collection.clear(); }
  /// Removes the first element equal to `item` (by its own comparison); false when there is none.
  bool Remove(const TValue& item) {
    for (auto it = Collection.begin(); it != Collection.end(); ++it) {
      if (it->CompareTo(item) == 0) {
        Collection.erase(it);
        return true;
      }
    }
    return false;
  }

  /// Appends when the list is empty or its last element is not greater than
  /// `key`, puts `item` first when the first element is greater, and
  /// otherwise inserts it where a binary search for it lands.
  void Add(const TValue& item, const TKeyType& key) {
    if (Collection.empty() || Collection.back().CompareTo(key) <= 0) {
      Collection.push_back(item);
    } else if (Collection.front().CompareTo(key) > 0) {
      Collection.insert(Collection.begin(), item);
    } else {
      Collection.insert(Collection.begin() + InsertionIndex(item), item);
    }
  }

  /// The element matching `key`, or null (with a warning line) when there is none.
  const TValue* BinarySearch(const TKeyType& key) const {
    int lo = 0, hi = static_cast<int>(Collection.size()) - 1;
    while (lo <= hi) {
      const int mid = lo + (hi - lo) / 2;
      const TValue& element = Collection[mid];
      if (element.Equals(key)) return &element;
      if (element.CompareTo(key) < 0) {
        lo = mid + 1;
      } else {
        hi = mid - 1;
      }
    }
    sw::Log::Warning("Can't find element for key: " + KeyText(key));
    return nullptr;
  }

 private:
  // The index of an element equal to `item` if the search meets one, else
  // where `item` keeps the order.
  int InsertionIndex(const TValue& item) const {
    int lo = 0, hi = static_cast<int>(Collection.size()) - 1;
    while (lo <= hi) {
      const int mid = lo + (hi - lo) / 2;
      const int order = Collection[mid].CompareTo(item);
      if (order == 0) return mid;
      if (order < 0) {
        lo = mid + 1;
      } else {
        hi = mid - 1;
      }
    }
    return lo;
  }

  static std::string KeyText(const TKeyType& key) {
    if constexpr (requires(std::ostream & out) { out << key; }) {
      std::ostringstream out;
      out << key;
      return out.str();
    } else {
      return "?";
    }
  }
};
