// WallEndSegment: the end of a road closed by a row of breakable walls. The
// end trigger hands it the ball, which keeps running straight on; the segment
// makes sure the ball has a body of its own that meets the walls (members
// never do). The walls and their spawner decide the result.
#pragma once

#include "engine/core/object.h"
#include "game/road/end_segment.h"

namespace sw {
class Collider;
}
class WallSpawner;

class WallEndSegment : public EndSegment {
 public:
  static constexpr const char* kBallBodyName = "WallBumper";

  // ---- template fields ----
  sw::Ref<WallSpawner> spawner;

  WallSpawner* Spawner() const;

  void StartEnding(PlayerBall* player) override;
  /// A retried road's barricades are weaker (WeakenBarricades).
  void PrepareForLevel(const Road& road, const RoadLvlPool& pool, int retries) override;

  /// The body that runs into the walls: a kinematic circle on the ball-body
  /// layer, as wide as the crowd's front, added once under the ball.
  static sw::Collider* EnsureBallBody(PlayerBall& player);
  /// That body when the ball has one, else null; never adds it.
  static sw::Collider* FindBallBody(PlayerBall& player);
};

namespace content {
/// The layers of the wall finale: the walls, and the ball's body that alone
/// meets them (named on first use, colliding with each other only).
int FinaleWallsLayer();
int BallBodyLayer();
}  // namespace content
