#include "game/content/road_mix_content.h"

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/core/transform.h"
#include "game/finales/finales_content.h"
#include "game/obstacles/barricade_content.h"
#include "game/obstacles/hazards_content.h"
#include "game/obstacles/obstacles_content.h"
#include "game/road/road.h"
#include "game/road/road_content.h"

namespace content {

namespace {

using Op = BarrierObstacle::Operation;

struct MixData {
  std::string name;
  std::vector<std::vector<GateData>> rows;  // before the barricade, evenly spaced
  BarricadeData barricade;
};

sw::GameObject* BuildMix(sw::Transform* parent, const MixData& data) {
  constexpr float kLength = 160.0f, kWidth = 10.0f, kBarricadeAt = 125.0f;
  sw::GameObject* go =
      BuildStraightSegment({.name = data.name, .length = kLength, .width = kWidth}, RoadLook{}, parent);
  const int rows = static_cast<int>(data.rows.size());
  for (int i = 0; i < rows; ++i) {
    sw::GameObject* row = BuildGateRow(go->transform(), data.rows[i], kWidth);
    row->transform()->SetLocalPosition({-(25.0f + 70.0f * i / rows), 0.0f, 0.0f});
  }
  sw::GameObject* barricade = BuildBarricade(go->transform(), data.barricade);
  barricade->transform()->SetLocalPosition({-kBarricadeAt, 0.0f, 0.0f});
  return go;
}

sw::GameObject* At(sw::GameObject* go, float x, float z) {
  go->transform()->SetLocalPosition({x, 0.0f, z});
  return go;
}

// Spikes in the middle of the road with coins along both kerbs, then a
// gate row: the crowd that went round the spikes on the wrong side has to
// cross back for the better gate.
sw::GameObject* BuildGatesThenSpikes(sw::Transform* parent) {
  sw::GameObject* go = BuildStraightSegment({.name = "Segment_Gates_Spikes"}, RoadLook{}, parent);
  sw::Transform* t = go->transform();
  At(BuildSpikes(t, 3.0f, 3.0f), -20.0f, 0.0f);
  PlaceCoinLine(t, {-12.0f, 0, 3.7f}, {-36.0f, 0, 3.7f}, 6);
  PlaceCoinLine(t, {-12.0f, 0, -3.7f}, {-36.0f, 0, -3.7f}, 6);
  At(BuildGateRow(t, {{Op::ADD, 8}, {Op::MULTIPLE, 2}}), -56.0f, 0.0f);
  return go;
}

// Bends with something on their straight lead-in (the corner starts 10 m
// before the bend's far end).
sw::GameObject* BuildBendWithGates(sw::Transform* parent) {
  sw::GameObject* go =
      BuildBendSegment({.name = "Segment_BendRight_Gates", .direction = RotateDirection::RIGHT}, RoadLook{}, parent);
  sw::Transform* t = go->transform();
  At(BuildGateRow(t, {{Op::MULTIPLE, 2}, {Op::ADD, 6}}), -30.0f, 0.0f);
  PlaceCoinLine(t, {-40.0f, 0, 2.5f}, {-58.0f, 0, 2.5f}, 5);
  return go;
}

sw::GameObject* BuildBendWithCoins(sw::Transform* parent) {
  sw::GameObject* go =
      BuildBendSegment({.name = "Segment_BendLeft_Coins", .direction = RotateDirection::LEFT}, RoadLook{}, parent);
  sw::Transform* t = go->transform();
  PlaceCoinArc(t, {-10.0f, 0, 2.5f}, {-40.0f, 0, 2.5f}, -5.0f, 9);
  At(BuildRoadHole(t, 4.0f, 4.0f), -50.0f, 2.8f);
  PlaceCoinLine(t, {-46.0f, 0, -2.5f}, {-58.0f, 0, -2.5f}, 4, 2);
  return go;
}

// A finished road: the spawn segment, the given segments and the finale,
// laid out once when the template is built.
struct FinishedRoadData {
  std::string name;
  std::vector<std::string> segments;  // the finale last
};

sw::GameObject* BuildFinishedRoad(sw::Transform* parent, const FinishedRoadData& data) {
  sw::GameObject* go = BuildRoad({.name = data.name}, RoadLook{}, parent);
  std::vector<sw::Template> templates;
  for (const std::string& name : data.segments) templates.push_back(sw::Template{name});
  go->GetComponent<Road>()->SpawnSegments(templates);
  return go;
}

const std::vector<FinishedRoadData>& FinishedRoads() {
  static const std::vector<FinishedRoadData> roads = {
      // A first run: gates that only grow the crowd, coins, then the walls.
      {"Road_Finished_FirstSteps",
       {"Segment_Gates_AddOrMultiply", "Segment_Coins_Line", "Segment_Gates_AddOrSubtract", "Segment_End_Walls"}},
      // Weaving: hazards on both sides of a bend, and a small boss.
      {"Road_Finished_Weave",
       {"Segment_Gates_AddOrMultiply", "Segment_Spikes_Gap", "Segment_BendRight_Gates", "Segment_Holes",
        "Segment_End_Boss_15"}},
      // The police: the gates before the barricade decide the fight.
      {"Road_Finished_Roadblock",
       {"Segment_Gates_TwoRows", "Segment_BendLeft_Coins", "Segment_GatesThenBarricade_25", "Segment_Gates_Three",
        "Segment_End_Boss_30"}},
  };
  return roads;
}

}  // namespace

const std::vector<std::string>& FinishedRoadNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const FinishedRoadData& road : FinishedRoads()) out.push_back(road.name);
    return out;
  }();
  return names;
}

