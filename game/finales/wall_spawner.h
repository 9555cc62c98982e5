// WallSpawner: the row of breakable walls of the wall finale. The row starts
// at startSpawnPoint and runs one wall width apart along the spawner's -x
// (world -x for a spawner placed unturned), each wall's value speedIncrease
// above the previous one's. Every broken wall adds one at the far end, so the
// row never runs out; the first wall that stops the ball ends the level with
// the number of walls broken.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/templates.h"
#include "engine/core/transform.h"

class DestroyableWall;

class WallSpawner : public sw::Component {
 public:
  // ---- template fields ----
  int startWallsBuffor = 10;
  int speedIncrease = 10;
  int startSpeed = 50;
  sw::Ref<sw::Transform> startSpawnPoint;
  std::vector<sw::Template> wallTemplates;

  const std::vector<sw::Ref<DestroyableWall>>& SpawnedWalls() const { return spawnedWalls_; }
  int TotalWallsCounter() const { return totalWallsCounter_; }
  int DestroyedWalls() const { return destroyedWalls_; }
  /// The value of the wall with index `index`.
  int WallValue(int index) const { return startSpeed + index * speedIncrease; }

  /// Spawns the first startWallsBuffor walls unless the row is already up.
  void SpawnStartWalls();
  /// A wall broke: the row grows by one at its far end.
  void OnDestroyWall(DestroyableWall* sender);
  /// The ball hit a wall it cannot break: the finale ends.
  void OnBallStop(DestroyableWall* sender);

 protected:
  void Start() override { SpawnStartWalls(); }

 private:
  void SpawnWall(int index);

  std::vector<sw::Ref<DestroyableWall>> spawnedWalls_;
  int totalWallsCounter_ = 0;
  int destroyedWalls_ = 0;
};
