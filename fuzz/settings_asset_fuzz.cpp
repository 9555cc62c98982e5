// Settings assets: JSON text of any shape read into the typed settings of
// the manager framework and the audio.
#include <cstdint>
#include <string>

#include "engine/core/fields.h"
#include "game/core/managers_content_setup.h"
#include "game/services/audio_container_settings.h"

template <typename T>
static void ReadAs(const nlohmann::json& json) {
  try {
    T value{};
    sw::fields::Read(json, value);
  } catch (const std::exception&) {
    // A bad field is reported by the loader; here it only must not crash.
  }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  nlohmann::json json = nlohmann::json::parse(data, data + size, nullptr, false);
  if (json.is_discarded()) return 0;
  ReadAs<ManagersContentSetup>(json);
  ReadAs<BuildVersionSettings>(json);
  ReadAs<AudioContainerSettings>(json);
  return 0;
}
