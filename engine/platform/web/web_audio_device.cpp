// The browser build's audio device (compiled into engine_audio in place of
// the SDL one). The sound is played by an AudioWorklet on the browser's
// audio thread (page/swarmway-audio.js); the mixer runs on the page's
// thread, which is the game's, and keeps about a tenth of a second mixed
// ahead in the worklet's queue: each time the worklet reports what it
// played, the page mixes that much more. A frame of the game that comes
// late therefore costs no gap unless it is longer than the queue.
//
// Browsers start sound only from a user gesture, so the page makes the
// audio context on the first tap, click or key (web_pre.js); until then
// nothing plays and nothing is mixed. A browser without AudioWorklet runs
// silent, as one without Web Audio does.
#include <emscripten.h>

#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/core/log.h"

namespace sw {

namespace {

constexpr int kBlockFrames = 512;  // mixed per step, posted to the worklet as one block

// One block's samples, interleaved stereo, where the page reads them.
std::vector<float>& BlockBuffer() {
  static std::vector<float> buffer;
  return buffer;
}

// Registers the output with the page; the page starts it on the first gesture.
// JavaScript inside: laid out by hand.
// clang-format off
EM_JS(int, sw_web_audio_open, (void* pull, void* device, float* block, int frames, int sampleRate), {
    var Ctx = window.AudioContext || window.webkitAudioContext;
    if (!Ctx || typeof AudioWorkletNode === 'undefined') return 0;
    var files = (typeof SW_PAGE !== 'undefined' && SW_PAGE.urls) || {};
    Module['swAudio'] = {
      pull: pull, device: device, block: block, frames: frames, sampleRate: sampleRate,
      ahead: Math.round(sampleRate * 0.1),  // frames kept mixed in the worklet's queue
      context: null, node: null, paused: false, failed: '',
      queued: 0, played: 0, peak: 0, underruns: 0,
      start: function () {
        var a = this;
        if (a.context) return;
        try {
          a.context = new Ctx({sampleRate: a.sampleRate, latencyHint: 'interactive'});
        } catch (e) {
          a.context = new Ctx({latencyHint: 'interactive'}); /* the worklet resamples */
        }
        a.context.audioWorklet.addModule(files['swarmway-audio.js'] || 'swarmway-audio.js').then(function () {
          a.node = new AudioWorkletNode(a.context, 'swarmway-output', {
            numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [2],
            processorOptions: {sourceRate: a.sampleRate, reportEvery: 1024},
          });
          a.node.port.onmessage = function (e) {
            var d = e.data;
            a.queued = Math.max(0, a.queued - d.played);
            a.played += d.played;
            a.peak = Math.max(a.peak, d.peak);
            a.underruns = d.underruns;
            a.fill();
          };
          a.node.connect(a.context.destination);
          a.fill();
        }).catch(function (e) {
          a.failed = String(e);
          console.log('Sound is off: the audio worklet did not load (' + e + ')');
        });
      },
      // Mixes blocks until the worklet holds `ahead` frames.
      fill: function () {
        var a = this;
        if (!a.node || a.paused) return;
        while (a.queued < a.ahead) {
          wasmTable.get(a.pull)(a.device, a.block, a.frames * 8);
          var samples = HEAPF32.slice(a.block >> 2, (a.block >> 2) + 2 * a.frames);
          a.node.port.postMessage({samples: samples}, [samples.buffer]);
          a.queued += a.frames;
        }
      },
    };
    return 1;
  });
// clang-format on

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
  std::vector<float>& block = BlockBuffer();
  block.assign(static_cast<size_t>(kBlockFrames) * 2, 0.0f);
  void (*pull)(void*, unsigned char*, int) = &AudioDevice::Callback;
  const int available =
      sw_web_audio_open(reinterpret_cast<void*>(pull), device.get(), block.data(), kBlockFrames, mixer.sampleRate());
  if (!available) {
    Log::Info("Audio: this browser has no AudioWorklet, running silent");
    return device;
  }
  device->deviceId_ = 1;
  device->dummy_ = false;
  device->driver_ = "audioworklet";
  return device;
}

AudioDevice::~AudioDevice() {
  if (!deviceId_) return;
  // JavaScript inside: laid out by hand.
  // clang-format off
  EM_ASM({
    var a = Module['swAudio'];
    if (!a) return;
    if (a.node) a.node.disconnect();
    if (a.context) a.context.close();
    Module['swAudio'] = null;
  });
  // clang-format on
}

void AudioDevice::SetPaused(bool paused) {
  if (!deviceId_) return;
  // JavaScript inside: laid out by hand.
  // clang-format off
  EM_ASM({
    var a = Module['swAudio'];
    if (!a) return;
    a.paused = !!$0;
    if (!a.context) return;
    if ($0) {
      a.context.suspend();
    } else {
      a.context.resume();
      a.fill();
    }
  }, paused);
  // clang-format on
}

}  // namespace sw
