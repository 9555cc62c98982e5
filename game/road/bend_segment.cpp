/*
 * Gives the road builder the joint that carries a road past a corner, and starts the ball's swing
 * when the crowd arrives. Both use the same signed turn, so the layout and the ball's motion
 * agree. A flag set on the first trigger keeps later ones from restarting the swing.
 */
#include "game/road/bend_segment.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "game/crowd/player_ball.h"

namespace {

// Makes a signed axis usable as a mask: with a side axis of (0, 0, -1), a rig at z = 3 keeps 3
// instead of flipping to -3.
sw::Vector3 Abs(sw::Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

std::string FormatVector(sw::Vector3 v) {
  char text[96];
  std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
  return text;
}

}  // namespace

PlayerBall* BendSegment::CachedPlayer() const { return cachedPlayer_.Get(); }

std::pair<sw::Vector3, float> BendSegment::GetNextJoint() const {
  auto [position, unused] = RoadSegment::GetNextJoint();
  (void)unused;
  // Adding 360 first keeps fmod's result from going negative: left gives 270, right gives 450 and
  // so 90.
  float turn = std::fmod(TurnDegrees() + 360.0f, 360.0f);
  return {position, turn};
}

sw::Quaternion BendSegment::GetRotate() const { return sw::Quaternion::Euler(0.0f, TurnDegrees(), 0.0f); }

void BendSegment::OnPlayerTrigger(PlayerBall* player) {
  cachedPlayer_ = player;
  if (wasTriggered_) return;
  wasTriggered_ = true;
  if (!player) return;

  const sw::Transform* pivot = rotatePivot.Get();
  const sw::Transform* rig = player->LeftRightRig();
  if (!pivot || !rig) {
    sw::Log::Error("BendSegment " + gameObject()->name() + ": missing pivot or player rig; the ball is not turned");
    return;
  }
  // The pivot's coordinate along the run, the crowd's own coordinate across it.
  sw::Vector3 start = sw::Vector3::Scale(pivot->position(), player->ForwardAxis()) +
                      sw::Vector3::Scale(rig->position(), Abs(player->SideAxis()));
  // The callback checks this Ref in case the ball is gone by then.
  sw::Ref<PlayerBall> runner(player);
  const sw::Vector3 corner = pivot->position();
  player->TurnAround(start, GetRotate(), player->Speed() * speedUpFactor, corner, [runner, corner] {
    if (PlayerBall* ball = runner.Get())
      sw::Log::Info("Player position: " + FormatVector(ball->transform()->position()) +
                    ", pivot: " + FormatVector(corner));
  });
}
