// Save files: the player's memento read back from bytes of any shape. A
// good read must also survive a write and a second read unchanged.
#include <cstdint>
#include <span>

#include "engine/serialize/object_format.h"
#include "game/core/type_name.h"
#include "game/progress/player_manager_memento.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PlayerManagerMemento memento;
  std::string error;
  const std::string& type = TypeNameOf<PlayerManagerMemento>();
  if (!sw::FromBytes(std::span<const uint8_t>(data, size), type, memento, &error)) return 0;
  std::vector<uint8_t> again = sw::ToBytes(memento, type);
  PlayerManagerMemento second;
  if (!sw::FromBytes(again, type, second, &error)) __builtin_trap();
  if (sw::ToBytes(second, type) != again) __builtin_trap();
  return 0;
}
