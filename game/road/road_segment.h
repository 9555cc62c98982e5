// RoadSegment: the root component of every segment template. Its pivot is
// where the previous segment's joint meets it; the road runs along the
// segment's local -x, so a straight segment's joint lies at -length on x.
#pragma once

#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/templates.h"
#include "engine/core/transform.h"
#include "engine/math/bounds.h"
#include "engine/math/vector.h"
#include "engine/render/mesh_renderer.h"

class RoadSegment : public sw::Component {
 public:
  /// World units of segment length per road unit of the length budget.
  static constexpr float kWorldUnitsPerRoadUnit = 80.0f;

  // ---- template fields ----
  sw::Ref<sw::MeshRenderer> mesh;       // the road surface; its bounds give the segment's size
  sw::Ref<sw::MeshRenderer> edgesMesh;  // the road edges
  float lenghtUnits = 0.0f;             // x size of the surface's world bounds
  int roadUnits = 0;                    // cost against the budget: lenghtUnits / 80, truncated
  sw::Ref<sw::Transform> nextJoint;     // where the next segment starts
  float yRotation = 0.0f;               // degrees the next segment adds to the heading
  std::vector<sw::Ref<sw::Transform>> obstaclesPositions;
  std::vector<sw::Ref<sw::Transform>> offRoadObstaclesPositions;
  std::vector<sw::Ref<sw::Transform>> treesPositions;

  sw::MeshRenderer* Mesh() const { return mesh.Get(); }
  sw::MeshRenderer* EdgesMesh() const { return edgesMesh.Get(); }
  float LenghtUnits() const { return lenghtUnits; }
  int RoadUnits() const { return roadUnits; }
  sw::Transform* NextJoint() const { return nextJoint.Get(); }
  float YRotation() const { return yRotation; }
  const std::vector<sw::Ref<sw::Transform>>& ObstaclesPositions() const { return obstaclesPositions; }
  const std::vector<sw::Ref<sw::Transform>>& OffRoadObstaclesPositions() const { return offRoadObstaclesPositions; }
  const std::vector<sw::Ref<sw::Transform>>& TreesPositions() const { return treesPositions; }

  /// Size of the surface's world bounds; zero without a surface.
  sw::Vector3 SegmentSize() const;
  /// The surface mesh's box in the local frame of `frame` (this segment's
  /// own object when null); an empty box at the origin without a surface.
  sw::Bounds SurfaceLocalBounds(const sw::Transform* frame = nullptr) const;

  /// Where the next segment starts (world) and the turn it adds, in degrees.
  virtual std::pair<sw::Vector3, float> GetNextJoint() const;

  /// Spawns a copy of a GeneratorObstacle template at anchor `index` of
  /// obstaclesPositions (local position zero). Null, with an error line, when
  /// the anchor or the template is missing.
  sw::GameObject* SpawnObstacle(const sw::Template& obstacle, int index);

  /// The editor's step: lenghtUnits and roadUnits from the surface's world bounds.
  void RefreshUnits();

  /// roadUnits of a segment template, read from a copy built inactive (no
  /// hook runs) and destroyed at the end of the frame. 0, with an error line,
  /// for a template that is missing or has no RoadSegment.
  static int RoadUnitsOf(const sw::Template& segmentTemplate);
};
