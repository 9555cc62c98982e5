/*
 * Opens SDL game controllers as they are announced and passes their buttons and left stick on to a
 * Gamepads, keyed by SDL instance id. HandleEvent is the way in: device events go to Open and
 * Close, which keep open_ and the plugged pads in step, while input events are translated and
 * handed straight on. Closing a controller calls both SDL and the Gamepads, so both must outlive
 * any controller still open here.
 */
#include "engine/input/sdl_gamepads.h"

#include <SDL.h>

#include <string>

#include "engine/core/log.h"

namespace sw {

namespace {

// Returns false and leaves out unset for a button with no mapping, so the caller must check the
// result before reading it.
bool MapButton(Uint8 b, GamepadButton& out) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A:
      out = GamepadButton::A;
      return true;
    case SDL_CONTROLLER_BUTTON_B:
      out = GamepadButton::B;
      return true;
    case SDL_CONTROLLER_BUTTON_X:
      out = GamepadButton::X;
      return true;
    case SDL_CONTROLLER_BUTTON_Y:
      out = GamepadButton::Y;
      return true;
    case SDL_CONTROLLER_BUTTON_BACK:
      out = GamepadButton::Back;
      return true;
    case SDL_CONTROLLER_BUTTON_START:
      out = GamepadButton::Start;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      out = GamepadButton::DpadUp;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      out = GamepadButton::DpadDown;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      out = GamepadButton::DpadLeft;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      out = GamepadButton::DpadRight;
      return true;
    default:
      return false;
  }
}

// SDL's axes run -32768..32767 with y pointing down.
float AxisValue(Sint16 raw) { return static_cast<float>(raw) / 32767.0f; }

}  // namespace

void SdlGamepads::Open(int deviceIndex) {
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (!controller) {
    Log::Warning(std::string("[INPUT] A game controller could not be opened: ") + SDL_GetError());
    return;
  }
  const int id = static_cast<int>(SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller)));
  for (const Opened& o : open_)
    if (o.id == id) {  // announced twice (present at start and added): opened once
      // SDL counts opens of one device, so this drops only the extra reference and the handle kept
      // in open_ stays valid.
      SDL_GameControllerClose(controller);
      return;
    }
  open_.push_back({id, controller});
  pads_.Plug(id);
  // The name may be null, and adding a null pointer to a std::string is undefined, hence the
  // fallback below.
  const char* name = SDL_GameControllerName(controller);
  Log::Info(std::string("[INPUT] Game controller connected: ") + (name ? name : "unnamed"));
}

// An id that is not in open_ still reaches Unplug, but closes nothing.
void SdlGamepads::Close(int instanceId) {
  pads_.Unplug(instanceId);
  for (size_t i = 0; i < open_.size(); ++i) {
    if (open_[i].id != instanceId) continue;
    SDL_GameControllerClose(static_cast<SDL_GameController*>(open_[i].controller));
    open_.erase(open_.begin() + static_cast<std::ptrdiff_t>(i));
    Log::Info("[INPUT] Game controller disconnected");
    return;
  }
}

// Close erases the entry it is given, so each pass shortens open_ and the loop ends.
void SdlGamepads::CloseAll() {
  while (!open_.empty()) Close(open_.back().id);
}

void SdlGamepads::HandleEvent(const void* sdlEvent) {
  const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
      Open(e.cdevice.which);  // a device index here
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      Close(e.cdevice.which);  // an instance id here
      break;
    case SDL_CONTROLLERAXISMOTION:
      // Y is negated because SDL counts down as positive: a stick pulled fully down reads 32767
      // and is passed on as -1.
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
        pads_.SetAxis(e.caxis.which, GamepadAxis::LeftX, AxisValue(e.caxis.value));
      else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
        pads_.SetAxis(e.caxis.which, GamepadAxis::LeftY, -AxisValue(e.caxis.value));
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      GamepadButton button;
      if (MapButton(e.cbutton.button, button))
        pads_.SetButton(e.cbutton.which, button, e.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    }
    default:
      break;
  }
}

}  // namespace sw
