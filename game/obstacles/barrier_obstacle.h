// BarrierObstacle: an arithmetic gate. The crowd that runs through it is
// added to, subtracted from, multiplied or divided by the number on it; the
// gate then breaks, locks gates for the ball for a moment, vibrates and sounds.
#pragma once

#include <string>

#include "engine/core/object.h"
#include "engine/core/templates.h"
#include "engine/core/transform.h"
#include "game/obstacles/player_trigger.h"

namespace sw {
class TextLabel;
}
class PlayerBall;

class BarrierObstacle : public ObstacleBase {
 public:
  enum class Operation { ADD = 0, SUBSTRACT = 1, MULTIPLE = 2, DIVIDE = 3 };

  // ---- template fields ----
  sw::Ref<sw::TextLabel> valueText;
  Operation typeOfOperation = Operation::ADD;
  int value = 0;
  sw::Ref<sw::Transform> particlesSpawnPosition;
  sw::Template destroyParticle;

  Operation TypeOfOperation() const { return typeOfOperation; }
  int Value() const { return value; }

  /// "+10", "-5", "x2", "÷3": the operation's sign, then the value.
  static std::string LabelFor(Operation operation, int value);
  /// The count after the gate, saturated at the int range: a subtraction
  /// stops at 0, a division by 0 gives 0, a negative divisor a negative
  /// count (the ball clamps it to 0); an operation outside the list leaves
  /// the count as it is.
  static int TargetCount(Operation operation, int value, int count);
  /// Gates that help the crowd (add, multiply by more than 1).
  static bool IsGood(Operation operation, int value);

 protected:
  void Start() override;
  void OnPlayerTriggerEnter(ZombieGroupObject* ball) override;
  void DestroyObject() override;

 private:
  /// The gate's arithmetic on `player`'s crowd, then it breaks.
  void Act(PlayerBall* player);
};
