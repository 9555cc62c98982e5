// BarriersGroup: a row of gates of which the crowd takes one. When the first
// member touches one of them, the gate across from where the player steers
// the crowd acts (PlayerBall::AimPoint: a crowd wider than a gate reaches
// several at once, and one as wide as the road cannot move across it; it
// takes the one it was steered into); at that moment every gate of the row
// stops accepting contacts.
#pragma once

#include <vector>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/math/vector.h"
#include "game/obstacles/player_trigger.h"

class BarrierObstacle;

class BarriersGroup : public ObstacleBase {
 public:
  const std::vector<sw::Ref<BarrierObstacle>>& GroupBarriers() const { return groupBarriers_; }
  /// The gate of the row nearest across the road to `crowdCentre` (world:
  /// where the crowd is steered);
  /// `touched` when the centre runs within a quarter metre of the line
  /// between it and the nearest, or the row has no other.
  BarrierObstacle* GateFacing(sw::Vector3 crowdCentre, BarrierObstacle* touched) const;

 protected:
  void Awake() override;

 private:
  void DisableGroup();

  std::vector<sw::Ref<BarrierObstacle>> groupBarriers_;
  std::vector<sw::ScopedConnection> connections_;
};
