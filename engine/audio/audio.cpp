// The one mixer and the one output device of the process, whichever backend
// the build's audio_device file provides (SDL on a desktop, Web Audio in a
// browser).
#include <memory>

#include "engine/audio/audio_device.h"

namespace sw {

namespace {
std::unique_ptr<AudioDevice>& DeviceSlot() {
  static std::unique_ptr<AudioDevice> device;
  return device;
}
}  // namespace

Mixer& Audio::mixer() {
  static Mixer mixer;
  return mixer;
}

void Audio::Init(const AudioDeviceOptions& options) {
  Mixer& m = mixer();  // made first so it outlives the device at exit
  if (DeviceSlot()) return;
  DeviceSlot() = AudioDevice::Open(m, options);
}

void Audio::Shutdown() {
  DeviceSlot().reset();
  mixer().StopAll();
}

AudioDevice* Audio::device() { return DeviceSlot().get(); }

}  // namespace sw
