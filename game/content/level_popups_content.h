// Templates of the game's popups: the level cycle's start, win and lose
// popups and the stand-ins for settings, the skin shop, the special-skin
// screen, the spin wheel and the ten-level reward dialog.
#pragma once

namespace content {

inline constexpr const char* kStartPopUpName = "StartUIPopUp";
inline constexpr const char* kWinPopUpName = "WinUIPopUp";
inline constexpr const char* kLosePopUpName = "LosePopUp";
inline constexpr const char* kSettingsPopUpName = "SettingsPopUp";
inline constexpr const char* kShopPopUpName = "ShopPopUp";
inline constexpr const char* kSkinPopUpName = "SpecialSkinProgressPopUp";
inline constexpr const char* kWheelPopUpName = "SpinWheelPopUp";
inline constexpr const char* kInfoRewardPopUpName = "InfoRewardPopUp";

void RegisterLevelPopUps();

}  // namespace content
