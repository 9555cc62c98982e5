// BarriersGroup: a row of gates of which the crowd takes one. The first gate
// touched acts; at that moment every gate of the row stops accepting contacts.
#pragma once

#include <vector>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "game/obstacles/player_trigger.h"

class BarrierObstacle;

class BarriersGroup : public ObstacleBase {
 public:
  const std::vector<sw::Ref<BarrierObstacle>>& GroupBarriers() const { return groupBarriers_; }

 protected:
  void Awake() override;

 private:
  void DisableGroup();

  std::vector<sw::Ref<BarrierObstacle>> groupBarriers_;
  std::vector<sw::ScopedConnection> connections_;
};
