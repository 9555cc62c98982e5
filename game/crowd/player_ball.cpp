#include "game/crowd/player_ball.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/tween/shortcuts.h"
#include "game/crowd/floating_label.h"
#include "game/crowd/new_radial_group_displayer.h"
#include "game/crowd/new_radial_group_object.h"
#include "game/crowd/user_input_manager.h"
#include "game/levelflow/game_play_manager.h"
#include "game/services/haptics_manager.h"

using sw::Quaternion;
using sw::Vector3;

namespace {
constexpr float kHalfPi = 1.5707964f;

Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// The drag is measured in screen widths, so a window of any size steers
// alike; this scale keeps the feel the game was tuned with: a 60 fps frame in
// a window of the reference width.
constexpr float kDragReferenceWidthPx = 1080.0f;
constexpr float kDragReferenceFrameRate = 60.0f;

/// `value` within lo..hi; an int64 holds any sum or difference of two ints,
/// so counts saturate instead of overflowing.
int ClampCount(int64_t value, int lo, int hi) {
  if (hi < lo) hi = lo;
  return static_cast<int>(std::clamp<int64_t>(value, lo, hi));
}

const std::function<void()>& NoCallback() {
  static const std::function<void()> none = [] {};
  return none;
}
}  // namespace

// ---- axes ----

Vector3 PlayerBall::ForwardDirection() const { return transform()->right(); }
Vector3 PlayerBall::ForwardAxis() const { return Abs(ForwardDirection()); }
Vector3 PlayerBall::SideAxis() const { return transform()->forward(); }

FloatingLabel* PlayerBall::Label() const { return label.Get(); }
NewRadialGroupDisplayer* PlayerBall::GroupDisplayer() const { return newGroupDisplayer.Get(); }
UserInputManager* PlayerBall::CachedInputManager() const { return cachedInputManager_.Get(); }

// ---- hooks ----

void PlayerBall::Awake() { cachedInputManager_ = UserInputManager::Instance(); }

void PlayerBall::OnEnable() {
  UserInputManager* input = cachedInputManager_.Get();
  if (!input) return;
  holdConnection_ = input->OnMouseHold.Subscribe([this](sw::Vector2 delta) {
    if (isInputEnabled_) leftRightMoveVector_ = delta;
  });
  releaseConnection_ = input->OnMouseRelease.Subscribe([this] { leftRightMoveVector_ = sw::Vector2(); });
}

void PlayerBall::OnDisable() {
  holdConnection_.Disconnect();
  releaseConnection_.Disconnect();
}

sw::Vector3 PlayerBall::AimPoint() const {
  const sw::Transform* rig = leftRightRig.Get();
  if (!rig) return transform()->position();
  return rig->position() + SideAxis() * (aimZ_ - rig->localPosition().z);
}

void PlayerBall::Update() {
  if (!isGameEnabled_ || !isAlive_) return;
  const float dt = sw::Time::deltaTime();
  sw::Transform* self = transform();
  sw::Transform* rig = leftRightRig.Get();
  const float r = rig ? rig->localPosition().z : 0.0f;

  self->SetPosition(self->position() - ForwardDirection() * (speed * dt));

  if (rig) {
    // The last drag as a share of the screen's width. As a speed (widths per
    // second) times the time of the frame it was measured in, it is just that
    // share: the crowd goes as far as the finger at any frame rate and in any
    // window, and a slowed or paused game slows or stops it with its time scale.
    const float widths = leftRightMoveVector_.x / static_cast<float>(std::max(1, sw::Screen::width()));
    const float step =
        widths * leftRightSpeed * (kDragReferenceWidthPx / kDragReferenceFrameRate) * sw::Time::timeScale();
    float left = 0.0f;
    float right = 0.0f;
    if (const NewRadialGroupDisplayer* displayer = newGroupDisplayer.Get()) {
      const Vector3 axis = Abs(SideAxis());
      left = displayer->CurrentGroupBounds().GetLeftSizeRelativeTo(axis);
      right = displayer->CurrentGroupBounds().GetRightSizeRelativeTo(axis);
    }
    float z = r + step;
    const float low = left - maxZDeviation_, high = maxZDeviation_ - right;
    // Lower bound first: a crowd wider than the road sticks to it.
    if (z < low) {
      z = low;
    } else if (z > high) {
      z = high;
    }
    rig->SetLocalPosition({0.0f, 0.0f, z});
    // A crowd that fills the road cannot move across it, but the side the
    // player pushes it to is still the side it means: up to a quarter of
    // the road either way.
    const float lean = maxZDeviation_ * 0.5f;
    aimZ_ = low <= high ? z : std::clamp(aimZ_ + step, z - lean, z + lean);
  }

  const Vector3 p = self->position();
  distanceFromStart_ = std::fabs(p.x - startPosition_.x) + std::fabs(p.z - startPosition_.z);
}

