// Builders of the reward screens: the spin-wheel popup, the special-skin
// popup, the level progress panel of the start screen and the free-spin
// badge of the wheel button.
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/math/vector.h"
#include "game/ui/notification_counter.h"
#include "game/ui/pop_up_shell.h"

namespace sw {
class GameObject;
class Transform;
}  // namespace sw
class NotificationIcon;
class ProgressPanelDisplayer;

/// Shows the wallet's free spins on a badge; hidden while there are none.
class FreeSpinBadge : public sw::Component {
 public:
  sw::Ref<NotificationIcon> badge;  // template data
  void Refresh();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  sw::ScopedConnection changed_;
};

namespace content {

/// The spin-wheel popup (its root carries the controller).
sw::GameObject* BuildSpinWheelPopUp(sw::Transform* parent, const PopUpSpec& spec);
/// The special-skin popup.
sw::GameObject* BuildSpecialSkinPopUp(sw::Transform* parent, const PopUpSpec& spec);
/// The level progress panel: a strip of ten cells (the reward cell last)
/// pinned at `anchor` of `parent`, `size` canvas units, `offset` away. It
/// refreshes and offers a waiting reward whenever it is enabled.
ProgressPanelDisplayer* BuildProgressPanel(sw::GameObject* parent, sw::Vector2 anchor, sw::Vector2 size,
                                           sw::Vector2 offset = {});
/// A free-spin badge in the top-right corner of `button` (the wheel button
/// of the start screen), showing the free spins held.
NotificationIcon* AttachFreeSpinBadge(sw::GameObject* button);

}  // namespace content
