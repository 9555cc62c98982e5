/*
 * Subscribes to every gate among its children, so one player's entry turns off the whole row, the
 * touched gate included.
 */
#include "game/obstacles/barriers_group.h"

#include "engine/core/game_object.h"
#include "game/obstacles/barrier_obstacle.h"

void BarriersGroup::Awake() {
  std::vector<BarrierObstacle*> found;
  gameObject()->GetComponentsInChildren(found);
  for (BarrierObstacle* gate : found) {
    groupBarriers_.push_back(gate);
    // The handler captures this, so the group owns the connections.
    connections_.push_back(gate->OnPlayerEnter().Subscribe([this](PlayerBall*) { DisableGroup(); }));
  }
}

void BarriersGroup::DisableGroup() {
  for (auto& ref : groupBarriers_)
    if (BarrierObstacle* gate = ref.Get()) gate->SetIsInteractable(false);
}
