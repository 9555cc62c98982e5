#include "game/player/player_manager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "game/core/constants.h"
#include "game/core/game_manager.h"
#include "game/crowd/player_ball.h"
#include "game/levelflow/game_play_manager.h"
#include "game/road/road.h"
#include "game/road/road_manager.h"
#include "game/road/spawn_segment.h"

PlayerBall* PlayerManager::CurrentPlayer() const { return currentPlayer_.Get(); }
RoadManager* PlayerManager::CachedRoadManager() const { return cachedRoadManager_.Get(); }

void PlayerManager::Initialize() {
  SingletonSaveableManager::Initialize();
  cachedRoadManager_ = RoadManager::Instance();
}

void PlayerManager::AttachEvents() {
  SingletonSaveableManager::AttachEvents();
  if (GamePlayManager* flow = GamePlayManager::Instance()) {
    lvlSuccess_ = flow->OnLvlSuccess.Subscribe([this](int walls) { OnLvlSuccessHandler(walls); });
    // A failure only saves; no level record or reward progress is added.
    lvlFailed_ = flow->OnLvlFailed.Subscribe([] { SaveProgress(); });
  }
  // The wallet is this manager's own member, so this subscription does not depend on the flow
  // manager being there.
  startUnits_ = wallet_.OnStartUnitsChanged.Subscribe([this](int added) { OnStartUnitsChangedHandler(added); });
}

void PlayerManager::DetachEvents() {
  SingletonSaveableManager::DetachEvents();
  lvlSuccess_.Disconnect();
  lvlFailed_.Disconnect();
  startUnits_.Disconnect();
}

void PlayerManager::LoadContent() {
  SingletonSaveableManager::LoadContent();
  SpawnPlayer();
}

void PlayerManager::LoadManager(PlayerManagerMemento& memento) {
  wallet_.Load(memento.SavedWallet());
  ClaimUnclaimedWin();
}

void PlayerManager::ClaimUnclaimedWin() {
  const int won = wallet_.UnclaimedWinLvlNo();
  if (won == 0) return;
  const int coins = wallet_.UnclaimedWinCoins();
  wallet_.SetUnclaimedWin(0, 0);
  // A cheat may have moved the level since; only the level that was won moves on.
  if (won != wallet_.CurrentLvlNo()) return;
  wallet_.AddCoins(coins);
  wallet_.SetCurrentLvlNo(won + 1);
  sw::Log::Info("[LOAD] The win of level " + std::to_string(won) + " was not claimed: " + std::to_string(coins) +
                " coins paid, on to level " + std::to_string(wallet_.CurrentLvlNo()));
}

void PlayerManager::ResetGameData() {
  SingletonSaveableManager::ResetGameData();
  wallet_.SetDefaultData();
}

void PlayerManager::LoadNextLvl() {
  // A cheat can set any level; the next one never wraps to a negative number.
  // The wallet keeps the number inside what a save may hold.
  wallet_.SetUnclaimedWin(0, 0);
  wallet_.SetCurrentLvlNo(wallet_.CurrentLvlNo() + 1);
  SpawnPlayer();
  SaveProgress();  // the reward paid on the win screen and the new level number
}

// The level number stays as it is and nothing is saved here; only the ball is replaced.
void PlayerManager::RestartLvl() { SpawnPlayer(); }

void PlayerManager::StartLvlGame() {
  if (PlayerBall* player = CurrentPlayer()) {
    player->StartMove();
    player->SetIsAlive(true);
  }
  // Each start counts its time from zero, and Update adds to it only until StopLvlGame.
  playTimeS_ = 0.0f;
  isGameStarted_ = true;
}

void PlayerManager::StopLvlGame() {
  if (PlayerBall* player = CurrentPlayer()) player->StopMove();
  isGameStarted_ = false;
}

