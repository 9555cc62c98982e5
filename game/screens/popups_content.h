// Templates of the lose screen, the settings popup and the accept/cancel
// dialogs (the ten-level reward and the reset confirmation). The popup
// table (game/content/level_popups_content.cpp) registers them.
#pragma once

#include "game/ui/pop_up_shell.h"

namespace sw {
class GameObject;
class Transform;
}  // namespace sw

namespace content {

/// The template the settings popup opens before a reset.
inline constexpr const char* kResetConfirmPopUpName = "ResetConfirmPopUp";

sw::GameObject* BuildLosePopUp(sw::Transform* parent, const PopUpSpec& spec);
sw::GameObject* BuildSettingsPopUp(sw::Transform* parent, const PopUpSpec& spec);
/// The ten-level reward: a free spin of the wheel.
sw::GameObject* BuildLvlsRewardPopUp(sw::Transform* parent, const PopUpSpec& spec);
/// "ARE YOU SURE?" before a reset of the whole game.
sw::GameObject* BuildResetConfirmPopUp(sw::Transform* parent, const PopUpSpec& spec);

}  // namespace content
