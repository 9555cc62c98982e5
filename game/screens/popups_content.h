// Templates of the lose screen, the settings popup and the accept/cancel
// dialogs (the ten-level reward and the reset confirmation).
#pragma once

namespace sw {
class GameObject;
class Transform;
}  // namespace sw

namespace content {

inline constexpr const char* kResetConfirmPopUpName = "ResetConfirmPopUp";

/// Registers the lose, settings and reward-dialog templates under the
/// given names, and the reset confirmation the settings popup opens.
void RegisterLoseSettingsPopUps(const char* loseName, const char* settingsName, const char* infoRewardName);

sw::GameObject* BuildLosePopUp(sw::Transform* parent, const char* name);
sw::GameObject* BuildSettingsPopUp(sw::Transform* parent, const char* name);
/// The ten-level reward: a free spin of the wheel.
sw::GameObject* BuildLvlsRewardPopUp(sw::Transform* parent, const char* name);
/// "ARE YOU SURE?" before a reset of the whole game.
sw::GameObject* BuildResetConfirmPopUp(sw::Transform* parent, const char* name);

}  // namespace content
