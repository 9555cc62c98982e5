// The drag input: a per-frame delta while the primary pointer is held, and a
// release. It knows nothing about the game: no filtering, scaling or
// smoothing. Deltas are screen pixels (x to the right, y upwards) since the
// previous frame; the first delta of a press is its move since the press
// point: (0, 0) unless the pointer moved within the frame it went down.
//
// A press that starts on the UI does not steer: while a pointer-over-UI query
// is set (the UI toolkit sets it) and answers true in the frame the pointer
// goes down, that press is ignored until its release.
#pragma once

#include <functional>

#include "engine/core/event.h"
#include "engine/math/vector.h"
#include "game/core/manager_singleton_base.h"

class UserInputManager : public ManagerSingletonBase<UserInputManager> {
 public:
  static constexpr int LEFT_BUTTON = 0;

  sw::Event<sw::Vector2> OnMouseHold;  // every frame while held: the delta in pixels
  sw::Event<> OnMouseRelease;          // the frame the pointer is lifted

  bool IsLeftMousePressed() const { return isLeftMousePressed_; }
  sw::Vector2 LastMousePosition() const { return lastMousePosition_; }

  /// Whether the pointer is over a UI element now; null means never.
  /// Shared by every instance (the UI is one per app).
  static void SetPointerOverUIQuery(std::function<bool()> query);

 protected:
  void Update() override;

 private:
  bool isLeftMousePressed_ = false;
  sw::Vector2 lastMousePosition_;
};
