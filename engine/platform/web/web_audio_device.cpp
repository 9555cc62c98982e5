// The browser build's audio device (compiled into engine_audio in place of
// the SDL one): a Web Audio script processor on the page's main thread pulls
// Mix() for each block it plays. Browsers start sound only from a user
// gesture, so the page makes the audio context on the first tap, click or
// key (web_pre.js); until then nothing plays and nothing is pulled. A page
// without Web Audio runs silent.
#include <emscripten.h>

#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/core/log.h"

namespace sw {

namespace {

// Samples of one block the page asks for, interleaved stereo.
std::vector<float>& BlockBuffer() {
  static std::vector<float> buffer;
  return buffer;
}

// Registers the output with the page; the page starts it on the first gesture.
EM_JS(int, sw_web_audio_open, (void* pull, void* device, float* block, int frames, int sampleRate), {
    var Ctx = window.AudioContext || window.webkitAudioContext;
    if (!Ctx) return 0;
    Module['swAudio'] = {
      pull: pull, device: device, block: block, frames: frames, sampleRate: sampleRate,
      context: null, node: null, paused: false,
      start: function () {
        var a = this;
        if (a.context) return;
        try {
          a.context = new Ctx({sampleRate: a.sampleRate});
        } catch (e) {
          a.context = new Ctx(); /* the mixer's rate not offered: played at the context's rate */
        }
        a.node = a.context.createScriptProcessor(a.frames, 0, 2);
        a.node.onaudioprocess = function (e) {
          var left = e.outputBuffer.getChannelData(0), right = e.outputBuffer.getChannelData(1);
          var n = Math.min(left.length, a.frames);
          if (a.paused) { left.fill(0); right.fill(0); return; }
          wasmTable.get(a.pull)(a.device, a.block, n * 8);
          var samples = HEAPF32.subarray(a.block >> 2, (a.block >> 2) + 2 * n);
          for (var i = 0; i < n; i++) { left[i] = samples[2 * i]; right[i] = samples[2 * i + 1]; }
        };
        a.node.connect(a.context.destination);
      },
    };
    return 1;
  });

}  // namespace

void AudioDevice::Callback(void* userdata, unsigned char* stream, int bytes) {
  auto* self = static_cast<AudioDevice*>(userdata);
  self->mixer_->Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

std::unique_ptr<AudioDevice> AudioDevice::Open(Mixer& mixer, const AudioDeviceOptions& options) {
  auto device = std::unique_ptr<AudioDevice>(new AudioDevice());
  device->mixer_ = &mixer;
  device->dummy_ = true;
  device->driver_ = "none";
  device->ownsAudioInit_ = false;  // no audio library to start or stop here
  if (options.useDummy) return device;
  const int frames = options.bufferFrames <= 1024 ? 2048 : 4096;  // what a script processor keeps up with
  std::vector<float>& block = BlockBuffer();
  block.assign(static_cast<size_t>(frames) * 2, 0.0f);
  void (*pull)(void*, unsigned char*, int) = &AudioDevice::Callback;
  const int available = sw_web_audio_open(reinterpret_cast<void*>(pull), device.get(), block.data(), frames,
                                           mixer.sampleRate());
  if (!available) {
    Log::Info("Audio: this browser has no Web Audio, running silent");
    return device;
  }
  device->deviceId_ = 1;
  device->dummy_ = false;
  device->driver_ = "webaudio";
  return device;
}

AudioDevice::~AudioDevice() {
  if (!deviceId_) return;
  EM_ASM({
    var a = Module['swAudio'];
    if (!a) return;
    if (a.node) a.node.disconnect();
    if (a.context) a.context.close();
    Module['swAudio'] = null;
  });
}

void AudioDevice::SetPaused(bool paused) {
  if (!deviceId_) return;
  EM_ASM({
    var a = Module['swAudio'];
    if (!a) return;
    a.paused = !!$0;
    if (!a.context) return;
    if ($0) a.context.suspend();
    else a.context.resume();
  }, paused);
}

}  // namespace sw
