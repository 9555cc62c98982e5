// Templates of the game's popups: the level cycle's start, win and lose
// popups, settings, the skin shop, the ten-level reward dialog, the
// special-skin screen and the spin wheel.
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
/// Analytics on every screen: its appearance and each of its buttons'
/// clicks, under the screen's name (after every screen is registered).
void AddScreenTrackers();

}  // namespace content
