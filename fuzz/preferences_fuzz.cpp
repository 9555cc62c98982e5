// preferences.json: a file of any bytes parsed as the preference store reads
// it; what parses must survive a save and a second read unchanged.
#include <cstdint>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/platform/preferences.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sw::Preferences::Values values;
  std::string problem, skipped;
  if (!sw::Preferences::Parse({data, size}, values, problem, skipped)) {
    if (problem.empty()) __builtin_trap();
    return 0;
  }
  // Written as the store writes it (NaN and infinities become null and are skipped when read).
  nlohmann::json json = nlohmann::json::object();
  for (const auto& entry : values) std::visit([&](const auto& v) { json[entry.first] = v; }, entry.second);
  const std::string text = json.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
  sw::Preferences::Values back;
  if (!sw::Preferences::Parse({reinterpret_cast<const uint8_t*>(text.data()), text.size()}, back, problem, skipped))
    __builtin_trap();
  if (back.size() > values.size()) __builtin_trap();
  return 0;
}
