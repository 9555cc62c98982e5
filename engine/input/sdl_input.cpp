/*
 * Turns SDL mouse, touch, wheel, key, text and focus events into the pointer, scroll, key and text
 * state inherited from EventInputSource. Mouse and touch share one pointer: finger_ names the
 * touch that owns it, and while it is set mouse buttons and motion are ignored. SetWindowSize must
 * be kept current, since mouse and touch positions are both scaled by its values.
 */
#include "engine/input/sdl_input.h"

#include <SDL.h>

#include <algorithm>

namespace sw {

namespace {

// Letters, digits and F1 to F12 are mapped by offset, so those Key values must be consecutive:
// SDLK_c is SDLK_a + 2 and becomes Key::A + 2.
Key MapKey(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
  switch (k) {
    case SDLK_ESCAPE:
      return Key::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Return;
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_BACKSPACE:
      return Key::Backspace;
    case SDLK_TAB:
      return Key::Tab;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_BACKQUOTE:
      return Key::Backquote;
    case SDLK_AC_BACK:
      return Key::Escape;  // Android back button
    default:
      return Key::None;
  }
}

}  // namespace

// At least 1 is stored for each size, so FromWindow cannot divide by zero when a window reports 0.
void SdlInput::SetWindowSize(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight) {
  windowW_ = std::max(1, windowWidth);
  windowH_ = std::max(1, windowHeight);
  pixelW_ = std::max(1, pixelWidth);
  pixelH_ = std::max(1, pixelHeight);
}

// With a 540x960 window and a 1080x1920 drawable, (270, 240) scales to (540, 480), and flipping y
// gives (540, 1440).
Vector2 SdlInput::FromWindow(float x, float y) const {
  float px = x * pixelW_ / static_cast<float>(windowW_);
  float py = y * pixelH_ / static_cast<float>(windowH_);
  return {px, static_cast<float>(pixelH_) - py};
}

void SdlInput::PointerDown(Vector2 p) {
  position_ = p;
  // Only the change from up to down counts as a press; a second down while held just moves the
  // pointer.
  if (!held_) {
    pressed_ = true;
    pressPosition_ = p;
  }
  held_ = true;
}

void SdlInput::PointerUp(Vector2 p) {
  position_ = p;
  // An up with nothing held, such as one arriving after a focus loss, reports no release.
  if (held_) released_ = true;
  held_ = false;
}

void SdlInput::HandleEvent(const void* sdlEvent) {
  const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      // SDL can also send touches as mouse events; these are skipped because the finger events
      // already drive the pointer.
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && finger_ < 0)
        PointerDown(FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && finger_ < 0)
        PointerUp(FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID && finger_ < 0)
        position_ = FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      break;
    case SDL_MOUSEWHEEL:
      scroll_ += Vector2(static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y));
      break;
    // Touch positions are 0..1 of the window.
    case SDL_FINGERDOWN:
      // Further fingers are ignored until the owner lifts, and a finger cannot take over from a
      // held mouse button.
      if (finger_ < 0 && !held_) {
        finger_ = static_cast<long long>(e.tfinger.fingerId);
        PointerDown({e.tfinger.x * pixelW_, (1.0f - e.tfinger.y) * pixelH_});
      }
      break;
    case SDL_FINGERMOTION:
      if (static_cast<long long>(e.tfinger.fingerId) == finger_)
        position_ = {e.tfinger.x * pixelW_, (1.0f - e.tfinger.y) * pixelH_};
      break;
    case SDL_FINGERUP:
      if (static_cast<long long>(e.tfinger.fingerId) == finger_) {
        PointerUp({e.tfinger.x * pixelW_, (1.0f - e.tfinger.y) * pixelH_});
        finger_ = -1;
      }
      break;
    case SDL_KEYDOWN: {
      Key k = MapKey(e.key.keysym.sym);
      if (k != Key::None && !e.key.repeat) {
        keyHeld_[static_cast<int>(k)] = true;
        down_.push_back(k);
      }
      break;
    }
    case SDL_KEYUP: {
      Key k = MapKey(e.key.keysym.sym);
      if (k != Key::None) {
        keyHeld_[static_cast<int>(k)] = false;
        up_.push_back(k);
      }
      break;
    }
    case SDL_TEXTINPUT:
      text_ += e.text.text;
      break;
    case SDL_WINDOWEVENT:
      // Focus lost while held: nobody will see the release, so end it here.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && held_) {
        // The focus event carries no position, so the last known one is used. Clearing finger_
        // gives the pointer back to the mouse.
        PointerUp(position_);
        finger_ = -1;
      }
      break;
    default:
      break;
  }
}

}  // namespace sw
