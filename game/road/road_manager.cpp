/*
 * Replaces the scene's road whenever a level is loaded, replayed or reset; each of these goes
 * through SpawnRoad. In segment mode a rolled selection is stored in lastSegments_ and spawned
 * from there, so a replay reuses it and only a new roll overwrites it. lostTries_ follows the same
 * life: failed levels raise it, a new roll clears it, and the end segment receives it with each
 * build. LoadContent has to find the world container before the first road is spawned under it.
 */
#include "game/road/road_manager.h"

#include "game/road/end_segment.h"

#include <map>

#include "engine/core/clock.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "game/core/save_load_manager.h"
#include "game/levelflow/game_play_manager.h"
#include "game/progress/wallet_owner.h"
#include "game/road/end_segment.h"
#include "game/road/road.h"
#include "game/road/road_segment.h"
#include "game/util/utils_collections.h"
#include "game/util/utils_format.h"

namespace {
const sw::Color kWarningYellow(1, 0.92156863f, 0.015686275f, 1);
}

Road* RoadManager::CurrentRoad() const { return currentRoad_.Get(); }

// The fallback is static because callers get a reference, which has to outlive this call.
const RoadGeneratorSettings& RoadManager::GeneratorSettings() const {
  static const RoadGeneratorSettings defaults;
  return generatorSettings_ ? *generatorSettings_ : defaults;
}

void RoadManager::Initialize() {
  ManagerSingletonBase::Initialize();
  generatorSettings_ = RoadGeneratorSettings::Instance();
  if (!generatorSettings_)
    sw::Log::Warning(
        SetColor("[ROAD] No road generator settings; roads are the spawn and end segments only", kWarningYellow));
}

void RoadManager::LoadContent() {
  ManagerSingletonBase::LoadContent();
  sw::GameObject* container = sw::GameObject::FindWithTag(CONTAINER_TAG);
  sceneWorldContainer_ = container ? container->transform() : nullptr;
  if (!container)
    sw::Log::Warning(
        SetColor(std::string("[ROAD] No object tagged ") + CONTAINER_TAG + "; the road is placed at the scene root",
                 kWarningYellow));
  SpawnRoad(true);
}

void RoadManager::AttachEvents() {
  ManagerSingletonBase::AttachEvents();
  if (SaveLoadManager* saves = SaveLoadManager::Instance())
    resetCompleted_ = saves->OnResetCompleted.Subscribe([this] { SpawnRoad(true); });
  // A lost try makes the boss of the same road weaker when it is built again.
  if (GamePlayManager* flow = GamePlayManager::Instance())
    lvlFailed_ = flow->OnLvlFailed.Subscribe([this] { ++lostTries_; });
}

void RoadManager::DetachEvents() {
  ManagerSingletonBase::DetachEvents();
  // The connection is harmless once the save manager is gone; drop it all the same.
  resetCompleted_.Disconnect();
  lvlFailed_.Disconnect();
}

void RoadManager::LoadNextLvl() {
  const double started = sw::Clock::MonotonicSeconds();
  SpawnRoad(true);
  const auto elapsedMs = static_cast<long long>((sw::Clock::MonotonicSeconds() - started) * 1000.0);
  sw::Log::Info("Trasa wygenerowana: " + std::to_string(elapsedMs) + "ms");
}

void RoadManager::RestartLvl() { SpawnRoad(false); }

void RoadManager::SpawnRoad(bool rollSegments) {
  if (Road* old = currentRoad_.Get()) {
    // Out of the scene at once, gone at the end of the frame.
    old->gameObject()->SetActive(false);
    sw::Destroy(old->gameObject());
  }
  // Cleared before building, so a failed spawn leaves no current road rather than the old one,
  // which exists until the end of the frame.
  currentRoad_ = nullptr;
  // Has to come before the build, which hands the count to the end segment.
  if (rollSegments) lostTries_ = 0;
  if (GeneratorSettings().IsUsingSegments())
    SpawnFromSegments(rollSegments);
  else
    SpawnFinishedRoad();
}

