// The start screen's template: the popup between levels with the coins, the
// level, the two upgrade cards, the units-boost offer, the shop, wheel and
// settings buttons, the vibration and sound switches and PLAY.
#pragma once

#include "game/ui/pop_up_shell.h"

namespace sw {
class GameObject;
class Transform;
}  // namespace sw

namespace content {

/// Builds the start popup under `parent` (may be null).
sw::GameObject* BuildStartUIPopUp(sw::Transform* parent, const PopUpSpec& spec);

}  // namespace content
