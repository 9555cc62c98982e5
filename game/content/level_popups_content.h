// The game's popups in one table: the level cycle's start, win and lose
// popups, settings and its reset confirmation, the skin shop, the ten-level
// reward dialog, the special-skin screen and the spin wheel. Each row names
// the template, its builder, the controller's priority, the canvas's sort
// order and the screen's name in analytics.
#pragma once

#include <span>

#include "game/ui/pop_up_shell.h"

namespace content {

inline constexpr const char* kStartPopUpName = "StartUIPopUp";
inline constexpr const char* kWinPopUpName = "WinUIPopUp";
inline constexpr const char* kLosePopUpName = "LosePopUp";
inline constexpr const char* kSettingsPopUpName = "SettingsPopUp";
inline constexpr const char* kShopPopUpName = "ShopPopUp";
inline constexpr const char* kSkinPopUpName = "SpecialSkinProgressPopUp";
inline constexpr const char* kWheelPopUpName = "SpinWheelPopUp";
inline constexpr const char* kInfoRewardPopUpName = "InfoRewardPopUp";

struct PopUpEntry {
  const char* name;  // the template's name
  PopUpBuilder build;
  PopUpProrities::PopUpPrority prority;
  int sortOrder;
  const char* analyticsName;  // "screen_name" of its appearance and its buttons' clicks

  PopUpSpec Spec() const { return {name, prority, sortOrder}; }
};

/// Every popup of the game, one row each.
std::span<const PopUpEntry> PopUps();
/// The row of the template `name`, or null.
const PopUpEntry* FindPopUp(const char* name);

/// Registers every popup of the table as a template.
void RegisterLevelPopUps();
/// Analytics on every screen: its appearance and each of its buttons'
/// clicks, under the screen's name (after every screen is registered).
void AddScreenTrackers();

}  // namespace content
