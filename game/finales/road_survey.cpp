/*
 * Turns a spawned road into the list of steps the road solver works on, and eases barricades after
 * failed tries. SurveyRoad goes through the segments in their spawned order, collects gate rows,
 * lone gates, barricades and hazards with their distance along the segment, sorts them by it and
 * appends them to one plan. Hazards take a detour through AddHazards, which merges the overlapping
 * ones and measures the lane left clear. SurveyRoad only reads the road, while WeakenBarricades
 * writes to the live obstacles.
 */
#include "game/finales/road_survey.h"

#include <algorithm>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/bounds.h"
#include "engine/physics/collider.h"
#include "game/obstacles/barricade_obstacle.h"
#include "game/obstacles/barrier_obstacle.h"
#include "game/obstacles/barriers_group.h"
#include "game/obstacles/button_obstacle.h"
#include "game/obstacles/moving_barrier_obstacle.h"
#include "game/obstacles/road_hole_obstacle.h"
#include "game/obstacles/spikes_obstacle.h"
#include "game/road/road.h"
#include "game/road/road_segment.h"

namespace {

// The switch has no default, so an operation without a case leaves the op as a fresh Gate has it.
// A new kind of gate needs a case here to be planned correctly.
road_solver::Gate GateOf(const BarrierObstacle& gate) {
  using Op = BarrierObstacle::Operation;
  road_solver::Gate g;
  g.value = gate.Value();
  switch (gate.TypeOfOperation()) {
    case Op::ADD:
      g.op = road_solver::GateOp::Add;
      break;
    case Op::SUBSTRACT:
      g.op = road_solver::GateOp::Subtract;
      break;
    case Op::MULTIPLE:
      g.op = road_solver::GateOp::Multiply;
      break;
    case Op::DIVIDE:
      g.op = road_solver::GateOp::Divide;
      break;
  }
  return g;
}

// The distance serves only to sort the steps of one segment and is dropped when they go into the
// plan.
struct Placed {
  float along;  // metres from the segment's start, along its run
  road_solver::Step step;
};

// The roads are road_solver::kRoadWidthM wide; a hazard's clear lane is measured across it.
using road_solver::kRoadWidthM;

// What a hazard's trigger covers in the segment's frame: along its run and
// across it (local z).
struct Cover {
  float alongFrom, alongTo, sideFrom, sideTo;
};

// Hazards whose stretches along the road overlap are met together: one step
// each, with the widest lane their union leaves across the road.
void AddHazards(std::vector<Cover> covers, std::vector<Placed>& placed) {
  // Sorting by the start lets the loop below find each group in a single forward pass.
  std::sort(covers.begin(), covers.end(), [](const Cover& a, const Cover& b) { return a.alongFrom < b.alongFrom; });
  const float half = kRoadWidthM * 0.5f;
  for (size_t i = 0; i < covers.size();) {
    std::vector<Cover> group{covers[i]};
    float to = covers[i].alongTo;
    size_t j = i + 1;
    // The group's end grows as members join, so overlaps chain: stretches 10-12, 11-15 and 14-16
    // become one group although the first and last never meet. A stretch starting exactly at the
    // end still joins.
    for (; j < covers.size() && covers[j].alongFrom <= to; ++j) {
      group.push_back(covers[j]);
      to = std::max(to, covers[j].alongTo);
    }
    std::sort(group.begin(), group.end(), [](const Cover& a, const Cover& b) { return a.sideFrom < b.sideFrom; });
    // Sweeps across the road, keeping the widest gap between the covered edge so far and the next
    // cover. On a road 10 wide with covers -5 to -1 and 1 to 3, the gaps are 0, then 2, then 5 - 3
    // = 2 at the far side, so the lane is 2.
    float lane = 0.0f, edge = -half;
    for (const Cover& c : group) {
      // Limiting the start to the road's edge keeps a cover lying beside the road from counting
      // ground outside it as clear.
      lane = std::max(lane, std::min(c.sideFrom, half) - edge);
      edge = std::max(edge, c.sideTo);
    }
    lane = std::max(lane, half - edge);
    Placed p{covers[i].alongFrom, {}};
    p.step.kind = road_solver::Step::Kind::Hazard;
    p.step.laneM = std::clamp(lane, 0.0f, kRoadWidthM);
    placed.push_back(std::move(p));
    i = j;
  }
}

}  // namespace