// ---- unit count ----
//
// The crowd on screen always matches the count: every change of the count
// activates or returns as many members, and no count goes beyond the members
// the formation owns (its pool).

int PlayerBall::CountCeiling() const {
  const NewRadialGroupDisplayer* displayer = newGroupDisplayer.Get();
  return displayer ? std::min(maxBalls, displayer->MemberCapacity()) : maxBalls;
}

void PlayerBall::ShowCount(int shown) {
  NewRadialGroupDisplayer* displayer = newGroupDisplayer.Get();
  if (!displayer) return;
  if (ballsAmmount > shown)
    displayer->AddObjectsToGroup(ballsAmmount - shown);
  else if (ballsAmmount < shown)
    displayer->RemoveObjectsFromGroup(shown - ballsAmmount);
}

void PlayerBall::AddBalls(int ammount) {
  const int old = ballsAmmount;
  ballsAmmount = ClampCount(static_cast<int64_t>(old) + ammount, 0, CountCeiling());
  if (ballsAmmount != old) {
    ShowCount(old);
    OnBallsAmmountChanged.Raise(ballsAmmount);
  }
  PlayPickupPunch();
}

void PlayerBall::SubstractBalls(int ammount) {
  const int old = ballsAmmount;
  ballsAmmount = ClampCount(static_cast<int64_t>(old) - ammount, 0, CountCeiling());
  if (ballsAmmount != old) {
    ShowCount(old);
    OnBallsAmmountChanged.Raise(ballsAmmount);
  }
}

void PlayerBall::SetBalls(int ammount) {
  if (ammount > ballsAmmount) {
    AddBalls(static_cast<int>(std::min<int64_t>(static_cast<int64_t>(ammount) - ballsAmmount, INT_MAX)));
  } else if (ammount != ballsAmmount) {
    SubstractBalls(static_cast<int>(std::min<int64_t>(static_cast<int64_t>(ballsAmmount) - ammount, INT_MAX)));
  }
}

void PlayerBall::RemoveBall(const char* cause) {
  NoteLoss(cause, 1);
  const int old = ballsAmmount;
  ballsAmmount = ClampCount(static_cast<int64_t>(old) - 1, 0, CountCeiling());
  // The dead member has already left the formation; a count that the ceiling
  // cut further takes the extra members away with it.
  ShowCount(std::max(old - 1, 0));
  OnBallsAmmountChanged.Raise(ballsAmmount);
}

void PlayerBall::PlayPickupPunch() {
  sw::Transform* self = transform();
  // Rewinding puts back the scale the previous punch started from.
  sw::Tweens::Rewind(self);
  sw::Tweens::Kill(self);
  const Vector3 from = self->localScale();
  sw::DOScale(self, from * targetScaleMultiplyAfterPickup, pickupDurationTimeS).SetLoops(2, sw::LoopType::Yoyo);
}

// ---- motion and control ----

void PlayerBall::Init(Vector3 spawnPosition, Vector3 segmentSize, const BallParameters& parameters) {
  transform()->SetPosition(spawnPosition);
  startPosition_ = spawnPosition;
  aimZ_ = 0.0f;
  maxZDeviation_ = (segmentSize.z * 0.5f) * SideAxis().z - boundZOffset;
  if (NewRadialGroupDisplayer* displayer = newGroupDisplayer.Get())
    displayer->roadHalfWidth = std::fabs(segmentSize.z * 0.5f);
  isGameEnabled_ = false;
  parameters_ = parameters;
  // The boost may take the start above maxBalls, but never beyond the pool:
  // every unit counted is a member on screen.
  NewRadialGroupDisplayer* displayer = newGroupDisplayer.Get();
  const int ceiling = displayer ? displayer->MemberCapacity() : INT_MAX;
  ballsAmmount = ClampCount(static_cast<int64_t>(ballsAmmount) + parameters.StartUnitsBoost(), 0, ceiling);
  if (displayer) {
    const int shown = static_cast<int>(displayer->SpawnedObjects().size());
    if (ballsAmmount > shown)
      displayer->Init(ballsAmmount - shown);
    else if (ballsAmmount < shown)
      displayer->RemoveObjectsFromGroup(shown - ballsAmmount);
  }
  if (FloatingLabel* floating = label.Get()) floating->Init(this);
}

