/*
 * Keeps a row of walls with rising values ahead of the ball and counts how many have broken. Start
 * fills the row, and from then on the walls call back: a break adds one wall at the far end, and a
 * stop reports the count. The running total of walls spawned serves as the next index, which fixes
 * both the value and the place of a new wall.
 */
#include "game/finales/wall_spawner.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/math/quaternion.h"
#include "game/finales/destroyable_wall.h"
#include "game/levelflow/gameplay_events.h"
#include "game/services/haptics_manager.h"
#include "game/util/utils_collections.h"
#include "game/util/utils_scene.h"

void WallSpawner::SpawnStartWalls() {
  if (totalWallsCounter_ > 0) return;
  if (wallTemplates.empty()) {
    sw::Log::Error("WallSpawner '" + gameObject()->name() + "': no wall templates; the row stays empty");
    return;
  }
  for (int i = 0; i < startWallsBuffor; ++i) SpawnWall(i);
}

// A template that yields no DestroyableWall is logged and its object destroyed. The total then
// stays as it was, so that index is not used up.
void WallSpawner::SpawnWall(int index) {
  if (wallTemplates.empty()) return;
  const sw::Template& drawn = GetRandomElement(wallTemplates);
  sw::GameObject* copy = drawn.Spawn(transform());
  DestroyableWall* wall = copy ? copy->GetComponent<DestroyableWall>() : nullptr;
  if (!wall) {
    sw::Log::Error("WallSpawner: template '" + drawn.name + "' is no DestroyableWall");
    if (copy) sw::Destroy(copy);
    return;
  }
  ResetParent(copy->transform(), transform(), true);
  const sw::Transform* start = startSpawnPoint.Get() ? startSpawnPoint.Get() : transform();
  // The row runs along the spawner's -x: world -x when the spawner is not
  // turned, and still down the road when the road has turned before it.
  const sw::Vector3 along = transform()->rotation() * sw::Vector3(-1.0f, 0.0f, 0.0f);
  // The world position is written after the reparenting, so that step cannot shift it. With a size
  // of 3, index 4 lands 12 units past the start.
  copy->transform()->SetPosition(start->position() + along * (wall->Size().x * static_cast<float>(index)));
  wall->Init(WallValue(index), this);
  ++totalWallsCounter_;
  spawnedWalls_.emplace_back(wall);
}

void WallSpawner::OnDestroyWall(DestroyableWall* sender) {
  std::erase_if(spawnedWalls_, [sender](const sw::Ref<DestroyableWall>& ref) { return ref.Get() == sender; });
  // The total does not go down when walls break, so it is the index after the last wall. With ten
  // walls up, the first break adds index 10, whose value is 11 when start and increase are both 1.
  SpawnWall(totalWallsCounter_);
  if (GameplayEvents* events = GameplayEvents::Instance()) events->NotifyBallBreakWall();
  if (HapticsManager* haptics = HapticsManager::Instance()) haptics->TryVibrate(haptics->WallAmplitude());
  // Counted last, so a listener that reads DestroyedWalls() during the notification above still
  // sees the number without this wall.
  ++destroyedWalls_;
}

void WallSpawner::OnBallStop(DestroyableWall* sender) {
  (void)sender;
  // The wall that stopped the ball is not part of the count: ten broken and the eleventh holding
  // reports 10.
  if (GameplayEvents* events = GameplayEvents::Instance()) events->NotifyBallStopOnWall(destroyedWalls_);
}
