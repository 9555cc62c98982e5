// SpawnSegment: the fixed first segment of a road template. It holds the
// player's spawn point and the one floor collider of the whole road, which
// Road::Init sizes to cover every segment.
#pragma once

#include "engine/physics/box_collider.h"
#include "game/road/road_segment.h"

class SpawnSegment : public RoadSegment {
 public:
  sw::Ref<sw::Transform> spawnPosition;   // where the player ball is placed
  sw::Ref<sw::BoxCollider> roadCollider;  // floor collider of the whole road

  sw::Transform* SpawnPosition() const { return spawnPosition.Get(); }
  sw::BoxCollider* RoadCollider() const { return roadCollider.Get(); }
};
