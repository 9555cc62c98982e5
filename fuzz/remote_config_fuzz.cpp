// remote_config.json: the server's values from a file of any bytes, as the
// remote configuration's fetch reads them; each kept value is one of the
// four kinds the game asks for.
#include <cstdint>
#include <map>
#include <string>

#include "engine/sdk/local_services.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::map<std::string, sw::sdk::RemoteValue> values;
  std::string error;
  const bool ok = sw::sdk::LocalRemoteConfig::ParseServerValues({data, size}, "remote_config.json", values, error);
  if (ok != error.empty()) __builtin_trap();
  if (!ok && !values.empty()) __builtin_trap();
  return 0;
}
