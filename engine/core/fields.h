// Named fields of plain structs, for settings assets (JSON) and saves (CBOR).
//
//   struct LvlData { int lvlIndex = 0; int score = 0; };
//   SW_FIELDS(LvlData, lvlIndex, score)   // at namespace scope, after the struct
//
// SW_FIELDS gives the struct nlohmann to_json/from_json and a field visitor.
// Reading (fields::Read, or json.get<T>()):
// - a field missing from the data keeps the value already in the struct, so
//   reading into a fresh `T{}` keeps the initialisers; unknown keys are ignored;
// - a value of the wrong type throws fields::FieldError whose message names
//   the path: "wallet.completedLvls[3].score: type must be number, but is string".
// Supported members: bool, integers (range-checked), floats, std::string, enums
// (stored as their integer), std::vector, std::map<std::string, ...> and other
// SW_FIELDS structs. Anything else falls back to nlohmann's own conversion.
// SW_FIELDS_INTRUSIVE(Type, ...) goes inside the struct for private members.
//
// An entry may be a pair `(field, Converter)` instead of a plain name: the
// field is then stored in another form, under its own name:
//
//   struct LvlColumns {                      // the form in the file
//     std::vector<int> score;
//     static LvlColumns ToSaved(const std::vector<LvlData>& levels);
//     static void FromSaved(LvlColumns&& saved, std::vector<LvlData>& out);  // may throw FieldError
//   };
//   SW_FIELDS(LvlColumns, score)
//   SW_FIELDS(Wallet, coins, (completedLvls, LvlColumns))
//
// fields::Required is the converter that keeps the form and only makes the
// field compulsory: reading data without it throws "<name>: is missing".
// (A converter whose name holds a comma needs an alias first.)
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>  // Required for: nlohmann::json and its conversions

namespace sw::fields {

/// Thrown by Read on a value of the wrong type; what() is "path: problem".
class FieldError : public std::runtime_error {
 public:
  FieldError(std::string path, std::string problem)
      : std::runtime_error(path.empty() ? problem : path + ": " + problem),
        path_(std::move(path)),
        problem_(std::move(problem)) {}
  const std::string& Path() const { return path_; }
  const std::string& Problem() const { return problem_; }
  /// Returns a copy with `segment` ("name" or "[3]") put in front of the path.
  FieldError Under(const std::string& segment) const {
    if (path_.empty()) return FieldError(segment, problem_);
    bool joinWithDot = path_[0] != '[';
    return FieldError(segment + (joinWithDot ? "." : "") + path_, problem_);
  }

