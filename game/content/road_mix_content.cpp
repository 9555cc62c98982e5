#include "game/content/road_mix_content.h"

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/core/transform.h"
#include "game/finales/finales_content.h"
#include "game/obstacles/barricade_content.h"
#include "game/obstacles/obstacles_content.h"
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
  sw::GameObject* go = BuildStraightSegment({.name = data.name, .length = kLength, .width = kWidth}, RoadLook{}, parent);
  const int rows = static_cast<int>(data.rows.size());
  for (int i = 0; i < rows; ++i) {
    sw::GameObject* row = BuildGateRow(go->transform(), data.rows[i], kWidth);
    row->transform()->SetLocalPosition({-(25.0f + 70.0f * i / rows), 0.0f, 0.0f});
  }
  sw::GameObject* barricade = BuildBarricade(go->transform(), data.barricade);
  barricade->transform()->SetLocalPosition({-kBarricadeAt, 0.0f, 0.0f});
  return go;
}

}  // namespace

void RegisterRoadMixContent() {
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
