// Input seen by the game: one primary pointer (mouse left button or the
// first touch) and keys. The source is injectable: the SDL backend feeds it
// from the window, tests drive a ScriptedInput frame by frame.
#pragma once

#include <string>
#include <vector>

#include "engine/math/vector.h"

namespace sw {

enum class Key {
  None,
  Escape,
  Return,
  Space,
  Backspace,
  Tab,
  Left,
  Right,
  Up,
  Down,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Backquote,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Num0,
  Num1,
  Num2,
  Num3,
  Num4,
  Num5,
  Num6,
  Num7,
  Num8,
  Num9,
  Count
};

/// State of one frame, filled by the source in BeginFrame().
struct InputFrame {
  bool pointerHeld = false;
  bool pointerPressed = false;   // went down this frame
  bool pointerReleased = false;  // went up this frame
  Vector2 pointerPosition;       // screen pixels, origin bottom-left
  Vector2 pointerPressPosition;  // where it went down, in the frame it did (it may have moved on since)
  Vector2 scrollDelta;
  bool keyHeld[static_cast<int>(Key::Count)] = {};
  bool keyPressed[static_cast<int>(Key::Count)] = {};
  bool keyReleased[static_cast<int>(Key::Count)] = {};
  std::string text;  // text typed this frame (UTF-8)
};

class InputSource {
 public:
  virtual ~InputSource() = default;
  /// Called once per frame before anything reads input.
  virtual void BeginFrame(InputFrame& frame) = 0;
};

/// What a platform's event handlers gather between two frames, handed out
/// (and the one-frame edges cleared) when the frame samples its input. The
/// window and page backends feed it from their own events.
class EventInputSource : public InputSource {
 public:
  void BeginFrame(InputFrame& frame) override;

 protected:
  bool held_ = false;
  bool pressed_ = false, released_ = false;
  Vector2 position_;
  Vector2 pressPosition_;  // of the last press
  Vector2 scroll_;
  bool keyHeld_[static_cast<int>(Key::Count)] = {};
  std::vector<Key> down_, up_;
  std::string text_;
};

/// Scripted pointer and keys for tests and the automatic player: each call
/// takes effect at the next frame's input sampling.
class ScriptedInput : public InputSource {
 public:
  void Press(Vector2 position);
  void MoveTo(Vector2 position);
  void Release();
  void PressKey(Key key);  // down this frame, up the next
  void Type(const std::string& text);
  void BeginFrame(InputFrame& frame) override;

 private:
  struct Pending {
    enum Kind { PressPointer, MovePointer, ReleasePointer, KeyDown, KeyUp, Text } kind;
    Vector2 position{};
    Key key = Key::None;
    std::string text{};
  };
  std::vector<Pending> pending_;
  std::vector<Key> releaseNext_;
  bool held_ = false;
  Vector2 position_;
};

class Input {
 public:
  /// The source sampled each frame; null restores the idle source. Not owned.
  static void SetSource(InputSource* source);
  static InputSource* source();
  static void Sample();  // the frame loop calls this first

  static bool GetMouseButton(int button);  // primary pointer is button 0
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vector2 mousePosition();
  /// Where the primary pointer went down this frame (GetMouseButtonDown); a
  /// move made in the same frame shows in mousePosition() only.
  static Vector2 mousePressPosition();
  static Vector2 mouseScrollDelta();
  static bool GetKey(Key key);
  static bool GetKeyDown(Key key);
  static bool GetKeyUp(Key key);
  static const std::string& inputString();
  static const InputFrame& frame();
};

}  // namespace sw
