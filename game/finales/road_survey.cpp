#include "game/finales/road_survey.h"

#include <algorithm>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/obstacles/barricade_obstacle.h"
#include "game/obstacles/barrier_obstacle.h"
#include "game/obstacles/barriers_group.h"
#include "game/road/road.h"
#include "game/road/road_segment.h"

namespace {

road_solver::Gate GateOf(const BarrierObstacle& gate) {
  using Op = BarrierObstacle::Operation;
  road_solver::Gate g;
  g.value = gate.Value();
  switch (gate.TypeOfOperation()) {
    case Op::ADD: g.op = road_solver::GateOp::Add; break;
    case Op::SUBSTRACT: g.op = road_solver::GateOp::Subtract; break;
    case Op::MULTIPLE: g.op = road_solver::GateOp::Multiply; break;
    case Op::DIVIDE: g.op = road_solver::GateOp::Divide; break;
  }
  return g;
}

struct Placed {
  float along;  // metres from the segment's start, along its run
  road_solver::Step step;
};

}  // namespace

road_solver::Plan SurveyRoad(const Road& road) {
  road_solver::Plan plan;
  for (const sw::Ref<RoadSegment>& ref : road.SpawnedSegments()) {
    const RoadSegment* segment = ref.Get();
    if (!segment) continue;
    const sw::Transform* frame = segment->transform();
    // Every segment runs along its local -x from its pivot.
    auto along = [frame](const sw::Component& c) { return -frame->InverseTransformPoint(c.transform()->position()).x; };
    std::vector<Placed> placed;
    std::vector<BarriersGroup*> groups;
    segment->gameObject()->GetComponentsInChildren(groups, true);
    for (const BarriersGroup* group : groups) {
      std::vector<BarrierObstacle*> gates;
      group->gameObject()->GetComponentsInChildren(gates, true);
      if (gates.empty()) continue;
      Placed p{along(*group), {}};
      p.step.kind = road_solver::Step::Kind::Row;
      for (const BarrierObstacle* gate : gates) p.step.gates.push_back(GateOf(*gate));
      placed.push_back(std::move(p));
    }
    std::vector<BarrierObstacle*> gates;
    segment->gameObject()->GetComponentsInChildren(gates, true);
    for (const BarrierObstacle* gate : gates) {
      if (gate->gameObject()->GetComponentInParent<BarriersGroup>()) continue;
      Placed p{along(*gate), {}};
      p.step.kind = road_solver::Step::Kind::LoneGate;
      p.step.gates.push_back(GateOf(*gate));
      placed.push_back(std::move(p));
    }
    std::vector<BarricadeObstacle*> barricades;
    segment->gameObject()->GetComponentsInChildren(barricades, true);
    for (const BarricadeObstacle* barricade : barricades) {
      Placed p{along(*barricade), {}};
      p.step.kind = road_solver::Step::Kind::Barricade;
      p.step.barricade.hp = barricade->Hp();
      p.step.barricade.soldiers = static_cast<int>(barricade->soldiers.size());
      placed.push_back(std::move(p));
    }
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.along < b.along; });
    for (Placed& p : placed) plan.steps.push_back(std::move(p.step));
  }
  return plan;
}
