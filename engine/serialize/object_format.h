// The binary object format of saves: CBOR of a typed struct with field names.
//
// A file is one CBOR map {"type": "<TypeName>", "v": 1, "data": {...fields...}};
// the fields are those named with SW_FIELDS (engine/core/fields.h). Reading
// checks the type name, so a file of another type is rejected, and never
// throws or crashes on garbage, truncated or hostile bytes.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/fields.h"

namespace sw {

namespace serialize {

/// Version written into every file; files of other versions are rejected.
inline constexpr int kFormatVersion = 1;
/// Deepest nesting of maps and arrays accepted when reading (guards the stack).
inline constexpr int kMaxDepth = 64;

/// Wraps `data` in the file header and encodes it as CBOR.
std::vector<uint8_t> EncodeDocument(std::string_view typeName, const nlohmann::json& data);
/// Decodes CBOR, checks the header and hands back its "data"; false with a message otherwise.
bool DecodeDocument(std::span<const uint8_t> bytes, std::string_view typeName, nlohmann::json& data,
                    std::string* error);

}  // namespace serialize

/// Bytes of `value` stored under `typeName` (the name readers must ask for).
template <class T>
std::vector<uint8_t> ToBytes(const T& value, std::string_view typeName) {
  nlohmann::json data;
  fields::WriteObject(data, value);
  return serialize::EncodeDocument(typeName, data);
}

/// Bytes of `value` stored under the name given to SW_FIELDS.
template <class T>
std::vector<uint8_t> ToBytes(const T& value) {
  return ToBytes(value, SwTypeName(static_cast<const T*>(nullptr)));
}

/// Reads a `typeName` file into `out`; fields missing from the file keep T's
/// initialisers. On failure `out` is untouched and `error` (if given) says why.
template <class T>
bool FromBytes(std::span<const uint8_t> bytes, std::string_view typeName, T& out, std::string* error = nullptr) {
  try {
    nlohmann::json data;
    if (!serialize::DecodeDocument(bytes, typeName, data, error)) return false;
    T value{};
    fields::Read(data, value);
    out = std::move(value);
    return true;
  } catch (const std::exception& e) {
    if (error) *error = fields::PlainMessage(e);
    return false;
  }
}

/// FromBytes with the type name given to SW_FIELDS.
template <class T>
bool FromBytes(std::span<const uint8_t> bytes, T& out, std::string* error = nullptr) {
  return FromBytes(bytes, SwTypeName(static_cast<const T*>(nullptr)), out, error);
}

}  // namespace sw
