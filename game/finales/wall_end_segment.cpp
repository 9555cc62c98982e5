/*
 * Closes a road with a row of breakable walls. Before the level it weakens the road's barricades
 * according to the retries, and when the ending starts it gives the ball a kinematic sphere to hit
 * the walls with. Sphere and walls meet through two named layers: asking for either layer names
 * both and sets up their collisions, so the order of the first calls does not matter.
 */
#include "game/finales/wall_end_segment.h"

#include "game/finales/road_survey.h"

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/math/bounds.h"
#include "engine/physics/layers.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "game/crowd/new_radial_group_displayer.h"
#include "game/crowd/player_ball.h"
#include "game/finales/wall_spawner.h"

namespace content {

namespace {

constexpr const char* kWallsLayerName = "FinaleWalls";
constexpr int kWallsLayerDefault = 12;
constexpr const char* kBallBodyLayerName = "BallBody";
constexpr int kBallBodyLayerDefault = 13;

// A layer that already has the name wins, whatever its number; only then is the fallback slot
// claimed. A result of 0 means neither worked, and Pair leaves the matrix alone for it.
int NamedLayer(const char* name, int fallback) {
  int layer = sw::Layers::NameToLayer(name);
  if (layer >= 0) return layer;
  if (sw::Layers::SetLayerName(fallback, name)) return fallback;
  sw::Log::Error(std::string("Finales: layer ") + std::to_string(fallback) + " is taken; " + name +
                 " stays on the default layer");
  return 0;
}

// With walls on 12 and ball on 13, layer 12 ignores everything but 13, itself included, and 13
// everything but 12. Running it again gives the same matrix, so both layer functions can call it
// each time.
void Pair(int walls, int ball) {
  if (walls == 0 || ball == 0) return;  // never rewire the default layer
  for (int other = 0; other < 32; ++other) {
    sw::Layers::IgnoreLayerCollision(walls, other, other != ball);
    sw::Layers::IgnoreLayerCollision(ball, other, other != walls);
  }
  sw::Layers::SetLayerCollisionEvents(walls, ball, true);
}

}  // namespace

int FinaleWallsLayer() {
  const int walls = NamedLayer(kWallsLayerName, kWallsLayerDefault);
  Pair(walls, NamedLayer(kBallBodyLayerName, kBallBodyLayerDefault));
  return walls;
}

int BallBodyLayer() {
  const int ball = NamedLayer(kBallBodyLayerName, kBallBodyLayerDefault);
  Pair(NamedLayer(kWallsLayerName, kWallsLayerDefault), ball);
  return ball;
}

}  // namespace content

WallSpawner* WallEndSegment::Spawner() const { return spawner.Get(); }

void WallEndSegment::PrepareForLevel(const Road& road, const RoadLvlPool& pool, int retries) {
  (void)pool;
  WeakenBarricades(road, retries);
}

void WallEndSegment::StartEnding(PlayerBall* player) {
  EndSegment::StartEnding(player);
  if (player) EnsureBallBody(*player);
}

sw::Collider* WallEndSegment::FindBallBody(PlayerBall& player) {
  if (sw::Transform* existing = player.transform()->Find(kBallBodyName))
    return existing->gameObject()->GetComponent<sw::SphereCollider>();
  return nullptr;
}

sw::Collider* WallEndSegment::EnsureBallBody(PlayerBall& player) {
  if (sw::Collider* existing = FindBallBody(player)) return existing;
  // Reaches as far ahead as the crowd does, so the walls break in front of
  // the first members rather than among them.
  float reach = 1.0f;
  // The larger horizontal half-size counts, but never less than 1: extents of (2.5, 1, 3) give 3,
  // and a ball without a displayer keeps 1.
  if (NewRadialGroupDisplayer* group = player.GroupDisplayer()) {
    const sw::Vector3 e = group->CurrentGroupBounds().CachedBounds().extents;
    reach = std::max(reach, std::max(e.x, e.z));
  }
  sw::GameObject* go = sw::GameObject::Create(kBallBodyName, player.transform());
  go->SetLayer(content::BallBodyLayer());
  auto* circle = go->AddComponent<sw::SphereCollider>();
  circle->SetRadius(reach);
  circle->SetCenter({0.0f, 1.0f, 0.0f});
  // Kinematic, so the walls cannot push the body away from the ball it hangs under.
  go->AddComponent<sw::Rigidbody>()->SetIsKinematic(true);
  return circle;
}
