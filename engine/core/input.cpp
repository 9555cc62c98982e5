/*
 * Keeps one shared frame of input that the static getters read and the current source refills.
 * Sample clears the one-frame edges, scroll and text, then lets the source write; held keys and
 * pointer state carry over unless the source changes them. EventInputSource copies out what was
 * gathered between two frames and empties it, while ScriptedInput replays its queue in call order.
 * The getters give the same answers until the next Sample.
 */
#include "engine/core/input.h"

namespace sw {

namespace {
class IdleSource : public InputSource {
 public:
  void BeginFrame(InputFrame&) override {}
};
IdleSource gIdle;
// Starts at the idle source, and SetSource maps null back to it, so Sample can call through this
// pointer without a check.
InputSource* gSource = &gIdle;
InputFrame gFrame;
constexpr int K(Key k) { return static_cast<int>(k); }
}  // namespace

void EventInputSource::BeginFrame(InputFrame& frame) {
  frame.pointerHeld = held_;
  frame.pointerPressed = pressed_;
  frame.pointerReleased = released_;
  frame.pointerPosition = position_;
  frame.pointerPressPosition = pressPosition_;
  frame.scrollDelta = scroll_;
  for (int i = 0; i < static_cast<int>(Key::Count); ++i) {
    frame.keyHeld[i] = keyHeld_[i];
    frame.keyPressed[i] = false;
    frame.keyReleased[i] = false;
  }
  // Edges come from the lists, not from keyHeld_, so a key found in both down_ and up_ reports
  // both edges in the same frame.
  for (Key k : down_) frame.keyPressed[static_cast<int>(k)] = true;
  for (Key k : up_) frame.keyReleased[static_cast<int>(k)] = true;
  frame.text = text_;
  // Edges, scroll and text are handed out once; held state and positions last until an event
  // changes them.
  pressed_ = released_ = false;
  scroll_ = {};
  down_.clear();
  up_.clear();
  text_.clear();
}

void ScriptedInput::Press(Vector2 position) { pending_.push_back({Pending::PressPointer, position, Key::None, {}}); }
void ScriptedInput::MoveTo(Vector2 position) { pending_.push_back({Pending::MovePointer, position, Key::None, {}}); }
void ScriptedInput::Release() { pending_.push_back({Pending::ReleasePointer, position_, Key::None, {}}); }
void ScriptedInput::PressKey(Key key) { pending_.push_back({Pending::KeyDown, {}, key, {}}); }
void ScriptedInput::Type(const std::string& text) { pending_.push_back({Pending::Text, {}, Key::None, text}); }

void ScriptedInput::BeginFrame(InputFrame& frame) {
  // Last frame's keys go up before the new queue runs. Pressing the same key in two frames running
  // therefore sets keyReleased and keyPressed together in the second, and the key ends up held.
  for (Key k : releaseNext_) {
    frame.keyHeld[K(k)] = false;
    frame.keyReleased[K(k)] = true;
  }
  // Must be emptied before the loop, because KeyDown fills it again for the next frame.
  releaseNext_.clear();
  for (const Pending& p : pending_) {
    switch (p.kind) {
      case Pending::PressPointer:
        held_ = true;
        position_ = p.position;
        frame.pointerPressed = true;
        // Press at (10, 10) then MoveTo (50, 10) in one frame leaves this at (10, 10), while
        // pointerPosition ends at (50, 10).
        frame.pointerPressPosition = p.position;
        break;
      case Pending::MovePointer:
        position_ = p.position;
        break;
      case Pending::ReleasePointer:
        // A press and release queued for the same frame give both edges with pointerHeld false.
        held_ = false;
        frame.pointerReleased = true;
        break;
      case Pending::KeyDown:
        frame.keyHeld[K(p.key)] = true;
        frame.keyPressed[K(p.key)] = true;
        releaseNext_.push_back(p.key);
        break;
      case Pending::KeyUp:
        frame.keyHeld[K(p.key)] = false;
        frame.keyReleased[K(p.key)] = true;
        break;
      case Pending::Text:
        frame.text += p.text;
        break;
    }
  }
  pending_.clear();
  frame.pointerHeld = held_;
  frame.pointerPosition = position_;
}

void Input::SetSource(InputSource* source) { gSource = source ? source : &gIdle; }
InputSource* Input::source() { return gSource; }

void Input::Sample() {
  // The edges are reset here because a source may only ever set them, as ScriptedInput does;
  // without this a click would repeat every frame.
  gFrame.pointerPressed = false;
  gFrame.pointerReleased = false;
  gFrame.scrollDelta = {};
  gFrame.text.clear();
  for (int i = 0; i < K(Key::Count); ++i) {
    gFrame.keyPressed[i] = false;
    gFrame.keyReleased[i] = false;
  }
  gSource->BeginFrame(gFrame);
}

bool Input::GetMouseButton(int button) { return button == 0 && gFrame.pointerHeld; }
bool Input::GetMouseButtonDown(int button) { return button == 0 && gFrame.pointerPressed; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && gFrame.pointerReleased; }
Vector2 Input::mousePosition() { return gFrame.pointerPosition; }
Vector2 Input::mousePressPosition() {
  return gFrame.pointerPressed ? gFrame.pointerPressPosition : gFrame.pointerPosition;
}
Vector2 Input::mouseScrollDelta() { return gFrame.scrollDelta; }
// The key indexes the array directly, so Key::Count, which is the array's size, must not be
// passed.
bool Input::GetKey(Key key) { return gFrame.keyHeld[K(key)]; }
bool Input::GetKeyDown(Key key) { return gFrame.keyPressed[K(key)]; }
bool Input::GetKeyUp(Key key) { return gFrame.keyReleased[K(key)]; }
const std::string& Input::inputString() { return gFrame.text; }
const InputFrame& Input::frame() { return gFrame; }

}  // namespace sw
