// The page's input: mouse, touch and key events of the canvas turned into
// the engine's InputFrame. The primary pointer is the mouse's left button or
// the first finger down (later fingers are ignored until it lifts), as on
// the desktop. Positions come in CSS pixels from the canvas's top left and
// go out in drawable pixels with the origin at the bottom left.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/input.h"

namespace sw {

class WebInput final : public EventInputSource {
 public:
  /// The canvas's size in CSS pixels and in drawable pixels (they differ by
  /// the device pixel ratio).
  void SetCanvasSize(double cssWidth, double cssHeight, int pixelWidth, int pixelHeight);

  void MouseDown(double x, double y);
  void MouseMove(double x, double y);
  void MouseUp(double x, double y);
  void Wheel(double dx, double dy);
  void TouchStart(long id, double x, double y);
  void TouchMove(long id, double x, double y);
  /// A finger lifted, or its touch cancelled by the browser.
  void TouchEnd(long id, double x, double y);
  /// `code` is the DOM KeyboardEvent.code ("ArrowLeft", "KeyA", "Enter").
  void KeyDown(std::string_view code, bool repeat);
  void KeyUp(std::string_view code);
  void Text(std::string_view utf8);
  /// The page lost focus or went hidden: nobody will see the releases, so
  /// the pointer and every held key go up now.
  void ReleaseAll();

  static Key KeyFromCode(std::string_view code);

 private:
  Vector2 FromCss(double x, double y) const;
  void PointerDown(Vector2 p);
  void PointerUp(Vector2 p);

  double cssW_ = 540, cssH_ = 960;
  int pixelW_ = 540, pixelH_ = 960;
  bool mouseHeld_ = false;
  long finger_ = -1;  // the touch that owns the pointer, -1: none
};

}  // namespace sw