void RoadManager::SpawnFromSegments(bool rollSegments) {
  Road* road = AdoptRoad(roadTemplate.Spawn(SceneWorldContainer()), roadTemplate.name);
  if (!road) return;
  currentRoad_ = road;
  // The table counts completed levels, one less than the number of the level to play. The pool is
  // needed on a replay too, for PrepareForLevel below.
  const RoadLvlPool pool = GeneratorSettings().GetDataForLvl(NextLvlNo() - 1);
  if (rollSegments || lastSegments_.empty()) {
    // The finale is appended after the roll, so its length never counts against the budget.
    std::vector<sw::Template> selection = RollSegments(pool.maxLength, pool.segments);
    // The level's row may name its own finale; the manager's closes the rest.
    selection.push_back(pool.endSegment.IsSet() ? pool.endSegment : endSegmentTmp);
    lastSegments_ = std::move(selection);
  }
  road->SpawnSegments(lastSegments_);
  road->Init();
  // Runs last because it is given the whole road, with the segments spawned and Init done.
  if (EndSegment* end = road->GetEndSegment()) end->PrepareForLevel(*road, pool, lostTries_);
}

void RoadManager::SpawnFinishedRoad() {
  // Takes the level number itself, not the completed count that GetDataForLvl works with.
  sw::Template roadForLvl = GeneratorSettings().GetRoadForLvl(NextLvlNo());
  if (!roadForLvl.IsSet()) {
    sw::Log::Error("[ROAD] No finished road for level " + std::to_string(NextLvlNo()) +
                   "; finished-road mode needs at least one road template");
    return;
  }
  Road* road = AdoptRoad(roadForLvl.Spawn(SceneWorldContainer()), roadForLvl.name);
  if (!road) return;
  currentRoad_ = road;
  road->Init();
}

Road* RoadManager::AdoptRoad(sw::GameObject* roadObject, const std::string& templateName) {
  if (!roadObject) {
    sw::Log::Error("[ROAD] Road template '" + templateName + "' could not be spawned");
    return nullptr;
  }
  Road* road = roadObject->GetComponent<Road>();
  if (!road) {
    sw::Log::Error("[ROAD] Template '" + templateName + "' has no Road component");
    // Without a Road nothing would keep track of this object, so it is not left in the scene.
    sw::Destroy(roadObject);
    return nullptr;
  }
  roadObject->SetActive(true);
  return road;
}

int RoadManager::NextLvlNo() const {
  if (IWalletOwner* owner = IWalletOwner::Find()) return owner->Wallet().NextLvlNo();
  sw::Log::Warning(SetColor("[ROAD] No player manager; the road is built for level 1", kWarningYellow));
  return 1;
}

std::vector<sw::Template> RoadManager::RollSegments(int capacity, const std::vector<sw::Template>& segments) {
  return TakeSegmentsInOrder(capacity, Shuffle(segments));
}

// Greedy walk: a segment that does not fit is skipped and later, shorter ones still get their
// chance. With capacity 5 and costs 3, 4, 2, 1 it takes 3, skips 4, takes 2 and skips 1.
std::vector<sw::Template> RoadManager::TakeSegmentsInOrder(int capacity, const std::vector<sw::Template>& ordered) {
  std::map<std::string, int> unitsByName;  // a template listed twice is read once
  std::vector<sw::Template> result;
  int sum = 0;
  for (const sw::Template& segment : ordered) {
    // Reaching the capacity exactly does not stop the walk, since a segment of 0 units still fits.
    // A negative capacity stops it at once with an empty result.
    if (sum > capacity) break;
    auto [it, isNew] = unitsByName.try_emplace(segment.name, 0);
    if (isNew) it->second = RoadSegment::RoadUnitsOf(segment);
    if (sum + it->second <= capacity) {
      result.push_back(segment);
      sum += it->second;
    }
  }
  return result;
}