void RegisterRoadMixContent() {
  sw::Templates::Register("Segment_Gates_Spikes", &BuildGatesThenSpikes);
  sw::Templates::Register("Segment_BendRight_Gates", &BuildBendWithGates);
  sw::Templates::Register("Segment_BendLeft_Coins", &BuildBendWithCoins);
  for (const FinishedRoadData& road : FinishedRoads())
    sw::Templates::Register(road.name, [road](sw::Transform* parent) { return BuildFinishedRoad(parent, road); });
  const std::vector<MixData> mixes = {
      {"Segment_GatesThenBarricade_10", {{{Op::MULTIPLE, 3}, {Op::ADD, 12}}}, {.name = "Barricade_10", .hp = 10}},
      {"Segment_GatesThenBarricade_25",
       {{{Op::ADD, 15}, {Op::MULTIPLE, 2}}, {{Op::MULTIPLE, 2}, {Op::SUBSTRACT, 10}}},
       {.name = "Barricade_25", .hp = 25, .soldiers = 3, .shotPeriodS = 1.2f}},
      {"Segment_GatesThenBarricade_50",
       {{{Op::MULTIPLE, 3}, {Op::ADD, 20}}, {{Op::ADD, 25}, {Op::DIVIDE, 2}}},
       {.name = "Barricade_50", .hp = 50, .soldiers = 3, .shotPeriodS = 1.0f}},
      {"Segment_GatesThenBarricade_100",
       {{{Op::MULTIPLE, 3}, {Op::ADD, 30}}, {{Op::MULTIPLE, 2}, {Op::SUBSTRACT, 25}}},
       {.name = "Barricade_100", .hp = 100, .soldiers = 4, .shotPeriodS = 0.8f}},
  };
  for (const MixData& mix : mixes)
    sw::Templates::Register(mix.name, [mix](sw::Transform* parent) { return BuildMix(parent, mix); });
  // The first boss a player meets: beaten by the crowd a few good gates make.
  const BossSegmentData firstBoss{.name = "Segment_End_Boss_10",
                                  .boss = {.name = "EndBoss_10", .hp = 10, .blowPeriodS = 2.2f, .height = 4.0f}};
  sw::Templates::Register(firstBoss.name,
                          [firstBoss](sw::Transform* parent) { return BuildBossEndSegment(parent, firstBoss); });
}

}  // namespace content