// Retires the old ball, spawns and checks the new one, places it on the road's spawn segment, then
// listens to it and announces it. The order matters: listeners of OnPlayerModelChanged find the
// new ball already current.
void PlayerManager::SpawnPlayer() {
  if (PlayerBall* old = CurrentPlayer()) {
    // Gone at once for the game: the old ball must not react to anything
    // while the new one takes over; the object itself goes at the end of the frame.
    ballCount_.Disconnect();
    old->gameObject()->SetActive(false);
    sw::Destroy(old->gameObject());
  }
  // Cleared before spawning, so a failed spawn leaves no current player instead of the retired
  // one.
  currentPlayer_ = nullptr;
  sw::GameObject* copy = playerTemplate.Spawn();
  PlayerBall* player = copy ? copy->GetComponent<PlayerBall>() : nullptr;
  if (!player) {
    sw::Log::Error("PlayerManager: the player template '" + playerTemplate.name + "' has no PlayerBall");
    return;
  }
  currentPlayer_ = player;
  // Falls back to the singleton when no road manager was cached in Initialize.
  RoadManager* roads = CachedRoadManager() ? CachedRoadManager() : RoadManager::Instance();
  Road* road = roads ? roads->CurrentRoad() : nullptr;
  SpawnSegment* spawn = road ? road->GetSpawnSegment() : nullptr;
  if (spawn)
    player->Init(*spawn, wallet_.GetBallParameters());
  else
    sw::Log::Error("PlayerManager: no road with a spawn segment to place the player on");
  // Subscribed after Init, so count changes raised while the ball is being set up cannot fail the
  // level.
  ballCount_ = player->OnBallsAmmountChanged.Subscribe([this](int ammount) { OnPlayerSpeedChanged(ammount); });
  OnPlayerModelChanged.Raise(player);
}

void PlayerManager::OnLvlSuccessHandler(int wallsBreaked) {
  LvlData record;
  record.lvlIndex = Constants::DEFAULT_INDEX;
  record.breakedWalls = wallsBreaked;
  record.coinsRaw = wallsBreaked * rewardForWallBreak;
  record.score = wallsBreaked * scoreForWallBreak;
  wallet_.AddLvlData(record);
  wallet_.SetPassedLvlsForSkin(wallet_.PassedLvlForSkinUnlock() + 1);
  wallet_.SetPassedLvlsForReward(wallet_.PassedLvlForReward() + 1);
  if (wallet_.PassedLvlForReward() % Constants::REWARD_LVLS_INTERVAL == 9) wallet_.SetIsRewardForLvls(true);
  // Saved with the win until the win screen pays it and moves on.
  const PlayerBall* player = CurrentPlayer();
  const float reward = winRewardPerUnit * static_cast<float>(player ? player->BallsAmmount() : 0);
  const float cap = static_cast<float>(std::numeric_limits<int>::max() / 2);
  wallet_.SetUnclaimedWin(wallet_.CurrentLvlNo(), static_cast<int>(std::clamp(std::trunc(reward), 0.0f, cap)));
  SaveProgress();
}

void PlayerManager::SaveProgress() {
  // The same path as a pause: only loaded managers of the current scene are
  // written, so a wallet that failed to load never overwrites its file.
  if (GameManager* root = GameManager::Instance()) root->SaveGame();
}

void PlayerManager::OnStartUnitsChangedHandler(int addedValue) {
  // Start units gained while a ball exists join it at once.
  if (PlayerBall* player = CurrentPlayer()) player->AddBalls(addedValue);
}

// Receives the ball's member count, as subscribed in SpawnPlayer; anything above zero is ignored.
void PlayerManager::OnPlayerSpeedChanged(int ammount) {
  if (ammount > 0) return;
  if (GamePlayManager* flow = GamePlayManager::Instance()) flow->LvlFailed(LevelSources::FAIL);
}

void PlayerManager::Update() {
  SingletonSaveableManager::Update();
  if (isGameStarted_) playTimeS_ += sw::Time::deltaTime();
}
