// EndSegment: the segment that closes every road and decides the level. It
// holds the player ball that reached it and reports the level's result once.
// Finales derive from it and override the ending; the base ends nothing by
// itself: the end-of-road trigger calls StartEnding, the finale NotifyResult.
#pragma once

#include "engine/core/object.h"
#include "engine/routines/routine.h"
#include "game/road/road_segment.h"

class PlayerBall;
class Road;
struct RoadLvlPool;

class EndSegment : public RoadSegment {
 public:
  bool WasResult() const { return wasResult_; }
  PlayerBall* CurrentPlayer() const;

  /// CurrentPlayer = player.
  virtual void StartEnding(PlayerBall* player);
  /// Nothing in the base.
  virtual void FreezEnemy() {}
  /// Once the road of a level is built from segments, before its first
  /// frame: a finale fits itself to the road and the level (a boss takes its
  /// hit points from them; `retries` is how many tries at this same road
  /// were lost before). Nothing in the base.
  virtual void PrepareForLevel(const Road& /*road*/, const RoadLvlPool& /*pool*/, int /*retries*/) {}
  /// Once only: NotifySuccess(0) or NotifyFailed(), then WasResult.
  void NotifyResult(bool isSuccess);

 protected:
  /// After `delayS` seconds of game time (at once when 0 or less), the level
  /// is won with the player's count at that moment.
  virtual void NotifySuccess(float delayS);
  /// The level is lost with the source "fail".
  virtual void NotifyFailed();

  sw::Ref<PlayerBall> currentPlayer_;

 private:
  sw::Routine SuccessAfter(float delayS);
  void ReportSuccess();
  bool wasResult_ = false;
};
