#include "game/crowd/user_input_manager.h"

#include "engine/core/input.h"

namespace {
std::function<bool()>& PointerOverUIQuery() {
  static std::function<bool()> query;
  return query;
}
}  // namespace

void UserInputManager::SetPointerOverUIQuery(std::function<bool()> query) { PointerOverUIQuery() = std::move(query); }

void UserInputManager::Update() {
  if (sw::Input::GetMouseButtonDown(LEFT_BUTTON)) {
    const auto& overUI = PointerOverUIQuery();
    if (!overUI || !overUI()) {
      isLeftMousePressed_ = true;
      // From where the finger went down: a move made in the same frame is
      // part of the first delta, not lost.
      lastMousePosition_ = sw::Input::mousePressPosition();
    }
  }
  if (sw::Input::GetMouseButtonUp(LEFT_BUTTON)) {
    // A press that started on the UI never set the flag; its release is still
    // announced, as a release of the pointer always was.
    isLeftMousePressed_ = false;
    OnMouseRelease.Raise();
  }
  if (isLeftMousePressed_) {
    sw::Vector2 current = sw::Input::mousePosition();
    OnMouseHold.Raise(current - lastMousePosition_);
    lastMousePosition_ = current;
  }
}
