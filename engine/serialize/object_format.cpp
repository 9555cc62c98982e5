/*
 * Wraps a JSON value in a small header as CBOR and unwraps it again. Decoding reads the bytes
 * twice: DepthCheck first walks them without building anything, and only input that passes is
 * parsed into a tree. The header is then checked field by field, and the body is handed over as
 * the last step, so a failed decode leaves the caller's value as it was.
 */
#include "engine/serialize/object_format.h"

namespace sw::serialize {

namespace {

using Json = nlohmann::json;

// First pass over untrusted CBOR: nlohmann's binary reader recurses once per
// nesting level, so a few megabytes of nested arrays would overflow the
// stack. This handler stops the parse past kMaxDepth and keeps the message
// of any parse error; it builds nothing.
class DepthCheck : public nlohmann::json_sax<Json> {
 public:
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return Enter(); }
  bool key(string_t&) override { return true; }
  bool end_object() override { return Leave(); }
  bool start_array(std::size_t) override { return Enter(); }
  bool end_array() override { return Leave(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
    problem = fields::PlainMessage(e);
    return false;
  }

  std::string problem;

 private:
  // The document's own map counts as level 1 and an object in "data" as level 2. With a limit of
  // 64, the 65th open container returns false, which ends the parse.
  bool Enter() {
    if (++depth_ <= kMaxDepth) return true;
    problem = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
    return false;
  }
  bool Leave() {
    --depth_;
    return true;
  }
  int depth_ = 0;
};

// Returns false in every case, so callers can fail in one statement. A null `error` just drops the
// message.
bool Fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return false;
}

}  // namespace

// The default JSON object sorts its keys, so equal data gives equal bytes; the reader looks fields
// up by name.
std::vector<uint8_t> EncodeDocument(std::string_view typeName, const nlohmann::json& data) {
  Json document = Json::object();
  document["type"] = std::string(typeName);
  document["v"] = kFormatVersion;
  document["data"] = data;
  return Json::to_cbor(document);
}

bool DecodeDocument(std::span<const uint8_t> bytes, std::string_view typeName, nlohmann::json& data,
                    std::string* error) {
  if (bytes.empty()) return Fail(error, "no data (empty file)");
  try {
    DepthCheck check;
    // Bytes left over after the document also fail here, as sax_parse is strict by default.
    if (!Json::sax_parse(bytes.begin(), bytes.end(), &check, Json::input_format_t::cbor))
      return Fail(error, "corrupt data: " + (check.problem.empty() ? std::string("unreadable") : check.problem));
    Json document = Json::from_cbor(bytes.begin(), bytes.end());

    if (!document.is_object())
      return Fail(error, std::string("not a saved object: the data is a ") + document.type_name());
    auto type = document.find("type");
    if (type == document.end() || !type->is_string()) return Fail(error, "not a saved object: no type name");
    if (type->get_ref<const std::string&>() != typeName)
      return Fail(error, "holds a " + type->get<std::string>() + ", not a " + std::string(typeName));
    auto version = document.find("v");
    // A version stored as 1.0 is refused too, since it is not an integer. A 2 is reported as
    // "unsupported format version 2".
    if (version == document.end() || !version->is_number_integer() || version->get<int64_t>() != kFormatVersion)
      return Fail(error, "unsupported format version " + (version == document.end() ? "(none)" : version->dump()));
    auto body = document.find("data");
    if (body == document.end()) return Fail(error, "no data field");
    data = std::move(*body);
    return true;
  } catch (const std::exception& e) { return Fail(error, "corrupt data: " + fields::PlainMessage(e)); }
}

}  // namespace sw::serialize
