// The skin shop's template: a full-window panel with the player's coins,
// the title and a close button at the top, the skin tiles (in a carousel of
// pages where the window is too short for all of them), a printed tip line,
// the buy button with the next price and the coins-for-an-ad button.
#pragma once

#include "game/ui/pop_up_shell.h"

namespace sw {
class GameObject;
class Transform;
}  // namespace sw

namespace content {

/// Builds the shop popup under `parent` (may be null).
sw::GameObject* BuildShopPopUp(sw::Transform* parent, const PopUpSpec& spec);
/// One shop tile (its root carries the ShopFrame).
sw::GameObject* BuildShopFrame(sw::Transform* parent);

}  // namespace content
