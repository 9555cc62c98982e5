/*
 * Collects the gates below this object once, on Awake, and listens to each; the first contact one
 * reports switches them all off. GateFacing only picks a gate and changes no state.
 */
#include "game/obstacles/barriers_group.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/obstacles/barrier_obstacle.h"

void BarriersGroup::Awake() {
  std::vector<BarrierObstacle*> found;
  gameObject()->GetComponentsInChildren(found);
  for (BarrierObstacle* gate : found) {
    groupBarriers_.push_back(gate);
    connections_.push_back(gate->OnPlayerEnter().Subscribe([this](PlayerBall*) { DisableGroup(); }));
  }
}

void BarriersGroup::DisableGroup() {
  for (auto& ref : groupBarriers_)
    if (BarrierObstacle* gate = ref.Get()) gate->SetIsInteractable(false);
}

BarrierObstacle* BarriersGroup::GateFacing(sw::Vector3 crowdCentre, BarrierObstacle* touched) const {
  // The gates stand side by side along the row's own z axis.
  const float side = transform()->InverseTransformPoint(crowdCentre).z;
  auto offset = [&](const BarrierObstacle& gate) {
    return std::fabs(transform()->InverseTransformPoint(gate.transform()->position()).z - side);
  };
  BarrierObstacle* facing = touched;
  float nearest = 1e30f;
  for (const auto& ref : groupBarriers_) {
    BarrierObstacle* gate = ref.Get();
    if (!gate || gate->IsMarkedForDestroy()) continue;
    if (const float off = offset(*gate); off < nearest) nearest = off, facing = gate;
  }
  // A centre running on the line between two gates takes the one touched.
  constexpr float kOnTheLineM = 0.25f;
  // Being d off the midline makes the two offsets differ by 2d, hence the doubling. With gates at
  // z -2.5 and 2.5 and the centre at 0.2, the far one passes if touched (2.7 <= 2.3 + 0.5); at 0.3
  // it fails (2.8 > 2.7).
  if (touched && offset(*touched) <= nearest + 2.0f * kOnTheLineM) return touched;
  return facing;
}
