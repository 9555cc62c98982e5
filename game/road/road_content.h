// Road templates, built from data: the road with its spawn segment, straight
// segments, left and right bends and the end segment that closes a road,
// and the road manager's template. Later content adds data (more segments,
// obstacles on the anchors) and looks without touching the builders.
//
// Every piece comes dressed: sand verges beside its kerbs and the country
// beside it (trees at the tree anchors, a rock, fence, flowers or bushes at
// the off-road anchors, more scenery further out; roadside_decor.h), and
// the road brings the ground under it all.
//
// Every segment runs along its local -x from its pivot, with the surface's
// top just under y = 0 and the road's middle line at z = 0.
#pragma once

#include <functional>
#include <string>

#include "engine/math/color.h"
#include "game/road/bend_segment.h"
#include "game/road/roadside_decor.h"

class EndSegment;

namespace sw {
class GameObject;
class Transform;
}  // namespace sw

namespace content {

/// The floor collider's layer: seen by queries, pushing nothing.
inline constexpr const char* kGroundLayerName = "Ground";
inline constexpr int kGroundLayerDefault = 9;
/// The ground layer's index, named and set to collide with no layer.
int GroundLayer();

/// Colours shared by every road piece.
struct RoadLook {
  sw::Color surface{0.62f, 0.67f, 0.78f};  // bright blue-grey asphalt
  sw::Color kerbA{0.93f, 0.22f, 0.27f};
  sw::Color kerbB{0.97f, 0.97f, 0.97f};
  sw::Color lines{0.98f, 0.98f, 0.92f};
  sw::Color finish{1.0f, 0.80f, 0.25f};
  float kerbStripeLength = 4.0f;
  float kerbWidth = 0.5f;
  float kerbHeight = 0.3f;
  float surfaceThickness = 0.2f;
  // The surface's top sits a little under the ground line (y = 0) that the
  // crowd stands on, so the floor collider sized to it never shares a height
  // range with a member and never pushes one sideways.
  float surfaceTop = -0.02f;
  // The country beside the road: ground, verges and scenery; `scenery`
  // false leaves the trees, bushes and rocks out (the ground stays).
  RoadsideLook roadside;
  bool scenery = true;
};

struct RoadTemplateData {
  std::string name = "Road";
  float spawnLength = 30.0f;  // the spawn segment
  float width = 10.0f;
  float spawnPointX = -8.0f;  // along the spawn segment, from its start
};

struct StraightSegmentData {
  std::string name = "Segment_Straight";
  float length = 80.0f;  // 80 world units cost one road unit
  float width = 10.0f;
};

/// A straight lead-in with the corner square at its far end; the road
/// leaves through the corner's side.
struct BendSegmentData {
  std::string name = "Segment_BendRight";
  RotateDirection direction = RotateDirection::RIGHT;
  float length = 80.0f;
  float width = 10.0f;
  float speedUpFactor = 2.0f;
  float triggerDepth = 4.0f;  // trigger volume, ending this far before the corner
  float triggerLead = 2.0f;
};

struct EndSegmentData {
  std::string name = "Segment_End";
  float length = 40.0f;
  float width = 10.0f;
};

sw::GameObject* BuildRoad(const RoadTemplateData& data, const RoadLook& look, sw::Transform* parent);
sw::GameObject* BuildStraightSegment(const StraightSegmentData& data, const RoadLook& look, sw::Transform* parent);
sw::GameObject* BuildBendSegment(const BendSegmentData& data, const RoadLook& look, sw::Transform* parent);
sw::GameObject* BuildEndSegment(const EndSegmentData& data, const RoadLook& look, sw::Transform* parent);

/// The bare road of a finale's end segment: surface, kerbs, the closing kerb
/// at its far end and its joint, with the segment component `addSegment`
/// adds (a plain EndSegment when it adds none). The finale builds the rest.
sw::GameObject* BuildEndRoad(const EndSegmentData& data, const RoadLook& look, sw::Transform* parent,
                             const std::function<EndSegment*(sw::GameObject*)>& addSegment);

void RegisterRoad(const RoadTemplateData& data, const RoadLook& look = {});
void RegisterStraightSegment(const StraightSegmentData& data, const RoadLook& look = {});
void RegisterBendSegment(const BendSegmentData& data, const RoadLook& look = {});
void RegisterEndSegment(const EndSegmentData& data, const RoadLook& look = {});

/// Registers "Road", "Segment_Straight", "Segment_StraightLong",
/// "Segment_BendLeft", "Segment_BendRight", "Segment_End" and the
/// "RoadManager" manager template that uses them (idempotent).
void RegisterRoadContent();

}  // namespace content