 private:
  std::string path_;
  std::string problem_;
};

/// The message of `e`, without nlohmann's "[json.exception.type_error.302] " prefix.
inline std::string PlainMessage(const std::exception& e) {
  std::string text = e.what();
  if (text.rfind("[json.exception.", 0) == 0) {
    size_t end = text.find("] ");
    if (end != std::string::npos) return text.substr(end + 2);
  }
  return text;
}

/// True for types named with SW_FIELDS or SW_FIELDS_INTRUSIVE.
template <class T>
concept HasFields = requires(T& value) {
  SwVisitFields(value, [](const char*, auto&) {});
};

/// A field seen through its converter (an entry `(field, Converter)` of SW_FIELDS);
/// `Field` is const when the struct is visited for writing.
template <class Converter, class Field>
struct Converted {
  Field& field;
  using ConverterType = Converter;
  using Saved = std::decay_t<decltype(Converter::ToSaved(std::declval<const std::remove_const_t<Field>&>()))>;
};

/// The converter that stores a field as it is and makes it compulsory.
struct Required {
  static constexpr bool kRequired = true;
  template <class F>
  static const F& ToSaved(const F& field) {
    return field;
  }
  template <class F>
  static void FromSaved(F&& saved, F& out) {
    out = std::move(saved);
  }
};

template <class Converter, class Field>
void to_json(nlohmann::json& j, const Converted<Converter, Field>& value) {
  j = Converter::ToSaved(value.field);
}

template <class T>
void Read(const nlohmann::json& j, T& out);

namespace detail {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsStringMap : std::false_type {};
template <class T, class C, class A>
struct IsStringMap<std::map<std::string, T, C, A>> : std::true_type {};

template <class T>
struct IsConverted : std::false_type {};
template <class C, class F>
struct IsConverted<Converted<C, F>> : std::true_type {};

template <class T>
constexpr bool IsRequired() {
  if constexpr (IsConverted<T>::value) {
    return requires { T::ConverterType::kRequired; };
  } else {
    return false;
  }
}

// Runs `read` for one child; errors inside it get `segment` added to their path.
template <class F>
void ReadChild(const std::string& segment, F&& read) {
  try {
    read();
  } catch (const FieldError& e) { throw e.Under(segment); } catch (const nlohmann::json::exception& e) {
    throw FieldError(segment, PlainMessage(e));
  }
}

// "[3]"; built by appending, as "[" + ... + "]" trips a false -Wrestrict in GCC 12.
inline std::string IndexSegment(size_t index) {
  std::string segment(1, '[');
  segment += std::to_string(index);
  segment += ']';
  return segment;
}

inline void Expect(bool ok, const nlohmann::json& j, const char* wanted) {
  if (!ok) throw FieldError("", std::string("type must be ") + wanted + ", but is " + j.type_name());
}

template <class T>
void ReadInteger(const nlohmann::json& j, T& out) {
  Expect(j.is_number(), j, "number");
  using Limits = std::numeric_limits<T>;
  if (j.is_number_float()) {
    double d = j.get<double>();
    // min() is exact as a double; 2^digits is max() + 1, also exact.
    if (!(d >= static_cast<double>(Limits::min()) && d < std::ldexp(1.0, Limits::digits)) || std::trunc(d) != d)
      throw FieldError("", "value " + j.dump() + " is not a whole number in range");
    out = static_cast<T>(d);
  } else if (j.is_number_unsigned()) {
    auto u = j.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(Limits::max())) throw FieldError("", "value " + j.dump() + " is out of range");
    out = static_cast<T>(u);
  } else {
    auto s = j.get<std::int64_t>();
    if (s < static_cast<std::int64_t>(Limits::min()) ||
        (s > 0 && static_cast<std::uint64_t>(s) > static_cast<std::uint64_t>(Limits::max())))
      throw FieldError("", "value " + j.dump() + " is out of range");
    out = static_cast<T>(s);
  }
}

}  // namespace detail

/// Reads the named fields of `out` from the JSON object `j` (SW_FIELDS uses it).
template <class T>
void ReadObject(const nlohmann::json& j, T& out) {
  detail::Expect(j.is_object(), j, "object");
  SwVisitFields(out, [&](const char* name, auto& field) {
    auto it = j.find(name);
    if (it == j.end()) {
      if constexpr (detail::IsRequired<std::remove_cvref_t<decltype(field)>>()) throw FieldError(name, "is missing");
      return;
    }
    detail::ReadChild(name, [&] { Read(*it, field); });
  });
}

/// Writes the named fields of `value` into `j` as an object (SW_FIELDS uses it).
template <class T>
void WriteObject(nlohmann::json& j, const T& value) {
  j = nlohmann::json::object();
  SwVisitFields(value, [&](const char* name, const auto& field) { j[name] = field; });
}

/// Reads `j` into `out`; throws FieldError naming the path of a bad value.
template <class T>
void Read(const nlohmann::json& j, T& out) {
  if constexpr (detail::IsConverted<T>::value) {
    typename T::Saved saved{};
    Read(j, saved);
    T::ConverterType::FromSaved(std::move(saved), out.field);
  } else if constexpr (HasFields<T>) {
    ReadObject(j, out);
  } else if constexpr (std::is_same_v<T, bool>) {
    detail::Expect(j.is_boolean(), j, "boolean");
    out = j.get<bool>();
  } else if constexpr (std::is_integral_v<T>) {
    detail::ReadInteger(j, out);
  } else if constexpr (std::is_floating_point_v<T>) {
    detail::Expect(j.is_number(), j, "number");
    out = j.get<T>();
  } else if constexpr (std::is_enum_v<T>) {
    std::underlying_type_t<T> raw{};
    detail::ReadInteger(j, raw);
    out = static_cast<T>(raw);
  } else if constexpr (std::is_same_v<T, std::string>) {
    detail::Expect(j.is_string(), j, "string");
    out = j.get_ref<const std::string&>();
  } else if constexpr (detail::IsVector<T>::value) {
    detail::Expect(j.is_array(), j, "array");
    T items(j.size());
    for (size_t i = 0; i < j.size(); ++i) detail::ReadChild(detail::IndexSegment(i), [&] { Read(j[i], items[i]); });
    out = std::move(items);
  } else if constexpr (detail::IsStringMap<T>::value) {
    detail::Expect(j.is_object(), j, "object");
    T items;
    for (auto it = j.begin(); it != j.end(); ++it)
      detail::ReadChild("[\"" + it.key() + "\"]", [&] { Read(it.value(), items[it.key()]); });
    out = std::move(items);
  } else {
    j.get_to(out);
  }
}

}  // namespace sw::fields

