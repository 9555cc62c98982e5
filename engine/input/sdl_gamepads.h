// Game controllers from SDL's game controller API, hot-plugged: each
// controller SDL announces is opened and fed into a Gamepads by its
// instance id; one unplugged is closed and let go. The caller inits SDL's
// game controller subsystem. No SDL type appears here.
#pragma once

#include <vector>

#include "engine/input/gamepads.h"

namespace sw {

class SdlGamepads {
 public:
  explicit SdlGamepads(Gamepads& pads) : pads_(pads) {}
  ~SdlGamepads() { CloseAll(); }
  SdlGamepads(const SdlGamepads&) = delete;
  SdlGamepads& operator=(const SdlGamepads&) = delete;

  /// Feeds one event (`sdlEvent` points to an SDL_Event); other events are ignored.
  void HandleEvent(const void* sdlEvent);
  /// Closes every controller and unplugs it from the Gamepads.
  void CloseAll();

 private:
  void Open(int deviceIndex);
  void Close(int instanceId);

  Gamepads& pads_;
  struct Opened {
    int id;
    void* controller;  // SDL_GameController
  };
  std::vector<Opened> open_;
};

}  // namespace sw
