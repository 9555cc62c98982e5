// The automatic player's eyes on the road: where it steers the crowd and
// what took members it lost. The road's gates, hazards, coins and buttons
// are looked up once per road (all of them are built with it) and kept;
// each frame only asks which of them are still live.
#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/random.h"
#include "engine/math/vector.h"

class EndSegment;
class PlayerBall;
class PlayerTrigger;
class Road;

class AutoPlayerRoad {
 public:
  /// A player's mistakes at a gate row, drawn once per row.
  enum class Slip { None, WorseGate, Late };
  /// How a casual player slips: the chances that it takes the worse gate of
  /// a row, or only looks at the row when it is almost there, and its own
  /// stream of draws. A null stream: no mistakes (greedy).
  void SetSlips(float worseGate, float late, sw::Random* random) {
    worseGate_ = worseGate, late_ = late, slipRandom_ = random;
  }
  /// Mistakes made so far on this road, of each kind.
  int worseGates() const { return worseGates_; }
  int lateRows() const { return lateRows_; }

  /// Forgets what it found: the next question looks again (a new level).
  void Forget() {
    found_ = false;
    slipRow_ = sw::ObjectId{};
    worseGates_ = lateRows_ = 0;
  }

  /// The side offset the crowd should run at: onto a button ahead (it sinks
  /// the spikes beyond), into the gate of the next row that leaves it
  /// biggest, around spikes, holes and sliding bars close ahead, over coins
  /// when nothing else matters. `left` and `right` are how far the crowd
  /// reaches to either side of its centre, `rear` how far its tail trails
  /// behind the ball: a hazard is steered around until the tail is past it.
  float PlanSide(const PlayerBall& ball, float crowdSide, float left, float right, float rear = 1.5f);

  /// What took the crowd's last members: the hazard or gate nearest to it
  /// when the count fell, or the road's edge when it is below the road;
  /// empty when nothing is near.
  std::string LossCause(const PlayerBall& ball, sw::Vector3 crowdCentre);

  /// The road's finale as the report names it: "boss", "walls" or "finish".
  static const char* FinaleKind(const EndSegment& end);

 private:
  // How the planner sees a trigger, and how a loss is blamed on it (a
  // sliding bar is a gate to the one and a hazard to the other).
  enum class Plan { None, Gate, Hazard, Coin, Button };
  enum class Blame { None, Spikes, Hole, MovingBarrier, Barricade, Gate };
  struct Tracked {
    sw::Ref<PlayerTrigger> trigger;
    Plan plan;
    Blame blame;
  };

  /// The road's triggers that are live this frame, in the scene's order.
  const std::vector<const Tracked*>& Live();
  void Find();

  /// The slip for the row `row` (drawn when it becomes the next row).
  Slip SlipFor(sw::ObjectId row);

  float worseGate_ = 0.0f, late_ = 0.0f;
  sw::Random* slipRandom_ = nullptr;
  sw::ObjectId slipRow_;
  Slip slip_ = Slip::None;
  int worseGates_ = 0, lateRows_ = 0;

  bool found_ = false;
  sw::ObjectId road_;  // the road they were found on
  std::vector<Tracked> tracked_;
  std::vector<const Tracked*> live_;
};