// Calls `macro(arg)` for every argument (up to 256).
#define SW_FIELDS_PARENS ()
#define SW_FIELDS_EXPAND(...) SW_FIELDS_EXPAND3(SW_FIELDS_EXPAND3(SW_FIELDS_EXPAND3(SW_FIELDS_EXPAND3(__VA_ARGS__))))
#define SW_FIELDS_EXPAND3(...) SW_FIELDS_EXPAND2(SW_FIELDS_EXPAND2(SW_FIELDS_EXPAND2(SW_FIELDS_EXPAND2(__VA_ARGS__))))
#define SW_FIELDS_EXPAND2(...) SW_FIELDS_EXPAND1(SW_FIELDS_EXPAND1(SW_FIELDS_EXPAND1(SW_FIELDS_EXPAND1(__VA_ARGS__))))
#define SW_FIELDS_EXPAND1(...) __VA_ARGS__
#define SW_FIELDS_FOR_EACH(macro, ...) __VA_OPT__(SW_FIELDS_EXPAND(SW_FIELDS_FOR_EACH_HELPER(macro, __VA_ARGS__)))
#define SW_FIELDS_FOR_EACH_HELPER(macro, a1, ...) \
  macro(a1) __VA_OPT__(SW_FIELDS_FOR_EACH_AGAIN SW_FIELDS_PARENS(macro, __VA_ARGS__))
#define SW_FIELDS_FOR_EACH_AGAIN() SW_FIELDS_FOR_EACH_HELPER

// An entry is a plain name or a pair (name, Converter); the probe tells them apart.
#define SW_FIELDS_CAT(a, b) SW_FIELDS_CAT_(a, b)
#define SW_FIELDS_CAT_(a, b) a##b
#define SW_FIELDS_PROBE_RESULT(x, n, ...) n
#define SW_FIELDS_PROBE(...) SW_FIELDS_PROBE_RESULT(__VA_ARGS__, 0, )
#define SW_FIELDS_PROBE_PAREN(...) ~, 1,
#define SW_FIELDS_IS_PAIR(entry) SW_FIELDS_PROBE(SW_FIELDS_PROBE_PAREN entry)

#define SW_FIELDS_VISIT_ONE(entry) SW_FIELDS_CAT(SW_FIELDS_VISIT_, SW_FIELDS_IS_PAIR(entry))(entry)
#define SW_FIELDS_VISIT_0(field) visit(#field, value.field);
#define SW_FIELDS_VISIT_1(pair) SW_FIELDS_VISIT_CONVERTED pair
#define SW_FIELDS_VISIT_CONVERTED(field, Converter)                                                          \
  {                                                                                                          \
    ::sw::fields::Converted<Converter, std::remove_reference_t<decltype((value.field))>> entry{value.field}; \
    visit(#field, entry);                                                                                    \
  }

#define SW_FIELDS_BODY(Prefix, Type, ...)                                                                             \
  template <class Visitor>                                                                                            \
  Prefix void SwVisitFields(Type& value, Visitor&& visit) {                                                           \
    SW_FIELDS_FOR_EACH(SW_FIELDS_VISIT_ONE, __VA_ARGS__)                                                              \
  }                                                                                                                   \
  template <class Visitor>                                                                                            \
  Prefix void SwVisitFields(const Type& value,                                                                        \
                            Visitor&& visit){SW_FIELDS_FOR_EACH(SW_FIELDS_VISIT_ONE, __VA_ARGS__)} Prefix const char* \
  SwTypeName(const Type*) {                                                                                           \
    return #Type;                                                                                                     \
  }                                                                                                                   \
  Prefix void to_json(nlohmann::json& j, const Type& value) { ::sw::fields::WriteObject(j, value); }                  \
  Prefix void from_json(const nlohmann::json& j, Type& value) { ::sw::fields::ReadObject(j, value); }

/// Names the fields of `Type` (at namespace scope, in the struct's namespace).
#define SW_FIELDS(Type, ...) SW_FIELDS_BODY(inline, Type, __VA_ARGS__)
/// Same as SW_FIELDS, written inside the struct (reaches private members).
#define SW_FIELDS_INTRUSIVE(Type, ...) SW_FIELDS_BODY(friend, Type, __VA_ARGS__)
