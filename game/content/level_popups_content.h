// Templates of the level cycle's popups: start, win and lose.
#pragma once

namespace content {

inline constexpr const char* kStartPopUpName = "StartUIPopUp";
inline constexpr const char* kWinPopUpName = "WinUIPopUp";
inline constexpr const char* kLosePopUpName = "LosePopUp";

void RegisterLevelPopUps();

}  // namespace content
