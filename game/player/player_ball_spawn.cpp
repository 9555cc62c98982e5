// PlayerBall::Init from a road's spawn segment (the road links back to this
// library for its bends).
#include "game/crowd/player_ball.h"

#include "engine/core/log.h"
#include "engine/core/transform.h"
// The road headers keep handles to these; their accessors need the full types.
#include "engine/physics/box_collider.h"
#include "engine/render/mesh_renderer.h"
#include "game/road/spawn_segment.h"

void PlayerBall::Init(const SpawnSegment& spawn, const BallParameters& parameters) {
  sw::Transform* point = spawn.SpawnPosition();
  if (!point) sw::Log::Error("PlayerBall: the spawn segment has no spawn position; the ball starts at its own");
  Init(point ? point->position() : spawn.transform()->position(), spawn.SegmentSize(), parameters);
}
