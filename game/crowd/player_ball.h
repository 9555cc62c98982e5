// The player-controlled ball: runs forward along the road, carries the crowd
// on a side rig steered by the drag input, and owns the unit count.
//
// Axes come from the object's current rotation: it runs along
// -ForwardDirection() (its local +x), and the rig's local z is the crowd's
// side offset along SideAxis() (its local +z), 0 being the road's middle.
//
// Contents: editor fields, count operations, motion and control, the two
// scripted moves used by obstacles, bends and finales.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/routines/routine.h"
#include "game/progress/ball_parameters.h"

class SpawnSegment;
class NewRadialGroupDisplayer;
class FloatingLabel;
class UserInputManager;

class PlayerBall : public sw::Component {
 public:
  // ---- editor fields (template values) ----
  sw::Ref<sw::Transform> leftRightRig;  // child of the player; carries the crowd
  int ballsAmmount = 3;                 // template: base units; at run time: the count
  int maxBalls = 200;                   // upper bound for AddBalls / SubstractBalls
  float speed = 10.0f;                  // forward speed, units per second
  // Side speed factor. The drag is measured in screen widths: a drag across
  // the whole screen moves the rig leftRightSpeed × 18 units (the 1080-pixel
  // reference width over 60 frames), whatever the window and the frame rate.
  float leftRightSpeed = 10.0f;
  float barrierCollideDelayS = 0.1f;  // gate lock-out
  float boundZOffset = 0.0f;          // margin between the crowd and the road edge
  sw::Ref<NewRadialGroupDisplayer> newGroupDisplayer;
  sw::Ref<FloatingLabel> label;
  float targetScaleMultiplyAfterPickup = 1.1f;  // scale punch factor when units are added
  float pickupDurationTimeS = 0.1f;             // one half of the punch

  /// The new count, after every change made by the count operations.
  sw::Event<int> OnBallsAmmountChanged;

  // ---- axes (world space, from the current rotation) ----
  /// The local +x axis: points against the direction of travel.
  sw::Vector3 ForwardDirection() const;
  /// Component-wise |ForwardDirection()|: selects the world component(s) along the road.
  sw::Vector3 ForwardAxis() const;
  /// The local +z axis: positive rig z lies along it.
  sw::Vector3 SideAxis() const;

  // ---- read access ----
  float Speed() const { return speed; }
  float LeftRightSpeed() const { return leftRightSpeed; }
  int BallsAmmount() const { return ballsAmmount; }
  float BoundZOffset() const { return boundZOffset; }
  sw::Transform* LeftRightRig() const { return leftRightRig.Get(); }
  /// Where across the road the player steers the crowd: the side rig's
  /// place, or for a crowd as wide as the road (which cannot move across
  /// it) the side it is pushed toward. World space.
  sw::Vector3 AimPoint() const;
  float MaxZDeviation() const { return maxZDeviation_; }
  float BarrierCollideDelayS() const { return barrierCollideDelayS; }
  int MaxBalls() const { return maxBalls; }
  FloatingLabel* Label() const;
  NewRadialGroupDisplayer* GroupDisplayer() const;
  UserInputManager* CachedInputManager() const;
  sw::Vector2 LeftRightMoveVector() const { return leftRightMoveVector_; }
  const BallParameters& Parameters() const { return parameters_; }
  sw::Vector3 StartPosition() const { return startPosition_; }
  bool CanBarrierCollide() const { return canBarrierCollide_; }
  bool IsInputEnabled() const { return isInputEnabled_; }

  bool IsGameEnabled() const { return isGameEnabled_; }
  void SetIsGameEnabled(bool value) { isGameEnabled_ = value; }
  bool d_IsGodMode() const { return d_isGodMode_; }
  void Setd_IsGodMode(bool value) { d_isGodMode_ = value; }
  bool IsAlive() const { return isAlive_; }
  void SetIsAlive(bool value) { isAlive_ = value; }
  float DistanceFromStart() const { return distanceFromStart_; }
  void SetDistanceFromStart(float value) { distanceFromStart_ = value; }
  float TargetScaleMultiplyAfterPickup() const { return targetScaleMultiplyAfterPickup; }
  void SetTargetScaleMultiplyAfterPickup(float value) { targetScaleMultiplyAfterPickup = value; }
  float PickupDurationTimeS() const { return pickupDurationTimeS; }
  void SetPickupDurationTimeS(float value) { pickupDurationTimeS = value; }

