/*
 * Turns level transitions into calls on the managers that implement IGameEvents, followed by
 * events for other listeners. A win or a loss first runs the whole stop sequence, then reports its
 * result and asks for a pop-up. Two subscriptions drive it from outside: a ball stopped by a wall
 * ends the level, and a completed save reset restarts it.
 */
#include "game/levelflow/game_play_manager.h"

#include "game/core/game_manager.h"
#include "game/core/save_load_manager.h"
#include "game/levelflow/gameplay_events.h"
#include "game/levelflow/i_game_events.h"
#include "game/skins/units_manager.h"
#include "game/ui/pop_up_manager.h"

// Without a root manager no manager is called, but the callers still raise their events.
template <typename Fn>
void GamePlayManager::ForEachGameEvents(Fn fn) {
  GameManager* root = GameManager::Instance();
  if (!root) return;
  // Copy: a transition may spawn or reorder nothing here, but listeners may
  // reach the root manager again.
  std::vector<IManager*> managers = root->Managers();
  for (IManager* m : managers)
    if (auto* events = dynamic_cast<IGameEvents*>(m)) fn(*events);
}

// Managers go first, so a listener to either event finds them already told of the start.
void GamePlayManager::StartLvlGame(const std::string& source, bool wasUnitAd, bool isRestart) {
  ForEachGameEvents([](IGameEvents& e) { e.StartLvlGame(); });
  OnLvlStartDetail.Raise(source, wasUnitAd, isRestart);
  OnGameStart.Raise();
}

void GamePlayManager::StopLvlGame() {
  ForEachGameEvents([](IGameEvents& e) { e.StopLvlGame(); });
  OnGameStop.Raise();
}

void GamePlayManager::LvlSuccess(int wallsCounter) {
  StopLvlGame();
  OnLvlSuccess.Raise(wallsCounter);
  if (GameManager* root = GameManager::Instance()) {
    for (IManager* m : root->Managers())
      if (auto* effects = dynamic_cast<ISuccessEffects*>(m)) effects->DoSuccessCameraVFX();
  }
  // The skin catalogue: a special skin still to be offered comes before the win screen.
  UnitsManager* units = UnitsManager::Instance();
  // Without a units manager this is false and the win screen follows directly.
  const bool specialSkinToUnlock = units && units->IsAnySpecialSkinToUnlock();
  if (PopUpManager* popups = PopUpManager::Instance()) {
    if (specialSkinToUnlock)
      popups->ShowSpecialSkinProgressPopUp();
    else
      popups->ShowWinUIPopUp(wallsCounter);
  }
}

// The pop-up is requested before the failure events go out; LvlSuccess does it the other way
// round.
void GamePlayManager::LvlFailed(const std::string& source) {
  StopLvlGame();
  if (PopUpManager* popups = PopUpManager::Instance()) popups->ShowLosePopUp(source);
  OnLvlFailDetail.Raise(source);
  OnLvlFailed.Raise();
}

void GamePlayManager::LoadNextLvl() {
  ForEachGameEvents([](IGameEvents& e) { e.LoadNextLvl(); });
  OnLvlUpdate.Raise();
}

void GamePlayManager::ResetLvl() {
  ForEachGameEvents([](IGameEvents& e) { e.RestartLvl(); });
  OnLvlUpdate.Raise();
  OnLvlReset.Raise();
}

void GamePlayManager::LoadContent() {
  ManagerSingletonBase::LoadContent();
  StopLvlGame();
  if (PopUpManager* popups = PopUpManager::Instance()) popups->ShowStartUIPopUp(LevelSources::LOGIN_GAME, false);
}

// Zero broken walls is a loss, while a single one already wins the level with a count of 1.
void GamePlayManager::OnBallStopOnWallHandler(int wallsCounter) {
  if (wallsCounter <= 0)
    LvlFailed(LevelSources::FAIL);
  else
    LvlSuccess(wallsCounter);
}

// A hub or save manager that does not exist yet is skipped and not tried again here, so both must
// be up before this runs.
void GamePlayManager::AttachEvents() {
  ManagerSingletonBase::AttachEvents();
  if (GameplayEvents* hub = GameplayEvents::Instance())
    stopOnWall_ = hub->OnBallStopOnWall.Subscribe([this](int walls) { OnBallStopOnWallHandler(walls); });
  if (SaveLoadManager* saves = SaveLoadManager::Instance())
    resetCompleted_ = saves->OnResetCompleted.Subscribe([this] { ResetLvl(); });
}

void GamePlayManager::DetachEvents() {
  ManagerSingletonBase::DetachEvents();
  // Connections are safe even when the other manager is already gone.
  stopOnWall_.Disconnect();
  resetCompleted_.Disconnect();
}
