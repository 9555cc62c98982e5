// Which manager serves which scene, and each scene's build index and label.
// Read from the settings asset "Settings/ManagersContentSetup".
#pragma once

#include <string>
#include <vector>

#include "engine/core/fields.h"
#include "game/core/scene_label.h"

struct ManagerElement {
  std::string managerType;  // the class name
  int sceneExist = NO_SET;  // SceneLabel flags
  std::string localizedKey;
};
SW_FIELDS(ManagerElement, managerType, sceneExist, localizedKey)

struct SceneInfo {
  int sceneIndex = 0;
  int label = NO_SET;
};
SW_FIELDS(SceneInfo, sceneIndex, label)

struct ManagersContentSetup {
  std::vector<ManagerElement> managersCollection;
  std::vector<SceneInfo> scenesInfoCollection;

  /// The cached asset. When it cannot be read or lacks a scene of the game (reported
  /// once, by the asset loader), the built-in setup below, so the game still finds
  /// its scenes. Never null.
  static const ManagersContentSetup* Instance();
  /// The setup the game ships with, built into the code.
  static const ManagersContentSetup& BuiltIn();
  /// "lists no scene for GAME" when the preloader or the game scene is missing; empty otherwise.
  std::string FindDamage() const;

  /// `sceneExist` of the class; NO_SET when unlisted.
  SceneLabel GetSceneLabelByManagerType(const std::string& managerType) const;
  /// `localizedKey` of the class; empty when unlisted.
  std::string GetLocalizedKeyByType(const std::string& type) const;
  /// Label of a build index; NO_SET and a yellow line when unlisted.
  SceneLabel GetSceneLabelBySceneIndex(int buildIndex) const;
  /// Build index of a label; -1 and an error line when unlisted.
  int GetSceneIndexByLabel(SceneLabel label) const;
};
SW_FIELDS(ManagersContentSetup, managersCollection, scenesInfoCollection)

struct BuildVersionSettings {
  bool isDebugBuild = false;
  std::string buildVersion;
  std::string lastBuildDate;
  int todayBuildsCounter = 0;

  static const BuildVersionSettings* Instance();
  /// The asset's flag. The shipped asset says false.
  bool IsDebugBuild() const { return isDebugBuild; }
  /// Whether this run spawns the debug-only managers: the asset says so, the code
  /// is a debug build (SWARMWAY_DEBUG), or the run is a test (SWARMWAY_TEST=1).
  static bool IsDebugRun();
  const std::string& BuildVersion() const { return buildVersion; }
  const std::string& LastBuildDate() const { return lastBuildDate; }
  int TodayBuildsCounter() const { return todayBuildsCounter; }
};
SW_FIELDS(BuildVersionSettings, isDebugBuild, buildVersion, lastBuildDate, todayBuildsCounter)
