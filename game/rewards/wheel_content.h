// Builders of the reward screens: the spin-wheel popup, the special-skin
// popup, the level progress panel of the start screen and the free-spin
// badge of the wheel button.
#pragma once

#include "game/ui/notification_counter.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/math/vector.h"
#include "game/ui/pop_up_prority.h"

namespace sw {
class GameObject;
class Transform;
}  // namespace sw
class NotificationIcon;
class ProgressPanelDisplayer;

/// Keeps its canvas at least as big as the reference in both directions
/// (a wider window matches the height, a narrower one the width), so a
/// popup laid out on the 1080x1920 reference never leaves the window.
class RewardCanvasFit : public sw::Component {
 public:
  static float MatchFor(sw::Vector2 reference, int screenWidth, int screenHeight);
  void Refresh();

 protected:
  void Awake() override { Refresh(); }
  void OnEnable() override { Refresh(); }
  void Update() override { Refresh(); }
};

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

inline constexpr int kRewardPopUpSortOrder = 100;

/// The spin-wheel popup named `name` (its root carries the controller).
sw::GameObject* BuildSpinWheelPopUp(sw::Transform* parent, const char* name,
                                    PopUpProrities::PopUpPrority prority = PopUpProrities::HIGH,
                                    int sortOrder = kRewardPopUpSortOrder);
/// The special-skin popup named `name`.
sw::GameObject* BuildSpecialSkinPopUp(sw::Transform* parent, const char* name,
                                      PopUpProrities::PopUpPrority prority = PopUpProrities::NORMAL,
                                      int sortOrder = kRewardPopUpSortOrder);
/// The level progress panel: a strip of ten cells (the reward cell last)
/// pinned at `anchor` of `parent`, `size` canvas units, `offset` away. It
/// refreshes and offers a waiting reward whenever it is enabled.
ProgressPanelDisplayer* BuildProgressPanel(sw::GameObject* parent, sw::Vector2 anchor, sw::Vector2 size,
                                           sw::Vector2 offset = {});
/// A free-spin badge in the top-right corner of `button` (the wheel button
/// of the start screen), showing the free spins held.
NotificationIcon* AttachFreeSpinBadge(sw::GameObject* button);

}  // namespace content
