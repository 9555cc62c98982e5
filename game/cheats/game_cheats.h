// The game's cheats: the wheel, free spins, a won level, crowd members,
// vibrations, god mode, the log viewer and the wallet.
#pragma once

#include "game/cheats/cheat_base.h"

class GameCheats : public CheatBase {
 public:
  static constexpr const char* WALLET_CATEGORY = "WALLET";
  /// Length of the device's default vibration, milliseconds.
  static constexpr int kDefaultVibrationMs = 400;

  static void ShowWheelPopUpCheat();
  static void AddFreeSpinsCheat();
  static void WinLvlCheat();
  static void AddBallsCheat(int ammount);
  static void TestVibrationsCheat();
  static void TestVibrationsNativeCheat(int milliseconds);
  static void GodModeCheat(bool isGodMode);
  static void ToggleShowDebugConsole();
  static void ResetPlayerWallet();
  static void AddCoinsCheat(int value);
  static void AddPointsCheat(int value);
};

/// Keeps the game's cheats in a program that links the console library (they
/// register themselves at start, which the linker does not see as a use).
void LinkGameCheats();
