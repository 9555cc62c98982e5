// A counter badge: a small red disc with a number, shown while something
// waits for the player (free spins on the wheel button, ...). Register one
// notification per waiting thing; reset when the player has seen them.
//
//   NotificationIcon* badge = ui_kit::NotificationBadge(wheelButton, {1, 1}, {-20, -20});
//   badge->RegisterNotification();   // shows "1"
//   badge->ResetNotification();      // hides it
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/vector.h"

namespace sw {
class GameObject;
class Text;
}  // namespace sw

class NotificationIcon : public sw::Component {
 public:
  sw::Ref<sw::Text> notificationCounterText;  // template data

  int NotificationCounter() const { return notificationCounter_; }

  /// One more: the badge shows the new count and becomes visible.
  void RegisterNotification();
  /// Back to 0 and hidden.
  void ResetNotification();

 private:
  void Show();
  int notificationCounter_ = 0;
};

namespace ui_kit {

/// A hidden badge of `diameter` canvas units pinned at `anchor` of `parent`
/// (e.g. {1, 1}: the top-right corner), `offset` away from it. It draws over
/// the parent's other children built before it.
NotificationIcon* NotificationBadge(sw::GameObject* parent, sw::Vector2 anchor, sw::Vector2 offset,
                                    float diameter = 88.0f);

}  // namespace ui_kit
