// Templates of the road's hazards and pickups, and of road segments carrying
// them. Each reads at a glance from the phone's camera:
//   spikes          steel cones on a dark plate with a hazard-striped edge
//   hole            a black pit with a raised orange rim
//   moving barrier  a red-and-white striped bar sliding along a rail across the road
//   button          a big red push button on a dark base; stepping on it sinks
//                   the spikes it works into the road
//   coin            a spinning gold disc
//   bolt            a yellow lightning bolt on a glow, with its "+N" above
//   pop spikes      spikes under a yellow slot that thrust up now and then
//
// Everything is placed in the segment's frame: the crowd runs along local -x,
// z is across the road (the road's middle at 0), y up from the road.
#pragma once

#include <string>
#include <vector>

#include "engine/math/vector.h"

namespace sw {
class GameObject;
class Transform;
}  // namespace sw

namespace content {

inline constexpr const char* kSpikesTemplateName = "Obstacle_Spikes";
inline constexpr const char* kRoadHoleTemplateName = "Obstacle_RoadHole";
inline constexpr const char* kMovingBarrierTemplateName = "Obstacle_MovingBarrier";
inline constexpr const char* kButtonSpikesTemplateName = "Obstacle_ButtonSpikes";
inline constexpr const char* kPopSpikesTemplateName = "Obstacle_PopSpikes";
inline constexpr const char* kSlidingBoltTemplateName = "Pickup_SlidingBolt";
inline constexpr const char* kCoinTemplateName = "Pickup_Coin";
inline constexpr const char* kBoltTemplateName = "Pickup_Bolt";
inline constexpr const char* kEndRoadTriggerTemplateName = "EndRoadTrigger";

/// The trigger names the button and bolt templates use on their animators.
inline constexpr const char* kButtonPressTrigger = "Press";
inline constexpr const char* kBoltDeathTrigger = "Death";

/// A plate of spikes `length` along the road by `width` across it.
sw::GameObject* BuildSpikes(sw::Transform* parent, float length = 3.0f, float width = 4.0f);
/// A pit `length` along the road by `width` across it.
sw::GameObject* BuildRoadHole(sw::Transform* parent, float length = 3.0f, float width = 4.0f);
/// A bar `barWidth` wide sliding between z = -travel/2 and +travel/2 of its
/// own placement at `speed`; members that touch it die.
sw::GameObject* BuildMovingBarrier(sw::Transform* parent, float travel = 6.0f, float barWidth = 3.0f,
                                   float speed = 2.5f);
/// A button at `buttonZ` and, `spikesAhead` further down the road, spikes
/// across the whole road that sink when the button is pressed.
sw::GameObject* BuildButtonSpikes(sw::Transform* parent, float buttonZ = -3.0f, float spikesAhead = 9.0f,
                                  float roadWidth = 10.0f);
/// Spikes under a yellow slot that thrust up now and then (every 1 to 2.5 s).
sw::GameObject* BuildPopSpikes(sw::Transform* parent, float length = 3.0f, float width = 4.0f);
/// A bolt sliding to and fro across `travel` of the road.
sw::GameObject* BuildSlidingBolt(sw::Transform* parent, float travel = 6.0f, int ammount = 5);
sw::GameObject* BuildCoin(sw::Transform* parent, int ammount = 1);
sw::GameObject* BuildBolt(sw::Transform* parent, int ammount = 5);
/// The line across the road (`width`) where the finale takes the crowd over.
sw::GameObject* BuildEndRoadTrigger(sw::Transform* parent, float width = 10.0f);

/// Coins from `from` to `to` (segment-local, y ignored), `count` of them.
void PlaceCoinLine(sw::Transform* parent, sw::Vector3 from, sw::Vector3 to, int count, int ammount = 1);
/// Coins on a sideways arc: from `from` to `to` bulging `bulge` across the road.
void PlaceCoinArc(sw::Transform* parent, sw::Vector3 from, sw::Vector3 to, float bulge, int count, int ammount = 1);

/// A hazard segment's name with its length in road units (80 m each).
struct HazardSegmentInfo {
  std::string name;
  int roadUnits = 1;
};
/// The segments RegisterHazardsContent adds, easiest first.
const std::vector<HazardSegmentInfo>& HazardSegments();

/// Registers the hazard and pickup templates and the "Segment_*" road
/// segments carrying them (idempotent).
void RegisterHazardsContent();

}  // namespace content
