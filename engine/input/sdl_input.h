// The window's input: SDL events turned into the engine's InputFrame.
// The primary pointer is the mouse's left button or the first finger down;
// positions are in drawable pixels with the origin at the bottom left.
// No SDL type appears here: events come in as opaque pointers.
#pragma once

#include <string>
#include <vector>

#include "engine/core/input.h"

namespace sw {

class SdlInput final : public EventInputSource {
 public:
  /// Feeds one event; `sdlEvent` points to an SDL_Event.
  void HandleEvent(const void* sdlEvent);
  /// Window size in SDL's units and the drawable size in pixels (they differ
  /// on high-DPI screens).
  void SetWindowSize(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);

 private:
  void PointerDown(Vector2 p);
  void PointerUp(Vector2 p);
  Vector2 FromWindow(float x, float y) const;

  int windowW_ = 540, windowH_ = 960, pixelW_ = 540, pixelH_ = 960;
  long long finger_ = -1;  // touch that owns the pointer, -1: none
};

}  // namespace sw
