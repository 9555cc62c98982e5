/*
 * Measures a segment's surface and gives the places where other pieces attach to it. RefreshUnits
 * turns the world size into a cost in road units and stores it; RoadUnitsOf reads that stored cost
 * from a temporary copy of a template, without measuring again. The joint and the obstacle anchors
 * come from the template's references, and a missing one is logged.
 */
#include "game/road/road_segment.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_renderer.h"

// The box follows the world axes, so its x is the length only while the segment runs along world
// x; turned by 90 degrees it would give the width.
sw::Vector3 RoadSegment::SegmentSize() const {
  const sw::MeshRenderer* surface = mesh.Get();
  return surface ? surface->bounds().size() : sw::Vector3::zero();
}

sw::Bounds RoadSegment::SurfaceLocalBounds(const sw::Transform* frame) const {
  const sw::MeshRenderer* surface = mesh.Get();
  if (!surface) return {};
  if (!frame) frame = transform();
  const sw::Bounds meshBounds = sw::MeshLibrary::Get().Get(surface->mesh).bounds;
  const sw::Transform* surfaceTransform = surface->transform();
  sw::Vector3 lo = meshBounds.min(), hi = meshBounds.max();
  sw::Bounds result;
  // All eight corners are carried over, one bit of `corner` per axis, because under a rotation the
  // min and max corners alone no longer span the box.
  for (int corner = 0; corner < 8; ++corner) {
    sw::Vector3 local{(corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y, (corner & 4) ? hi.z : lo.z};
    sw::Vector3 p = frame->InverseTransformPoint(surfaceTransform->TransformPoint(local));
    // The first corner seeds the box; growing the default one would pull the origin in.
    if (corner == 0)
      result = sw::Bounds(p, sw::Vector3::zero());
    else
      result.Encapsulate(p);
  }
  return result;
}

std::pair<sw::Vector3, float> RoadSegment::GetNextJoint() const {
  const sw::Transform* joint = nextJoint.Get();
  if (!joint) {
    sw::Log::Error("RoadSegment " + gameObject()->name() + " has no next joint; the next segment starts at its pivot");
    return {transform()->position(), yRotation};
  }
  return {joint->position(), yRotation};
}

sw::GameObject* RoadSegment::SpawnObstacle(const sw::Template& obstacle, int index) {
  if (index < 0 || index >= static_cast<int>(obstaclesPositions.size()) || !obstaclesPositions[index]) {
    sw::Log::Error("RoadSegment " + gameObject()->name() + ": no obstacle anchor " + std::to_string(index));
    return nullptr;
  }
  sw::GameObject* copy = obstacle.Spawn(obstaclesPositions[index].Get());
  if (copy) copy->transform()->SetLocalPosition(sw::Vector3::zero());
  return copy;
}

void RoadSegment::RefreshUnits() {
  lenghtUnits = SegmentSize().x;
  // Truncated, so 100 world units cost 1 road unit and 40 cost 0.
  roadUnits = static_cast<int>(lenghtUnits / kWorldUnitsPerRoadUnit);
}

int RoadSegment::RoadUnitsOf(const sw::Template& segmentTemplate) {
  // Built under an inactive holder, so none of the copy's hooks run.
  sw::GameObject* holder = sw::GameObject::Create("RoadUnitsProbe");
  holder->SetActive(false);
  int units = 0;
  if (sw::GameObject* copy = segmentTemplate.Spawn(holder->transform())) {
    if (const RoadSegment* segment = copy->GetComponent<RoadSegment>())
      units = segment->RoadUnits();
    else
      sw::Log::Error("Template " + segmentTemplate.name + " has no RoadSegment; it counts 0 road units");
  }
  // Takes the copy under it along, and also covers the case where nothing was spawned.
  sw::Destroy(holder);
  return units;
}
