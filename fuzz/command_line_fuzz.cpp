// The command line, read and checked as at start-up: arguments split at zero bytes.
#include <cstdint>
#include <string>
#include <vector>

#include "app/startup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> args(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0)
      args.emplace_back();
    else
      args.back() += static_cast<char>(data[i]);
  }
  swarmway::ParseResult r = swarmway::ReadCommandLine(args);
  if (!r.error.empty() && r.error.find('\n') != std::string::npos) __builtin_trap();
  return 0;
}
