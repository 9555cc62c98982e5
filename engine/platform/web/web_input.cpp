/*
 * Turns page events into engine input state: positions arrive in CSS pixels from the canvas's top
 * left and are stored in drawable pixels from the bottom left. Mouse and touch share one pointer,
 * and whichever presses first keeps the other out until it is released. Key presses, key releases,
 * typed text and scrolling pile up in members between events. FromCss scales by the sizes last
 * given to SetCanvasSize, so those must follow the canvas.
 */
#include "engine/platform/web/web_input.h"

#include <algorithm>

namespace sw {

Key WebInput::KeyFromCode(std::string_view code) {
  // Gives the last character when code is the prefix plus exactly one more, else '\0', which fails
  // both range checks below.
  auto after = [&](std::string_view prefix) {
    return code.size() == prefix.size() + 1 && code.substr(0, prefix.size()) == prefix ? code.back() : '\0';
  };
  if (char c = after("Key"); c >= 'A' && c <= 'Z') return static_cast<Key>(static_cast<int>(Key::A) + (c - 'A'));
  if (char c = after("Digit"); c >= '0' && c <= '9') return static_cast<Key>(static_cast<int>(Key::Num0) + (c - '0'));
  if (code.size() >= 2 && code.size() <= 3 && code[0] == 'F') {
    int n = 0;
    // A non-digit drives n far below 1, and a later digit cannot bring it back: "F12" gives 12,
    // "Fx1" gives -999.
    for (char c : code.substr(1)) n = (c >= '0' && c <= '9') ? n * 10 + (c - '0') : -100;
    if (n >= 1 && n <= 12) return static_cast<Key>(static_cast<int>(Key::F1) + (n - 1));
  }
  struct Named {
    std::string_view code;
    Key key;
  };
  static constexpr Named kNamed[] = {
      {"Escape", Key::Escape},  {"Enter", Key::Return},        {"NumpadEnter", Key::Return},
      {"Space", Key::Space},    {"Backspace", Key::Backspace}, {"Tab", Key::Tab},
      {"ArrowLeft", Key::Left}, {"ArrowRight", Key::Right},    {"ArrowUp", Key::Up},
      {"ArrowDown", Key::Down}, {"Backquote", Key::Backquote},
  };
  for (const Named& n : kNamed)
    if (n.code == code) return n.key;
  return Key::None;
}

void WebInput::SetCanvasSize(double cssWidth, double cssHeight, int pixelWidth, int pixelHeight) {
  // The floor of 1 keeps FromCss from dividing by zero.
  cssW_ = std::max(1.0, cssWidth);
  cssH_ = std::max(1.0, cssHeight);
  pixelW_ = std::max(1, pixelWidth);
  pixelH_ = std::max(1, pixelHeight);
}

Vector2 WebInput::FromCss(double x, double y) const {
  const double px = std::clamp(x, 0.0, cssW_) * pixelW_ / cssW_;
  const double py = std::clamp(y, 0.0, cssH_) * pixelH_ / cssH_;
  // Flips y: with 300 CSS pixels drawn as 600, y = 0 becomes 600 and y = 300 becomes 0.
  return {static_cast<float>(px), static_cast<float>(pixelH_ - py)};
}

void WebInput::PointerDown(Vector2 p) {
  position_ = p;
  // A press while already held keeps the first press position.
  if (!held_) {
    pressed_ = true;
    pressPosition_ = p;
  }
  held_ = true;
}

void WebInput::PointerUp(Vector2 p) {
  position_ = p;
  if (held_) released_ = true;
  held_ = false;
}

// A finger owns the pointer while it is down: the mouse events browsers
// make up from touches are ignored then.
void WebInput::MouseDown(double x, double y) {
  if (finger_ >= 0) return;
  mouseHeld_ = true;
  PointerDown(FromCss(x, y));
}

void WebInput::MouseMove(double x, double y) {
  if (finger_ < 0) position_ = FromCss(x, y);
}

void WebInput::MouseUp(double x, double y) {
  // A release whose press was not taken by MouseDown is ignored.
  if (finger_ >= 0 || !mouseHeld_) return;
  mouseHeld_ = false;
  PointerUp(FromCss(x, y));
}

void WebInput::Wheel(double dx, double dy) {
  // The page's wheel goes down-positive in pixels; the engine's up-positive in notches.
  scroll_ += Vector2(static_cast<float>(dx / 100.0), static_cast<float>(-dy / 100.0));
}

void WebInput::TouchStart(long id, double x, double y) {
  if (finger_ >= 0 || held_) return;
  finger_ = id;
  PointerDown(FromCss(x, y));
}

void WebInput::TouchMove(long id, double x, double y) {
  if (id == finger_) position_ = FromCss(x, y);
}

void WebInput::TouchEnd(long id, double x, double y) {
  if (id != finger_) return;
  PointerUp(FromCss(x, y));
  finger_ = -1;
}

void WebInput::KeyDown(std::string_view code, bool repeat) {
  Key k = KeyFromCode(code);
  if (k == Key::None || repeat) return;
  keyHeld_[static_cast<int>(k)] = true;
  down_.push_back(k);
}

void WebInput::KeyUp(std::string_view code) {
  Key k = KeyFromCode(code);
  // Only a held key queues a release, so a key-up arriving after ReleaseAll adds no second one.
  if (k == Key::None || !keyHeld_[static_cast<int>(k)]) return;
  keyHeld_[static_cast<int>(k)] = false;
  up_.push_back(k);
}

void WebInput::Text(std::string_view utf8) { text_ += utf8; }

void WebInput::ReleaseAll() {
  if (held_) PointerUp(position_);
  finger_ = -1;
  mouseHeld_ = false;
  for (int i = 0; i < static_cast<int>(Key::Count); ++i)
    if (keyHeld_[i]) {
      keyHeld_[i] = false;
      up_.push_back(static_cast<Key>(i));
    }
}

}  // namespace sw
