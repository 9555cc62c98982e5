/*
 * Connects the mixer to an SDL audio device, whose thread calls back for samples. Open tries the
 * real device when the machine seems to have one, otherwise or on failure the dummy driver, and
 * starts playback last. Which of the two paths started SDL audio decides how the destructor shuts
 * it down.
 */
#include "engine/audio/audio_device.h"

#include <filesystem>

#include <SDL.h>

#include "engine/core/log.h"

namespace sw {

void AudioDevice::Callback(void* userdata, unsigned char* stream, int bytes) {
  auto* self = static_cast<AudioDevice*>(userdata);
  // A stereo float frame is 8 bytes, so a request for 8192 bytes asks for 1024 frames.
  self->mixer_->Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

std::unique_ptr<AudioDevice> AudioDevice::Open(Mixer& mixer, const AudioDeviceOptions& options) {
  auto device = std::unique_ptr<AudioDevice>(new AudioDevice());
  device->mixer_ = &mixer;
  SDL_AudioSpec want{};
  want.freq = mixer.sampleRate();
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = static_cast<Uint16>(options.bufferFrames);
  want.callback = &AudioDevice::Callback;
  want.userdata = device.get();
  SDL_AudioSpec have{};

  std::string reason;
  // A machine without sound hardware or a sound server: go silent at once,
  // rather than let the sound libraries print their failures.
  std::error_code ec;
  const char* runtime = SDL_getenv("XDG_RUNTIME_DIR");
  std::filesystem::path userRuntime = runtime ? runtime : "";
  bool anyDevice =
      std::filesystem::exists("/dev/snd", ec) || SDL_getenv("PULSE_SERVER") || SDL_getenv("SDL_AUDIODRIVER") ||
      (runtime &&
       (std::filesystem::exists(userRuntime / "pulse", ec) || std::filesystem::exists(userRuntime / "pipewire-0", ec)));
  if (!options.useDummy && !anyDevice) reason = "no sound hardware";
  if (!options.useDummy && anyDevice) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
      // With 0 for the allowed changes SDL converts to the requested format itself, so the
      // callback can count on stereo floats.
      device->deviceId_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
      if (device->deviceId_ == 0) {
        // Read before quitting the subsystem, as later SDL calls may replace the error text.
        reason = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
      }
    } else {
      reason = SDL_GetError();
    }
  }
  if (device->deviceId_ == 0) {
    if (SDL_AudioInit("dummy") != 0) {
      Log::Error(std::string("Audio: no device and no dummy driver: ") + SDL_GetError());
      return nullptr;
    }
    device->ownsAudioInit_ = true;
    device->deviceId_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device->deviceId_ == 0) {
      Log::Error(std::string("Audio: cannot open the dummy device: ") + SDL_GetError());
      SDL_AudioQuit();
      return nullptr;
    }
    device->dummy_ = true;
    if (!options.useDummy) Log::Info("Audio: no sound device (" + reason + "), running silent");
  }
  const char* driver = SDL_GetCurrentAudioDriver();
  device->driver_ = driver ? driver : "?";
  // SDL opens devices paused; the callback starts only here, after the object's fields are set.
  SDL_PauseAudioDevice(device->deviceId_, 0);
  return device;
}

AudioDevice::~AudioDevice() {
  // Closing first ends the callbacks, which use this object and the mixer. The dummy driver was
  // started by SDL_AudioInit, outside the subsystem count, so it needs SDL_AudioQuit.
  if (deviceId_) SDL_CloseAudioDevice(deviceId_);
  if (ownsAudioInit_)
    SDL_AudioQuit();
  else if (deviceId_)
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::SetPaused(bool paused) {
  if (deviceId_) SDL_PauseAudioDevice(deviceId_, paused ? 1 : 0);
}

}  // namespace sw
