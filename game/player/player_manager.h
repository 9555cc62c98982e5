// The player manager: owner of the game's one wallet (saved and loaded as its
// memento, <data>/GameSave/Progress/PlayerManager.emberNest) and of the
// player ball of the current level. It spawns a new ball on the road's spawn
// segment whenever a level is entered, replayed or advanced, turns a won
// level into a completed-level record, fails the level when the crowd is
// gone, and measures how long a run has lasted. Besides the pause, quit and
// scene-switch saves, progress is saved at each level's result (won or
// lost) and when the next level is loaded, so a crash loses at most the
// level being played. A win saved but never claimed (the game quit or was
// killed on the win screen) is claimed at the next start: its plain reward
// is paid and the level moves on, so the level number always follows the
// won levels.
#pragma once

#include "engine/core/templates.h"
#include "game/core/constants.h"
#include "game/core/singleton_saveable_manager.h"
#include "game/levelflow/i_game_events.h"
#include "game/progress/player_manager_memento.h"
#include "game/progress/player_wallet.h"

class PlayerBall;
class RoadManager;

class PlayerManager : public SingletonSaveableManager<PlayerManager, PlayerManagerMemento>,
                      public IWalletOwner,
                      public IGameEvents {
 public:
  sw::Template playerTemplate;                              // the player ball spawned for every level
  int rewardForWallBreak = 50;                              // coins per point of a level's count
  int scoreForWallBreak = 100;                              // score per point of a level's count
  float winRewardPerUnit = Constants::WIN_REWARD_PER_UNIT;  // an unclaimed win's coins per member left

  sw::Event<PlayerBall*> OnPlayerModelChanged;

  /// The wallet, created with the manager and never replaced.
  PlayerWallet& Wallet() override { return wallet_; }
  int ScoreForWallBreak() const { return scoreForWallBreak; }
  PlayerBall* CurrentPlayer() const;
  RoadManager* CachedRoadManager() const;
  /// Seconds the current (or last) run has lasted.
  float PlayTimeS() const { return playTimeS_; }
  bool IsGameStarted() const { return isGameStarted_; }

  void Initialize() override;
  void AttachEvents() override;
  void LoadContent() override;
  /// Copies the saved wallet into the live one.
  void LoadManager(PlayerManagerMemento& memento) override;
  /// Clears the wallet in place (its maxLvlNo stays).
  void ResetGameData() override;

  void LoadNextLvl() override;
  void RestartLvl() override;
  void StartLvlGame() override;
  void StopLvlGame() override;

  /// Replaces the player ball with a fresh one on the current road's spawn segment.
  void SpawnPlayer();

 protected:
  void DetachEvents() override;
  void Update() override;

 private:
  void OnLvlSuccessHandler(int wallsBreaked);
  /// Pays and moves past a win the last run saved but did not claim.
  void ClaimUnclaimedWin();
  static void SaveProgress();
  void OnStartUnitsChangedHandler(int addedValue);
  void OnPlayerSpeedChanged(int ammount);

  PlayerWallet wallet_;
  sw::Ref<PlayerBall> currentPlayer_;
  sw::Ref<RoadManager> cachedRoadManager_;
  float playTimeS_ = 0.0f;
  bool isGameStarted_ = false;
  sw::ScopedConnection lvlSuccess_;
  sw::ScopedConnection lvlFailed_;
  sw::ScopedConnection startUnits_;
  sw::ScopedConnection ballCount_;
};
