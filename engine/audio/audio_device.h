// The sound card end of the mixer: an SDL audio device that pulls Mix()
// from its own thread. Without a device (servers, CI) it falls back to SDL's
// dummy driver, so the game runs silently instead of failing.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/mixer.h"

namespace sw {

struct AudioDeviceOptions {
  bool useDummy = false;  // skip the real device (headless runs and tests)
  int bufferFrames = 1024;
};

class AudioDevice {
 public:
  /// Opens a device feeding from `mixer` (which must outlive it). Null only
  /// when even the dummy driver cannot start; the reason is logged.
  static std::unique_ptr<AudioDevice> Open(Mixer& mixer, const AudioDeviceOptions& options = {});
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  bool IsDummy() const { return dummy_; }
  const std::string& DriverName() const { return driver_; }
  /// Pauses or resumes the device (application pause).
  void SetPaused(bool paused);

 private:
  AudioDevice() = default;
  static void Callback(void* userdata, unsigned char* stream, int bytes);
  Mixer* mixer_ = nullptr;
  unsigned deviceId_ = 0;
  bool dummy_ = false;
  bool ownsAudioInit_ = false;  // SDL_AudioInit("dummy") was ours
  std::string driver_;
};

/// The program's mixer and device. Init once at start; components use
/// Audio::mixer(). Without Init the mixer exists but nothing plays it.
class Audio {
 public:
  static Mixer& mixer();
  static void Init(const AudioDeviceOptions& options = {});
  static void Shutdown();
  static AudioDevice* device();
};

}  // namespace sw