// Positions are taken in each segment's own frame, so bends in the road do not matter. The order
// between segments comes from SpawnedSegments, not from any distance.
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
      // A group without gates offers no choice, so it adds no step.
      if (gates.empty()) continue;
      Placed p{along(*group), {}};
      p.step.kind = road_solver::Step::Kind::Row;
      for (const BarrierObstacle* gate : gates) p.step.gates.push_back(GateOf(*gate));
      placed.push_back(std::move(p));
    }
    std::vector<BarrierObstacle*> gates;
    segment->gameObject()->GetComponentsInChildren(gates, true);
    for (const BarrierObstacle* gate : gates) {
      // Gates inside a group were already taken as part of their row; without this check they
      // would be counted twice.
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
    std::vector<Cover> covers;
    std::vector<PlayerTrigger*> triggers;
    segment->gameObject()->GetComponentsInChildren(triggers, true);
    for (const PlayerTrigger* t : triggers) {
      const bool moving = dynamic_cast<const MovingBarrierObstacle*>(t) != nullptr;
      // The hazards are found through their shared trigger base, and other triggers, such as plain
      // areas, are dropped here.
      if (!moving && !dynamic_cast<const SpikesObstacle*>(t) && !dynamic_cast<const RoadHoleObstacle*>(t)) continue;
      // Spikes a button sinks are no hazard to a crowd that steps on it first.
      bool defused = false;
      // Climbs from the hazard's parent and looks for a button anywhere under each ancestor. It
      // stops below the segment itself; otherwise a single button would clear every hazard in the
      // segment.
      for (const sw::Transform* up = t->transform()->parent(); up && up != frame && !defused; up = up->parent())
        defused = up->gameObject()->GetComponentInChildren<ButtonObstacle>(true) != nullptr;
      if (defused) continue;
      const sw::Collider* collider = t->gameObject()->GetComponentInChildren<sw::Collider>(true);
      if (!collider) continue;
      const sw::Bounds b = collider->bounds();
      // The limits start inside out, so the first corner replaces all four.
      Cover c{1e9f, -1e9f, 1e9f, -1e9f};
      // The bounds are aligned to the world, so their corners are brought into the segment's
      // frame; on a segment turned by 90 degrees x and z swap. At a slanted angle the result
      // covers more than the collider does, which makes the lane narrower, not wider.
      for (float x : {b.min().x, b.max().x})
        for (float z : {b.min().z, b.max().z}) {
          const sw::Vector3 local = frame->InverseTransformPoint({x, b.center.y, z});
          c.alongFrom = std::min(c.alongFrom, -local.x);
          c.alongTo = std::max(c.alongTo, -local.x);
          c.sideFrom = std::min(c.sideFrom, local.z);
          c.sideTo = std::max(c.sideTo, local.z);
        }
      // A bar slides from edge to edge: at its best moment it covers one
      // edge and leaves the rest of the road clear.
      if (moving) c.sideTo = -kRoadWidthM * 0.5f + (c.sideTo - c.sideFrom), c.sideFrom = -kRoadWidthM * 0.5f;
      covers.push_back(c);
    }
    AddHazards(std::move(covers), placed);
    // The stable sort keeps steps at equal distance in the order they were collected: rows, lone
    // gates, barricades, then hazards.
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.along < b.along; });
    for (Placed& p : placed) plan.steps.push_back(std::move(p.step));
  }
  return plan;
}

// Each call lowers the value currently stored, so a second call on the same road starts from hit
// points already reduced. Call it once per freshly spawned road with the full number of retries;
// zero or fewer leaves the road as it is.
void WeakenBarricades(const Road& road, int retries) {
  if (retries <= 0) return;
  for (const sw::Ref<RoadSegment>& ref : road.SpawnedSegments()) {
    const RoadSegment* segment = ref.Get();
    if (!segment) continue;
    std::vector<BarricadeObstacle*> barricades;
    segment->gameObject()->GetComponentsInChildren(barricades, true);
    for (BarricadeObstacle* barricade : barricades) barricade->hp = road_solver::RetryBossHp(barricade->hp, retries);
  }
}
