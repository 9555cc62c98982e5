// The level flow: starts, stops, fails, succeeds, resets and advances the
// level by calling every IGameEvents manager, then raising its own events.
// It keeps no level state: every operation runs its steps whenever called.
#pragma once

#include <string>

#include "game/core/manager_singleton_base.h"

struct LevelSources {
  static constexpr const char* LOGIN_GAME = "login_game";
  static constexpr const char* NEXT_LEVEL = "next_level";
  static constexpr const char* RESTART = "restart";
  static constexpr const char* REFRESH_LEVEL_BUTTON = "refresh_level_button";
  static constexpr const char* FAIL = "fail";
};

class GamePlayManager : public ManagerSingletonBase<GamePlayManager> {
 public:
  sw::Event<> OnLvlUpdate;
  sw::Event<> OnGameStart;
  sw::Event<> OnGameStop;
  sw::Event<> OnLvlReset;
  sw::Event<std::string> OnLvlFailDetail;
  sw::Event<std::string, bool, bool> OnLvlStartDetail;  // source, wasUnitAd, isRestart
  sw::Event<int> OnLvlSuccess;
  sw::Event<> OnLvlFailed;

  void StartLvlGame(const std::string& source, bool wasUnitAd, bool isRestart);
  void StopLvlGame();
  void LvlSuccess(int wallsCounter);
  void LvlFailed(const std::string& source);
  void LoadNextLvl();
  void ResetLvl();

  void LoadContent() override;
  void AttachEvents() override;

 protected:
  void DetachEvents() override;

 private:
  void OnBallStopOnWallHandler(int wallsCounter);
  template <typename Fn>
  void ForEachGameEvents(Fn fn);

  sw::ScopedConnection stopOnWall_;
  sw::ScopedConnection resetCompleted_;
};
