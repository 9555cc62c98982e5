// Event hub through which road objects report what happens during a run.
#pragma once

#include "engine/math/vector.h"
#include "game/core/manager_singleton_base.h"

class GameplayEvents : public ManagerSingletonBase<GameplayEvents> {
 public:
  sw::Event<int> OnBallStopOnWall;  // walls destroyed before the crowd stopped
  sw::Event<> OnBallBreakWall;
  sw::Event<> OnFreezEnemyRequest;
  sw::Event<sw::Vector3, int> OnCollectMoney;  // world position of the pickup, coins

  void NotifyBallStopOnWall(int breakedWalls) { OnBallStopOnWall.Raise(breakedWalls); }
  void NotifyBallBreakWall() { OnBallBreakWall.Raise(); }
  void NotifyFreezEnemyRequest() { OnFreezEnemyRequest.Raise(); }
  void NotifyOnCollectMoney(sw::Vector3 worldPosition, int ammount) { OnCollectMoney.Raise(worldPosition, ammount); }
};