  // ---- unit count ----
  // Counts saturate (no overflow whatever the amount) and never pass the
  // members the formation owns; the crowd on screen always matches the count.
  /// Clamped to 0..maxBalls; spawns members and raises the event when it grew;
  /// plays the scale punch in every case. (A start count above maxBalls comes
  /// down to it, its extra members leaving, and that is announced too.)
  void AddBalls(int ammount);
  /// Clamped to 0..maxBalls; removes the oldest members and raises the event
  /// when it shrank (or adds members when a negative amount made it grow).
  void SubstractBalls(int ammount);
  /// Add or subtract to reach `ammount`; nothing when equal.
  void SetBalls(int ammount);
  /// Bookkeeping for a member that already died and left the formation:
  /// count - 1 (not below 0), the event every time. `cause` names what
  /// killed it ("spikes", "hole", "moving_barrier", "barricade", "boss"),
  /// counted in Losses(); null counts nothing there.
  void RemoveBall(const char* cause = nullptr);
  /// Members this crowd has lost since it was made, by what took them: the
  /// deaths RemoveBall was told the cause of, and "gate" for members a gate
  /// took (NoteLoss). Only grows; whoever reports diffs it.
  const std::map<std::string, int>& Losses() const { return losses_; }
  void NoteLoss(const char* cause, int members) {
    if (cause && members > 0) losses_[cause] += members;
  }

  // ---- motion and control ----
  /// Places the ball on the spawn point and creates the starting crowd (no
  /// event): its own count plus the boost, which may pass maxBalls but not
  /// the formation's pool.
  void Init(const SpawnSegment& spawn, const BallParameters& parameters);
  /// The same from the spawn segment's values: where the ball stands and the
  /// world size of the segment's surface (its z size is the road width).
  void Init(sw::Vector3 spawnPosition, sw::Vector3 segmentSize, const BallParameters& parameters);
  void StartMove();
  void StopMove();
  void SetCanMove(bool canMove) { isGameEnabled_ = canMove; }
  /// Off also clears LeftRightMoveVector.
  void SetInputEnabled(bool isEnabled);
  void SetSpeed(float newSpeed) { speed = newSpeed; }
  /// CanBarrierCollide false for barrierCollideDelayS of game time.
  void LockBarriersCollide();
  /// Fails the level and kills the ball, unless god mode is on.
  void OnKill();

  /// Moves the crowd sideways so that its centre line reaches the side
  /// coordinate of `position` just when the ball has run up to `position`, then
  /// calls back (once per physics step; a new move replaces a running one, whose
  /// callback is then never called). `rotation` has no effect. A ball that
  /// does not run (speed 0) snaps to the target and calls back at once.
  /// Asked for during a turn, the move starts when the turn has ended.
  void MoveToDestinationZ(sw::Vector3 position, std::function<void()> onFinishCallback, sw::Quaternion rotation);
  /// A quarter turn of the whole ball around `pivot` (rotation applied in the
  /// ball's own frame), run at `rotationSpeed`; input is off during the turn and
  /// the previous speed comes back at its end. With no arc to run (radius 0)
  /// or no speed (0), the turn is made and finished at once.
  void DoRotationWithSpeed(sw::Quaternion rotation, float rotationSpeed, sw::Vector3 pivot);
  /// A bend's turn as one piece: straight on until level with `approach`
  /// (keeping the side place, as MoveToDestinationZ), then DoRotationWithSpeed.
  /// A big crowd reaches far ahead of the ball, into the triggers of the next
  /// segment before the ball has turned; nothing they start may cut the turn
  /// short (the ball would run on the old way, beside its road), so what they
  /// start waits for its end (AfterTurn). A second turn asked for meanwhile
  /// follows the first. `onSwing` runs as the swing begins.
  void TurnAround(sw::Vector3 approach, sw::Quaternion rotation, float rotationSpeed, sw::Vector3 pivot,
                  std::function<void()> onSwing = {});
  /// From TurnAround or DoRotationWithSpeed until the swing has ended.
  bool IsTurning() const { return turning_; }
  /// Runs `action` now, or when the turn under way has ended (in the order asked).
  void AfterTurn(std::function<void()> action);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  std::map<std::string, int> losses_;
  void PlayPickupPunch();
  /// The highest count the operations may reach: maxBalls, within the pool.
  int CountCeiling() const;
  /// Activates or returns members so that `shown` of them become ballsAmmount.
  void ShowCount(int shown);
  sw::Routine MoveToPositionZRoutine(sw::Vector3 position, std::function<void()> onFinishCallback);
  void StartSideMove(sw::Vector3 position, std::function<void()> onFinishCallback);
  /// The swing has ended: what waited for it runs.
  void EndTurn();
  static sw::Routine LocalRotateOverPivotRoutine(sw::Ref<PlayerBall> self, sw::Vector3 pivot, sw::Quaternion rotation,
                                                 float rotationSpeed, std::function<void()> onComplete);
  sw::Routine LockBarriersRoutine();

  float maxZDeviation_ = 0.0f;
  float aimZ_ = 0.0f;  // the side rig's local z the player asks for (AimPoint)
  sw::Ref<UserInputManager> cachedInputManager_;
  sw::Vector2 leftRightMoveVector_;
  sw::Routine moveRoutine_;
  bool turning_ = false;
  std::vector<std::function<void()>> afterTurn_;
  BallParameters parameters_{0};
  bool isGameEnabled_ = false;
  bool isInputEnabled_ = true;
  bool d_isGodMode_ = false;
  bool canBarrierCollide_ = true;
  bool isAlive_ = true;
  float distanceFromStart_ = 0.0f;
  sw::Vector3 startPosition_;
  sw::ScopedConnection holdConnection_;
  sw::ScopedConnection releaseConnection_;
};
