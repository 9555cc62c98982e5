// The road manager: builds the current level's road in the game scene and
// keeps the last rolled selection of segments, so a replay after a loss runs
// on the same road while a new level (or a game reset) rolls a new one.
//
// Must come before the player manager in the manager list: the player is
// placed on the road's spawn segment.
#pragma once

#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/templates.h"
#include "engine/core/transform.h"
#include "game/core/manager_singleton_base.h"
#include "game/levelflow/i_game_events.h"
#include "game/road/road_generator_settings.h"

class Road;

class RoadManager : public ManagerSingletonBase<RoadManager>, public IGameEvents {
 public:
  static constexpr const char* CONTAINER_TAG = "World_Container";

  // ---- template fields ----
  sw::Template roadTemplate;   // the Road template of segment mode
  sw::Template endSegmentTmp;  // the EndSegment template closing roads whose row names none

  Road* CurrentRoad() const;
  sw::Transform* SceneWorldContainer() const { return sceneWorldContainer_.Get(); }
  /// The selection last rolled, end segment included.
  const std::vector<sw::Template>& LastSegments() const { return lastSegments_; }
  /// The tries lost at the current roll of the road (0 on a new roll).
  int LostTries() const { return lostTries_; }
  /// The settings cached at Initialize; the built-in defaults (segment mode,
  /// an empty table) when the asset could not be read.
  const RoadGeneratorSettings& GeneratorSettings() const;

  void Initialize() override;
  void LoadContent() override;
  void AttachEvents() override;

  // IGameEvents
  void LoadNextLvl() override;
  void RestartLvl() override;
  void StopLvlGame() override {}
  void StartLvlGame() override {}

  /// Replaces the current road: rolled anew when `rollSegments` (or when
  /// nothing was rolled yet), else built from LastSegments.
  void SpawnRoad(bool rollSegments);

  /// A random selection from `segments` within `capacity` road units: the
  /// shuffled pool walked in order, taking each template that still fits.
  static std::vector<sw::Template> RollSegments(int capacity, const std::vector<sw::Template>& segments);
  /// The walk of RollSegments over an already ordered pool.
  static std::vector<sw::Template> TakeSegmentsInOrder(int capacity, const std::vector<sw::Template>& ordered);

 protected:
  void DetachEvents() override;

 private:
  void SpawnFromSegments(bool rollSegments);
  void SpawnFinishedRoad();
  /// Puts a freshly spawned road under the world container, active.
  Road* AdoptRoad(sw::GameObject* roadObject, const std::string& templateName);
  int NextLvlNo() const;

  sw::Ref<Road> currentRoad_;
  sw::Ref<sw::Transform> sceneWorldContainer_;
  std::vector<sw::Template> lastSegments_;
  int lostTries_ = 0;
  const RoadGeneratorSettings* generatorSettings_ = nullptr;
  sw::ScopedConnection resetCompleted_;
  sw::ScopedConnection lvlFailed_;
};
