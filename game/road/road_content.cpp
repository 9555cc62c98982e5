#include "game/road/road_content.h"

#include "engine/core/log.h"
#include "engine/physics/layers.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/render/mesh_renderer.h"
#include "game/road/bend_trigger.h"
#include "game/road/end_segment.h"
#include "game/road/finish_line_trigger.h"
#include "game/road/road.h"
#include "game/road/road_manager.h"
#include "game/road/spawn_segment.h"

namespace content {

namespace {

// A box of `size` whose centre sits at `center` in the parent's frame.
sw::MeshRenderer* AddBox(sw::Transform* parent, const char* name, sw::Vector3 center, sw::Vector3 size,
                         sw::Color color) {
  sw::GameObject* go = sw::GameObject::Create(name, parent);
  go->transform()->SetLocalPosition(center);
  go->transform()->SetLocalScale(size);
  return go->AddComponent<sw::MeshRenderer>(sw::PrimitiveMesh::Box, color);
}

sw::Transform* AddPoint(sw::Transform* parent, const char* name, sw::Vector3 local) {
  sw::GameObject* go = sw::GameObject::Create(name, parent);
  go->transform()->SetLocalPosition(local);
  return go->transform();
}

// The road surface from x = fromX down to x = fromX - length, top at y = 0.
sw::MeshRenderer* AddSurface(sw::Transform* segment, float length, float width, sw::Color color, const RoadLook& look) {
  return AddBox(segment, "Surface", {-length * 0.5f, look.surfaceTop - look.surfaceThickness * 0.5f, 0.0f},
                {length, look.surfaceThickness, width}, color);
}

// Striped kerb along x from x0 down to x1 at side offset z; returns the first stripe.
sw::MeshRenderer* AddKerbAlongX(sw::Transform* edges, float x0, float x1, float z, const RoadLook& look) {
  sw::MeshRenderer* first = nullptr;
  int stripe = 0;
  for (float x = x0; x > x1 + 1e-3f; x -= look.kerbStripeLength, ++stripe) {
    float len = std::min(look.kerbStripeLength, x - x1);
    sw::MeshRenderer* r = AddBox(
        edges, "Kerb", {x - len * 0.5f, look.kerbHeight * 0.5f - look.surfaceThickness * 0.5f, z},
        {len, look.kerbHeight + look.surfaceThickness, look.kerbWidth}, stripe % 2 == 0 ? look.kerbA : look.kerbB);
    if (!first) first = r;
  }
  return first;
}

// Striped kerb across the road (along z) at x.
void AddKerbAcross(sw::Transform* edges, float x, float width, const RoadLook& look) {
  float half = width * 0.5f + look.kerbWidth;
  int stripe = 0;
  for (float z = -half; z < half - 1e-3f; z += look.kerbStripeLength, ++stripe) {
    float len = std::min(look.kerbStripeLength, half - z);
    AddBox(edges, "Kerb",
           {x - look.kerbWidth * 0.5f, look.kerbHeight * 0.5f - look.surfaceThickness * 0.5f, z + len * 0.5f},
           {look.kerbWidth, look.kerbHeight + look.surfaceThickness, len}, stripe % 2 == 0 ? look.kerbA : look.kerbB);
  }
}

// Dashed middle line from x0 down to x1.
void AddMiddleLine(sw::Transform* segment, float x0, float x1, const RoadLook& look) {
  for (float x = x0 - 2.0f; x - 3.0f > x1; x -= 8.0f)
    AddBox(segment, "Line", {x - 1.5f, 0.005f, 0.0f}, {3.0f, 0.01f, 0.3f}, look.lines);
}

// A band of squares across the road at x (start and finish lines).
void AddCheckerLine(sw::Transform* segment, float x, float width, const RoadLook& look) {
  const float cell = 1.0f;
  int columns = static_cast<int>(std::floor(width / cell));
  for (int row = 0; row < 2; ++row)
    for (int col = 0; col < columns; ++col)
      AddBox(segment, "Checker", {x - cell * (row + 0.5f), 0.006f, -width * 0.5f + cell * (col + 0.5f)},
             {cell, 0.012f, cell}, (row + col) % 2 == 0 ? look.kerbB : sw::Color(0.1f, 0.1f, 0.12f));
}

// Surface, kerbs on both sides, and the segment's joint at -length.
template <typename Segment>
Segment* DressStraightPiece(Segment* segment, sw::GameObject* go, float length, float width, sw::Color surfaceColor,
                            const RoadLook& look) {
  segment->mesh = AddSurface(go->transform(), length, width, surfaceColor, look);
  sw::Transform* edges = sw::GameObject::Create("Edges", go->transform())->transform();
  float side = width * 0.5f + look.kerbWidth * 0.5f;
  segment->edgesMesh = AddKerbAlongX(edges, 0.0f, -length, side, look);
  AddKerbAlongX(edges, 0.0f, -length, -side, look);
  const float verge = width * 0.5f + look.kerbWidth + look.roadside.vergeWidth * 0.5f;
  AddVerge(go->transform(), 0.0f, -length, verge, look.roadside);
  AddVerge(go->transform(), 0.0f, -length, -verge, look.roadside);
  segment->nextJoint = AddPoint(go->transform(), "NextJoint", {-length, 0.0f, 0.0f});
  return segment;
}

template <typename Segment>
Segment* BuildStraightPiece(sw::GameObject* go, float length, float width, sw::Color surfaceColor,
                            const RoadLook& look) {
  return DressStraightPiece(go->AddComponent<Segment>(), go, length, width, surfaceColor, look);
}

// Anchor points for obstacles: on the road every 20 units, and beside it.
// With scenery on, a tree stands at every tree anchor and a rock, a fence,
// flowers or bushes at every off-road anchor.
void AddAnchors(RoadSegment* segment, float fromX, float toX, float width, const RoadLook& look, uint32_t seed) {
  sw::Transform* anchors = sw::GameObject::Create("Anchors", segment->transform())->transform();
  int index = 0;
  for (float x = fromX - 20.0f; x > toX + 5.0f; x -= 20.0f, ++index) {
    segment->obstaclesPositions.push_back(AddPoint(anchors, "Obstacle", {x, 0.0f, 0.0f}));
    sw::Transform* offRoad = AddPoint(anchors, "OffRoad", {x, 0.0f, width * 0.5f + 3.0f});
    // Kept clear of the piece's far end, where a bend's exit leaves the road.
    const float treeX = std::max(x - 10.0f, toX + 6.0f);
    sw::Transform* tree = AddPoint(anchors, "Tree", {treeX, 0.0f, -(width * 0.5f + 5.0f)});
    segment->offRoadObstaclesPositions.push_back(offRoad);
    segment->treesPositions.push_back(tree);
    if (!look.scenery) continue;
    AddOffRoadProp(offRoad, {}, seed + 31u * index, look.roadside);
    AddTree(tree, {}, seed + 17u * index + 5u, look.roadside);
  }
}

// Scenery on both sides of a straight piece from x = fromX down to toX.
void AddSceneryBeside(sw::Transform* segment, float fromX, float toX, uint32_t seed, const RoadLook& look,
                      std::optional<float> nearZ = std::nullopt) {
  if (!look.scenery || fromX <= toX) return;
  AddScenery(segment,
             {{.fromX = fromX, .toX = toX, .side = 1.0f, .nearZ = nearZ},
              {.fromX = fromX, .toX = toX, .side = -1.0f, .nearZ = nearZ}},
             seed, look.roadside);
}

// Where a segment meets the one before, that one may be a bend whose road
// runs past this segment's first metres: the scenery starts this far in.
constexpr float kSceneryLeadIn = 12.0f;

}  // namespace

int GroundLayer() {
  int layer = sw::Layers::NameToLayer(kGroundLayerName);
  if (layer < 0) {
    if (!sw::Layers::SetLayerName(kGroundLayerDefault, kGroundLayerName)) {
      sw::Log::Error(std::string("Road content: layer ") + std::to_string(kGroundLayerDefault) +
                     " is taken; the floor stays on the default layer");
      return 0;
    }
    layer = kGroundLayerDefault;
  }
  for (int other = 0; other < 32; ++other) sw::Layers::IgnoreLayerCollision(layer, other, true);
  return layer;
}

sw::GameObject* BuildRoad(const RoadTemplateData& data, const RoadLook& look, sw::Transform* parent) {
  sw::GameObject* root = sw::GameObject::Create(data.name, parent);
  auto* road = root->AddComponent<Road>();
  AddRoadGround(root->transform(), look.roadside);

  sw::GameObject* spawnObject = sw::GameObject::Create("SpawnSegment", root->transform());
  auto* spawn = BuildStraightPiece<SpawnSegment>(spawnObject, data.spawnLength, data.width, look.surface, look);
  AddKerbAcross(spawn->edgesMesh->transform()->parent(), look.kerbWidth, data.width, look);  // behind the start
  AddCheckerLine(spawnObject->transform(), data.spawnPointX + 3.0f, data.width, look);
  AddMiddleLine(spawnObject->transform(), data.spawnPointX, -data.spawnLength, look);
  spawn->spawnPosition = AddPoint(spawnObject->transform(), "SpawnPosition", {data.spawnPointX, 0.0f, 0.0f});
  AddSceneryBeside(spawnObject->transform(), 12.0f, -data.spawnLength, SceneryHash(data.name), look);
  // The floor is for queries (what is under a point); in the planar world it
  // must never push the crowd standing on it, so its layer collides with nothing.
  sw::GameObject* floorObject = sw::GameObject::Create("Floor", spawnObject->transform());
  floorObject->SetLayer(GroundLayer());
  auto* floor = floorObject->AddComponent<sw::BoxCollider>();
  sw::Bounds surface = spawn->SurfaceLocalBounds();
  floor->SetSize(surface.size());
  floor->SetCenter(surface.center);
  spawn->roadCollider = floor;
  spawn->RefreshUnits();
  road->spawnSegment = spawn;
  return root;
}

sw::GameObject* BuildStraightSegment(const StraightSegmentData& data, const RoadLook& look, sw::Transform* parent) {
  sw::GameObject* go = sw::GameObject::Create(data.name, parent);
  auto* segment = BuildStraightPiece<RoadSegment>(go, data.length, data.width, look.surface, look);
  AddMiddleLine(go->transform(), 0.0f, -data.length, look);
  const uint32_t seed = SceneryHash(data.name);
  AddAnchors(segment, 0.0f, -data.length, data.width, look, seed);
  AddSceneryBeside(go->transform(), -kSceneryLeadIn, -data.length, seed, look);
  segment->RefreshUnits();
  return go;
}

sw::GameObject* BuildBendSegment(const BendSegmentData& data, const RoadLook& look, sw::Transform* parent) {
  sw::GameObject* go = sw::GameObject::Create(data.name, parent);
  auto* bend = go->AddComponent<BendSegment>();
  bend->direction = data.direction;
  bend->speedUpFactor = data.speedUpFactor;
  sw::Transform* t = go->transform();
  const float w = data.width, half = w * 0.5f;
  const float cornerStart = -(data.length - w);  // the lead-in ends, the corner square begins
  const float exitSide = data.direction == RotateDirection::RIGHT ? 1.0f : -1.0f;  // +z is the runner's right

  bend->mesh = AddSurface(t, data.length, w, look.surface, look);
  sw::Transform* edges = sw::GameObject::Create("Edges", t)->transform();
  float side = half + look.kerbWidth * 0.5f;
  bend->edgesMesh = AddKerbAlongX(edges, 0.0f, -data.length - look.kerbWidth, -exitSide * side, look);  // outer side
  AddKerbAlongX(edges, 0.0f, cornerStart, exitSide * side, look);  // inner side, up to the opening
  AddKerbAcross(edges, -data.length, w, look);                     // far end
  AddMiddleLine(t, 0.0f, cornerStart, look);
  const float verge = half + look.kerbWidth + look.roadside.vergeWidth * 0.5f;
  AddVerge(t, 0.0f, -data.length - look.kerbWidth, -exitSide * verge, look.roadside);
  AddVerge(t, 0.0f, cornerStart, exitSide * verge, look.roadside);

  // The turn swings the middle line around the inner corner onto the exit's middle.
  bend->rotatePivot = AddPoint(t, "RotatePivot", {cornerStart, 0.0f, exitSide * half});
  bend->nextJoint = AddPoint(t, "NextJoint", {cornerStart - half, 0.0f, exitSide * half});

  // Reached by the crowd's front before the ball is level with the pivot.
  sw::GameObject* triggerObject = sw::GameObject::Create("BendTrigger", t);
  triggerObject->transform()->SetLocalPosition({cornerStart + data.triggerLead + data.triggerDepth * 0.5f, 0.0f, 0.0f});
  auto* volume = triggerObject->AddComponent<sw::BoxCollider>();
  volume->SetIsTrigger(true);
  volume->SetSize({data.triggerDepth, 2.0f, w + 2.0f * look.kerbWidth});
  volume->SetCenter({0.0f, 1.0f, 0.0f});
  triggerObject->AddComponent<BendTrigger>()->bend = bend;

  const uint32_t seed = SceneryHash(data.name);
  AddAnchors(bend, 0.0f, cornerStart, w, look, seed);
  if (look.scenery) {
    // Outside the turn all along; inside it up to the opening; and a grove
    // behind the corner that the view runs into before it turns.
    AddScenery(t,
               {{.fromX = -kSceneryLeadIn, .toX = -data.length, .side = -exitSide, .nearZ = std::nullopt},
                {.fromX = -kSceneryLeadIn, .toX = cornerStart + 4.0f, .side = exitSide, .nearZ = std::nullopt},
                {.fromX = -data.length - 5.0f, .toX = -data.length - 40.0f, .side = -exitSide, .nearZ = -4.0f}},
               seed, look.roadside);
  }
  bend->RefreshUnits();
  return go;
}

sw::GameObject* BuildEndSegment(const EndSegmentData& data, const RoadLook& look, sw::Transform* parent) {
  sw::GameObject* go = sw::GameObject::Create(data.name, parent);
  auto* end = BuildStraightPiece<EndSegment>(go, data.length, data.width, look.finish, look);
  sw::Transform* t = go->transform();
  AddCheckerLine(t, -1.0f, data.width, look);
  AddKerbAcross(end->edgesMesh->transform()->parent(), -data.length, data.width, look);
  // A gate over the finish line.
  const float half = data.width * 0.5f + look.kerbWidth;
  AddBox(t, "GatePost", {-1.5f, 2.5f, half}, {0.6f, 5.0f, 0.6f}, look.kerbB);
  AddBox(t, "GatePost", {-1.5f, 2.5f, -half}, {0.6f, 5.0f, 0.6f}, look.kerbB);
  AddBox(t, "GateBanner", {-1.5f, 5.2f, 0.0f}, {0.5f, 1.0f, 2.0f * half + 0.6f}, look.kerbA);
  // Crossing under the gate ends the level.
  sw::GameObject* line = sw::GameObject::Create("FinishLine", t);
  line->transform()->SetLocalPosition({-1.5f, 1.0f, 0.0f});
  auto* volume = line->AddComponent<sw::BoxCollider>();
  volume->SetSize({1.0f, 2.0f, data.width});
  volume->SetIsTrigger(true);
  line->AddComponent<FinishLineTrigger>()->end = end;
  AddSceneryBeside(t, -kSceneryLeadIn, -data.length, SceneryHash(data.name), look);
  end->RefreshUnits();
  return go;
}

sw::GameObject* BuildEndRoad(const EndSegmentData& data, const RoadLook& look, sw::Transform* parent,
                             const std::function<EndSegment*(sw::GameObject*)>& addSegment) {
  sw::GameObject* go = sw::GameObject::Create(data.name, parent);
  EndSegment* end = addSegment ? addSegment(go) : nullptr;
  if (!end) end = go->AddComponent<EndSegment>();
  DressStraightPiece(end, go, data.length, data.width, look.surface, look);
  AddKerbAcross(end->edgesMesh->transform()->parent(), -data.length, data.width, look);
  AddMiddleLine(go->transform(), 0.0f, -data.length, look);
  // The finale's stage keeps a wider clearing.
  AddSceneryBeside(go->transform(), -kSceneryLeadIn, -data.length, SceneryHash(data.name), look, 11.0f);
  end->RefreshUnits();
  return go;
}

void RegisterRoad(const RoadTemplateData& data, const RoadLook& look) {
  sw::Templates::Register(data.name, [data, look](sw::Transform* parent) { return BuildRoad(data, look, parent); });
}
void RegisterStraightSegment(const StraightSegmentData& data, const RoadLook& look) {
  sw::Templates::Register(data.name,
                          [data, look](sw::Transform* parent) { return BuildStraightSegment(data, look, parent); });
}
void RegisterBendSegment(const BendSegmentData& data, const RoadLook& look) {
  sw::Templates::Register(data.name,
                          [data, look](sw::Transform* parent) { return BuildBendSegment(data, look, parent); });
}
void RegisterEndSegment(const EndSegmentData& data, const RoadLook& look) {
  sw::Templates::Register(data.name,
                          [data, look](sw::Transform* parent) { return BuildEndSegment(data, look, parent); });
}

void RegisterRoadContent() {
  RegisterRoad({});
  RegisterStraightSegment({});
  RegisterStraightSegment({.name = "Segment_StraightLong", .length = 160.0f});
  RegisterBendSegment({.name = "Segment_BendLeft", .direction = RotateDirection::LEFT});
  RegisterBendSegment({.name = "Segment_BendRight", .direction = RotateDirection::RIGHT});
  RegisterEndSegment({});
  sw::Templates::Register("RoadManager", [](sw::Transform* parent) {
    sw::GameObject* go = sw::GameObject::Create("RoadManager", parent);
    auto* manager = go->AddComponent<RoadManager>();
    manager->roadTemplate = {"Road"};
    manager->endSegmentTmp = {"Segment_End"};
    return go;
  });
}

}  // namespace content