void PlayerBall::StartMove() {
  isGameEnabled_ = true;
  isInputEnabled_ = true;
  NewRadialGroupDisplayer* displayer = newGroupDisplayer.Get();
  if (!displayer) return;
  for (auto& ref : displayer->SpawnedObjects()) {
    if (NewRadialGroupObject* member = ref.Get()) {
      member->DisableBoidMovement();
      member->StartMove();
    }
  }
}

void PlayerBall::StopMove() {
  isGameEnabled_ = false;
  isAlive_ = false;
  NewRadialGroupDisplayer* displayer = newGroupDisplayer.Get();
  if (!displayer) return;
  for (auto& ref : displayer->SpawnedObjects())
    if (NewRadialGroupObject* member = ref.Get()) member->Freez();
}

void PlayerBall::SetInputEnabled(bool isEnabled) {
  isInputEnabled_ = isEnabled;
  if (!isEnabled) leftRightMoveVector_ = sw::Vector2();
}

void PlayerBall::LockBarriersCollide() {
  canBarrierCollide_ = false;
  if (gameObject()->activeInHierarchy()) sw::Routines::Start(this, LockBarriersRoutine());
}

sw::Routine PlayerBall::LockBarriersRoutine() {
  co_await sw::WaitSeconds(barrierCollideDelayS);
  canBarrierCollide_ = true;
}

void PlayerBall::OnKill() {
  if (d_isGodMode_) return;
  if (GamePlayManager* flow = GamePlayManager::Instance()) flow->LvlFailed(LevelSources::FAIL);
  isAlive_ = false;
  if (HapticsManager* haptics = HapticsManager::Instance()) haptics->TryVibrate(haptics->DeathAmplitude());
}

void PlayerBall::MoveToDestinationZ(Vector3 position, std::function<void()> onFinishCallback, Quaternion rotation) {
  (void)rotation;
  if (turning_) {
    sw::Ref<PlayerBall> self(this);
    afterTurn_.push_back([self, position, callback = std::move(onFinishCallback), rotation]() mutable {
      if (PlayerBall* ball = self.Get()) ball->MoveToDestinationZ(position, std::move(callback), rotation);
    });
    return;
  }
  StartSideMove(position, std::move(onFinishCallback));
}

void PlayerBall::StartSideMove(Vector3 position, std::function<void()> onFinishCallback) {
  if (moveRoutine_.valid() && moveRoutine_.IsRunning()) sw::Routines::Stop(moveRoutine_);
  if (!onFinishCallback) onFinishCallback = NoCallback();
  moveRoutine_ = sw::Routines::Run(MoveToPositionZRoutine(position, std::move(onFinishCallback)),
                                   sw::Segment::FixedUpdate, gameObject());
}

// Bound to the player object: it never resumes once the object is gone.
sw::Routine PlayerBall::MoveToPositionZRoutine(Vector3 position, std::function<void()> onFinishCallback) {
  sw::Transform* self = transform();
  sw::Transform* rig = leftRightRig.Get();
  if (!rig) {
    onFinishCallback();
    co_return;
  }
  const Vector3 localZTarget = self->InverseTransformPoint(position);
  const Vector3 side = SideAxis();
  const Vector3 forward = ForwardAxis();
  const float sideDistance = (Vector3::Scale(rig->position(), side) - Vector3::Scale(position, side)).magnitude();
  const float forwardDistance =
      (Vector3::Scale(self->position(), forward) - Vector3::Scale(position, forward)).magnitude();
  const float targetTimeS = forwardDistance / speed;
  const float stepPerS = sideDistance / targetTimeS;
  const float direction = rig->localPosition().z > localZTarget.z ? -1.0f : 1.0f;
  float timeCounterS = 0.0f;
  // A ball that does not run (speed 0) would never get there: it snaps at once.
  while (std::isfinite(targetTimeS) && timeCounterS < targetTimeS) {
    const float dt = sw::Time::fixedDeltaTime();
    rig->SetLocalPosition({0.0f, 0.0f, rig->localPosition().z + dt * stepPerS * direction});
    timeCounterS += dt;
    co_await sw::NextFrame();  // in the physics-step segment: the next step
  }
  Vector3 local = rig->localPosition();
  local.z = localZTarget.z;
  rig->SetLocalPosition(local);
  onFinishCallback();
}

