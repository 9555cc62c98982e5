/*
 * Registers static functions with the cheat console and carries them out by calling into the
 * running game. The macros run at program start and hand over each function with its attribute and
 * parameter names; the console calls it later with the values typed in. A cheat looks its target
 * up at the moment it runs and does nothing, or writes a log line, when there is none. No state is
 * kept here between calls.
 */
#include "game/cheats/game_cheats.h"

#include <cstdint>
#include <string>

#include "engine/core/log.h"
#include "engine/platform/os_bridge.h"
#include "game/cheats/cheat_registry.h"
#include "game/cheats/debug_log_console.h"
#include "game/crowd/player_ball.h"
#include "game/levelflow/game_play_manager.h"
#include "game/player/player_manager.h"
#include "game/progress/player_wallet.h"
#include "game/services/android_utils.h"
#include "game/ui/pop_up_manager.h"

SW_CHEAT_CONTAINER(GameCheats);
SW_CHEAT(GameCheats, ShowWheelPopUpCheat, CheatAttribute());
SW_CHEAT(GameCheats, AddFreeSpinsCheat, CheatAttribute());
SW_CHEAT(GameCheats, WinLvlCheat, CheatAttribute());
// The string after the attribute names the function's parameter, so it has to be kept in step with
// the signature in the header.
SW_CHEAT(GameCheats, AddBallsCheat, CheatAttribute(), "ammount");
SW_CHEAT(GameCheats, TestVibrationsCheat, CheatAttribute());
SW_CHEAT(GameCheats, TestVibrationsNativeCheat, CheatAttribute(), "milliseconds");
SW_CHEAT(GameCheats, GodModeCheat, CheatAttribute(), "isGodMode");
SW_CHEAT(GameCheats, ToggleShowDebugConsole, CheatAttribute());
SW_CHEAT(GameCheats, ResetPlayerWallet, CheatAttribute(GameCheats::WALLET_CATEGORY));
SW_CHEAT(GameCheats, AddCoinsCheat, CheatAttribute(GameCheats::WALLET_CATEGORY), "value");
SW_CHEAT(GameCheats, AddPointsCheat, CheatAttribute(GameCheats::WALLET_CATEGORY), "value");

// The body can stay empty: a reference to this symbol is enough for the linker to take this object
// file from the library, and the registrations above come with it.
void LinkGameCheats() {}

namespace {

// Points at the wallet inside PlayerManager, so what a cheat changes is the live wallet. Null
// while there is no manager.
PlayerWallet* Wallet() {
  PlayerManager* players = PlayerManager::Instance();
  return players ? &players->Wallet() : nullptr;
}

// Null in two cases, no manager or a manager with no current player, so callers need a single
// check.
PlayerBall* CurrentPlayer() {
  PlayerManager* players = PlayerManager::Instance();
  return players ? players->CurrentPlayer() : nullptr;
}

}  // namespace

void GameCheats::ShowWheelPopUpCheat() {
  if (PopUpManager* popups = PopUpManager::Instance()) popups->ShowWheelPopUp();
}

void GameCheats::AddFreeSpinsCheat() {
  if (PlayerWallet* wallet = Wallet()) wallet->AddFreeSpin(1);
}

void GameCheats::WinLvlCheat() {
  if (GamePlayManager* flow = GamePlayManager::Instance()) flow->LvlSuccess(10);
}

void GameCheats::AddBallsCheat(int ammount) {
  if (PlayerBall* ball = CurrentPlayer()) ball->AddBalls(ammount);
}

void GameCheats::TestVibrationsCheat() { AndroidUtils::Vibrate(kDefaultVibrationMs); }

void GameCheats::TestVibrationsNativeCheat(int milliseconds) {
  sw::OsBridge* bridge = sw::OsBridge::Current();
  sw::OsObject activity = bridge ? bridge->CurrentActivity() : sw::OsObject{};
  // Covers a missing bridge too, since that leaves `activity` empty. Past this check `bridge` is
  // known to be non-null.
  if (!activity) {
    sw::Log::Info("[TAVCheat] No device to vibrate for " + std::to_string(milliseconds) + " ms");
    return;
  }
  sw::OsObject vibrator = sw::AsObject(bridge->CallMethod(activity, "getSystemService", {std::string("vibrator")}));
  // Android's vibrate takes a Java long, hence the 64-bit value.
  if (vibrator) bridge->CallMethod(vibrator, "vibrate", {static_cast<int64_t>(milliseconds)});
}

void GameCheats::GodModeCheat(bool isGodMode) {
  if (PlayerBall* ball = CurrentPlayer()) ball->Setd_IsGodMode(isGodMode);
}

void GameCheats::ToggleShowDebugConsole() { DebugLogConsole::SetGestureEnabled(!DebugLogConsole::IsGestureEnabled()); }

void GameCheats::ResetPlayerWallet() {
  // A new wallet's values, copied into the one wallet so that everything
  // subscribed to it keeps hearing it.
  if (PlayerWallet* wallet = Wallet()) wallet->Load(PlayerWalletData{});
}

void GameCheats::AddCoinsCheat(int value) {
  if (PlayerWallet* wallet = Wallet()) wallet->AddCoins(value);
}

// Sets the score of the last completed level, without summing: a score of 30 and a `value` of 50
// give 50.
void GameCheats::AddPointsCheat(int value) {
  PlayerWallet* wallet = Wallet();
  if (!wallet) return;
  // Must come before back() below, which is undefined on an empty list.
  if (wallet->CompletedLvls().empty()) {
    sw::Log::Warning("[TAVCheat] No completed level to give points to");
    return;
  }
  // The change is made on a copy and goes in through Load, the same way the reset does it.
  PlayerWalletData data = wallet->Data();
  data.completedLvls.back().score = value;
  wallet->Load(data);
}
