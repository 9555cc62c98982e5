/*
 * Chains segment templates into one road, then measures the result. SpawnSegments hands each
 * piece's joint to the next and stores the pieces; Init reads their surfaces, so it must run
 * afterwards or the floor covers the spawn segment alone.
 */
#include "game/road/road.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "game/road/end_segment.h"
#include "game/road/road_segment.h"
#include "game/road/spawn_segment.h"

SpawnSegment* Road::GetSpawnSegment() const { return spawnSegment.Get(); }
EndSegment* Road::GetEndSegment() const { return endSegment_.Get(); }

sw::Transform* Road::SpawnPosition() const {
  const SpawnSegment* spawn = spawnSegment.Get();
  return spawn ? spawn->SpawnPosition() : nullptr;
}

void Road::SpawnSegments(const std::vector<sw::Template>& segments) {
  sw::GameObject* segmentsParent = sw::GameObject::Create("SegmentsParent", transform());
  segmentsParent->SetActive(true);

  RoadSegment* previous = spawnSegment.Get();
  if (!previous) {
    sw::Log::Error("Road " + gameObject()->name() + " has no spawn segment; its segments start at the road's origin");
  }
  // Each joint's turn is relative to its own piece, so turns are summed: a right bend and then a
  // left one add 90 and 270, and the next piece faces as before at 360.
  float heading = 0.0f;
  for (const sw::Template& segmentTemplate : segments) {
    sw::GameObject* copy = segmentTemplate.Spawn(segmentsParent->transform());
    if (!copy) continue;  // unknown template: logged by the spawn
    copy->SetActive(true);
    RoadSegment* segment = copy->GetComponent<RoadSegment>();
    if (!segment) {
      sw::Log::Error("Template " + segmentTemplate.name + " has no RoadSegment; it is left out of the road");
      sw::Destroy(copy);
      continue;
    }
    // The joint is a world position, so the previous piece must already be placed. A skipped
    // template never becomes `previous`, so it leaves no gap.
    auto [jointPosition, turn] = previous ? previous->GetNextJoint() : std::pair{transform()->position(), 0.0f};
    heading += turn;
    copy->transform()->Rotate(sw::Vector3(0.0f, heading, 0.0f), sw::Space::Self);
    copy->transform()->SetPosition(jointPosition);
    spawnedSegments_.push_back(segment);
    previous = segment;
  }
  // Null when nothing was spawned or the last piece is not an EndSegment.
  EndSegment* last = spawnedSegments_.empty() ? nullptr : dynamic_cast<EndSegment*>(spawnedSegments_.back().Get());
  endSegment_ = last;
}

void Road::Init() {
  SpawnSegment* spawn = spawnSegment.Get();
  if (!spawn) {
    sw::Log::Error("Road " + gameObject()->name() + " has no spawn segment; it has no floor and no length");
    return;
  }

  // One floor under the whole road: the spawn surface, grown toward -x by
  // the length of every segment added to it.
  sw::BoxCollider* floor = spawn->RoadCollider();
  // Measured against the floor's own transform, because the collider's size and centre are set
  // from it below.
  sw::Bounds bounds = spawn->SurfaceLocalBounds(floor ? floor->transform() : nullptr);
  for (const sw::Ref<RoadSegment>& segment : spawnedSegments_) {
    if (!segment) continue;
    float w = segment->SurfaceLocalBounds().size().x;
    sw::Vector3 size = bounds.size();
    size.x += w;
    // Moving the centre by half the added length keeps the near edge still: centre -10 and size 20
    // plus 40 gives centre -30 and size 60, still starting at 0.
    bounds = sw::Bounds(bounds.center - sw::Vector3(w * 0.5f, 0.0f, 0.0f), size);
  }
  if (floor) {
    floor->SetSize(bounds.size());
    floor->SetCenter(bounds.center);
  }

  std::vector<EndSegment*> ends;
  gameObject()->GetComponentsInChildren(ends);
  // Replaces what SpawnSegments found, so an end segment anywhere under the road counts.
  endSegment_ = ends.empty() ? nullptr : ends.front();

  const sw::Transform* start = spawn->SpawnPosition();
  const EndSegment* end = endSegment_.Get();
  if (!start || !end) {
    roadLenght_ = 0.0f;
    sw::Log::Error("Road " + gameObject()->name() + (start ? " has no end segment" : " has no spawn point") +
                   "; its length is 0");
    return;
  }
  sw::Vector3 a = start->position(), b = end->transform()->position();
  // Summing both axes follows the corners: 100 along x and 40 along z give 140, where the straight
  // distance is about 108.
  roadLenght_ = std::fabs(a.x - b.x) + std::fabs(a.z - b.z);
}
