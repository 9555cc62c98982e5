// Templates of the arithmetic gates and of road segments carrying rows of
// them. A gate is a translucent panel between two posts with its operation
// written large above the road; gates that help the crowd are blue with
// round caps and an arch of up-chevrons, gates that hurt are red with square
// caps and a striped hazard bar, so they are told apart without colour too.
//
// Gates face the run direction: the crowd runs along the segment's local -x.
#pragma once

#include <string>
#include <vector>

#include "game/obstacles/barrier_obstacle.h"

namespace sw {
class GameObject;
class Transform;
}  // namespace sw

namespace content {

struct GateData {
  BarrierObstacle::Operation operation = BarrierObstacle::Operation::ADD;
  int value = 10;
  float width = 4.6f;  // across the road, posts included
  float height = 3.4f;
  float destroyDelayS = 0.0f;
};

/// One gate (its trigger volume, label and look) under `parent`.
sw::GameObject* BuildGate(sw::Transform* parent, const GateData& data);
/// Gates side by side across a road of `roadWidth`, grouped so the crowd takes one.
sw::GameObject* BuildGateRow(sw::Transform* parent, const std::vector<GateData>& gates, float roadWidth = 10.0f);

/// A gate standing alone, half the road wide, at `x` along the segment
/// (negative, down the road) and `z` across it.
struct SingleGateData {
  GateData gate;
  float x = -40.0f;
  float z = -2.5f;
};

/// A straight segment with one gate row per entry of `rows`, evenly spaced,
/// and the lone gates of `singles` where they say.
struct GatesSegmentData {
  std::string name;
  std::vector<std::vector<GateData>> rows;
  std::vector<SingleGateData> singles;
  float length = 80.0f;
  float width = 10.0f;
};
sw::GameObject* BuildGatesSegment(sw::Transform* parent, const GatesSegmentData& data);

/// Registers the gate segments ("Segment_Gates_*", "Segment_Gate_Single")
/// (idempotent).
void RegisterObstaclesContent();

}  // namespace content