void PlayerBall::TurnAround(Vector3 approach, Quaternion rotation, float rotationSpeed, Vector3 pivot,
                            std::function<void()> onSwing) {
  sw::Ref<PlayerBall> self(this);
  if (turning_) {
    afterTurn_.push_back([self, approach, rotation, rotationSpeed, pivot, onSwing = std::move(onSwing)]() mutable {
      if (PlayerBall* ball = self.Get()) ball->TurnAround(approach, rotation, rotationSpeed, pivot, std::move(onSwing));
    });
    return;
  }
  turning_ = true;
  StartSideMove(approach, [self, rotation, rotationSpeed, pivot, onSwing = std::move(onSwing)] {
    PlayerBall* ball = self.Get();
    if (!ball) return;
    if (onSwing) onSwing();
    ball->DoRotationWithSpeed(rotation, rotationSpeed, pivot);
  });
}

void PlayerBall::AfterTurn(std::function<void()> action) {
  if (!action) return;
  if (turning_)
    afterTurn_.push_back(std::move(action));
  else
    action();
}

void PlayerBall::EndTurn() {
  turning_ = false;
  // Taken out first: an action may start the next turn and queue again.
  std::vector<std::function<void()>> waiting;
  waiting.swap(afterTurn_);
  for (size_t i = 0; i < waiting.size(); ++i) {
    if (turning_) {  // a queued turn began: the rest waits for that one
      afterTurn_.insert(afterTurn_.end(), std::make_move_iterator(waiting.begin() + static_cast<std::ptrdiff_t>(i)),
                        std::make_move_iterator(waiting.end()));
      return;
    }
    waiting[i]();
  }
}

void PlayerBall::DoRotationWithSpeed(Quaternion rotation, float rotationSpeed, Vector3 pivot) {
  turning_ = true;
  isInputEnabled_ = false;
  leftRightMoveVector_ = sw::Vector2();
  const float rememberedSpeed = speed;
  speed = rotationSpeed;
  sw::Ref<PlayerBall> self(this);
  auto onComplete = [self, rememberedSpeed] {
    if (PlayerBall* ball = self.Get()) {
      ball->isInputEnabled_ = true;
      ball->speed = rememberedSpeed;
      ball->EndTurn();
    }
  };
  sw::Routines::Run(LocalRotateOverPivotRoutine(self, pivot, rotation, rotationSpeed, std::move(onComplete)),
                    sw::Segment::FixedUpdate);
}

// Not bound to the object (a turn finishes even while the ball is inactive),
// so it holds the ball by handle and ends quietly if the ball is destroyed.
sw::Routine PlayerBall::LocalRotateOverPivotRoutine(sw::Ref<PlayerBall> self, Vector3 pivot, Quaternion rotation,
                                                    float rotationSpeed, std::function<void()> onComplete) {
  PlayerBall* ball = self.Get();
  if (!ball) co_return;
  Vector3 sideAbs = Abs(ball->SideAxis());
  const float radius =
      (Vector3::Scale(ball->transform()->position(), sideAbs) - Vector3::Scale(pivot, sideAbs)).magnitude();
  const float rotationDurationS = radius * kHalfPi / rotationSpeed;
  const Quaternion currentRot = ball->transform()->localRotation();
  const Quaternion targetRotation = currentRot * rotation;
  // No arc to run (radius 0) or no speed to run it: the turn is made at once.
  if (!(rotationDurationS > 0.0f) || !std::isfinite(rotationDurationS))
    ball->transform()->SetLocalRotation(targetRotation);
  float counter = 0.0f;
  while (std::isfinite(rotationDurationS) && counter < rotationDurationS) {
    counter += sw::Time::fixedDeltaTime();
    const float t = std::clamp(counter / rotationDurationS, 0.0f, 1.0f);
    ball->transform()->SetLocalRotation(Quaternion::Lerp(currentRot, targetRotation, t));
    co_await sw::NextFrame();  // the next physics step
    ball = self.Get();
    if (!ball) co_return;
  }
  const Vector3 s = ball->SideAxis();
  const Vector3 sAbs = Abs(s);
  const float sign = rotation.y > 0.0f ? 1.0f : (rotation.y < 0.0f ? -1.0f : 0.0f);
  const Vector3 position = ball->transform()->position();
  ball->transform()->SetPosition(Vector3::Scale(pivot, sAbs) - s * (radius * sign) +
                                 Vector3::Scale(position, Vector3::one() - sAbs));
  onComplete();
}
