// Road: the root component of a road template. The template holds the spawn
// segment; SpawnSegments chains the level's segments onto it and Init sizes
// the floor collider and measures the road.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/templates.h"

namespace sw {
class Transform;
}
class EndSegment;
class RoadSegment;
class SpawnSegment;

class Road : public sw::Component {
 public:
  sw::Ref<SpawnSegment> spawnSegment;  // set on the template

  SpawnSegment* GetSpawnSegment() const;
  /// The segments added at run time, in road order.
  const std::vector<sw::Ref<RoadSegment>>& SpawnedSegments() const { return spawnedSegments_; }
  EndSegment* GetEndSegment() const;
  /// |dx| + |dz| from the spawn point to the end segment; 0 until Init finds one.
  float RoadLenght() const { return roadLenght_; }
  /// The spawn segment's spawn point; null without a spawn segment.
  sw::Transform* SpawnPosition() const;

  /// Spawns the templates in order under a new "SegmentsParent" child, each
  /// at the previous segment's joint and turned by every turn so far.
  void SpawnSegments(const std::vector<sw::Template>& segments);
  /// Sizes the floor collider to the whole road, finds the end segment and
  /// measures RoadLenght.
  void Init();

 private:
  std::vector<sw::Ref<RoadSegment>> spawnedSegments_;
  sw::Ref<EndSegment> endSegment_;
  float roadLenght_ = 0.0f;
};
