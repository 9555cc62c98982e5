#include "game/camera/game_camera_controller.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/tween/shortcuts.h"
#include "game/camera/game_scene_camera_manager.h"
#include "game/crowd/player_ball.h"
#include "game/levelflow/game_play_manager.h"
#include "game/levelflow/gameplay_events.h"
#include "game/player/player_manager.h"

using sw::Quaternion;
using sw::Vector3;

namespace {

// The ball only ever turns about the vertical, so its run and side axes are
// horizontal; Flat() keeps them unit length. On a straight road each is a
// world axis and Along() picks that one world coordinate of a point, as a
// mask with the absolute axis would. Mid-turn the axes are diagonal, and the
// projection still keeps the camera at its offsets in the ball's frame where
// a per-axis mask would throw it off by a fraction of the offset.
Vector3 Flat(Vector3 direction) {
  direction.y = 0.0f;
  return direction.normalized();
}

Vector3 Along(Vector3 point, Vector3 unitAxis) { return unitAxis * Vector3::Dot(point, unitAxis); }

float Repeat360(float degrees) {
  float r = std::fmod(degrees, 360.0f);
  return r < 0.0f ? r + 360.0f : r;
}

}  // namespace

PlayerBall* GameCameraController::ObjectToFollow() const { return objectToFollow_.Get(); }

// ---- hooks ----

// The start pose is taken at creation rather than at the first frame: the
// camera scene manager refreshes the camera while the game scene's content
// loads, before the camera's first frame, and that placement already needs
// the pitch.
void GameCameraController::Awake() {
  startRotation_ = transform()->rotation();
  defaultXRotationAngle_ = Repeat360(transform()->eulerAngles().x);
}

void GameCameraController::Start() {
  if (GamePlayManager* flow = GamePlayManager::Instance())
    lvlUpdate_ = flow->OnLvlUpdate.Subscribe([this] { RefreshData(); });
  if (GameplayEvents* events = GameplayEvents::Instance())
    ballStopOnWall_ = events->OnBallStopOnWall.Subscribe([this](int breakedWalls) { OnBallStopOnWall(breakedWalls); });
  if (sw::GameObject* confetti = confettiVfx.Get()) confetti->SetActive(false);
  if (sw::GameObject* success = successVfx.Get()) success->SetActive(false);
}

void GameCameraController::OnDisable() { StopZoom(); }

// Connections to a manager that is already gone do nothing.
void GameCameraController::OnDestroy() {
  lvlUpdate_.Disconnect();
  ballStopOnWall_.Disconnect();
}

// After the ball has moved this frame, so the camera never trails it by one.
void GameCameraController::LateUpdate() { Follow(); }

// ---- operations ----

void GameCameraController::RefreshData() {
  StopZoom();
  isFollowObject_ = true;
  wasZoomed_ = false;  // a new level or replay starts in plain following
  currentXDistance_ = startOffset.x;
  currentYDistance_ = startOffset.y;
  targetLeftRightDistance_ = startOffset.z;

  PlayerManager* players = PlayerManager::Instance();
  objectToFollow_ = players ? players->CurrentPlayer() : nullptr;
  if (PlayerBall* ball = objectToFollow_.Get()) {
    // A fresh ball stands at the spawn facing down the road (world -x), so its
    // frame and the world's agree here; from the first frame it follows, the
    // camera takes the ball's frame and yaw.
    const Vector3 angles = transform()->eulerAngles();
    transform()->SetPositionAndRotation(
        ball->transform()->position() + Vector3(currentXDistance_, currentYDistance_, targetLeftRightDistance_),
        Quaternion::Euler(defaultXRotationAngle_, angles.y, angles.z));
  }

  if (GameSceneCameraManager* cameras = GameSceneCameraManager::Instance())
    cameras->RegisterCamera(GetComponent<sw::Camera>(), typeOfCamera);
}

void GameCameraController::DoZoomAnimation(Vector3 startPosition, Vector3 endTargetPosition, float zoomNormalized,
                                           float speed, sw::Ease ease) {
  PlayerBall* ball = objectToFollow_.Get();
  if (!ball) {
    sw::Log::Warning("GameCameraController: no ball to take the run axis from; the camera does not zoom");
    return;
  }
  const Vector3 run = Flat(ball->ForwardDirection());
  const float push =
      std::fabs(Vector3::Dot(endTargetPosition, run) - Vector3::Dot(startPosition, run)) * zoomNormalized;
  const Vector3 current = transform()->position();
  const Vector3 target = Along(endTargetPosition + run * push, run) + (current - Along(current, run));

  isFollowObject_ = false;
  wasZoomed_ = true;
  StopZoom();
  const float distance = Vector3::Distance(current, target);
  // No speed to slide at (or nowhere to go): there at once, instead of a
  // slide that never ends or has no length.
  if (!(speed > 0.0f) || distance <= sw::kEpsilon) {
    transform()->SetPosition(target);
    return;
  }
  zoomTween_ = sw::DOMove(transform(), target, distance / speed);
  zoomTween_.SetEase(ease);
}

// ---- following ----

void GameCameraController::Follow() {
  PlayerBall* ball = objectToFollow_.Get();
  if (!isFollowObject_ || !ball || !ball->IsAlive()) return;
  sw::Transform* self = transform();
  const Vector3 ballPosition = ball->transform()->position();
  const Vector3 camera = self->position();
  const Vector3 run = Flat(ball->ForwardDirection());
  const Vector3 side = Flat(ball->SideAxis());

  Vector3 runPart = Along(ballPosition, run) + run * currentXDistance_;
  if (wasZoomed_) {
    // Hold where the zoom left the camera until the crowd is its usual
    // distance away again; from that frame on it follows without a jump.
    const float gap = std::fabs(Vector3::Dot(ballPosition, run) - Vector3::Dot(camera, run));
    if (gap < currentXDistance_) {
      runPart = Along(camera, run);
    } else {
      wasZoomed_ = false;
    }
  }
  const Vector3 sidePart = Along(ballPosition, side) + side * targetLeftRightDistance_;
  self->SetPositionAndRotation(runPart + sidePart + Vector3(0.0f, camera.y, 0.0f), TurnedWith(*ball));
}

// Pitch and roll of the start pose; its yaw turned on by the ball's yaw.
Quaternion GameCameraController::TurnedWith(const PlayerBall& ball) const {
  const Vector3 start = startRotation_.eulerAngles();
  const float yaw = Repeat360(start.y + ball.transform()->eulerAngles().y);
  return Quaternion::Euler(start.x, yaw, start.z);
}

void GameCameraController::OnBallStopOnWall(int breakedWalls) {
  (void)breakedWalls;  // any count: the level ends either way
  isFollowObject_ = false;
}

void GameCameraController::StopZoom() { zoomTween_.Kill(); }
