// Which manager serves which scene, and each scene's build index and label.
// Read from the settings asset "Settings/ManagersContentSetup".
#pragma once

#include <string>
#include <vector>

#include "engine/core/fields.h"
#include "game/core/scene_label.h"

struct ManagerElement {
  std::string managerType;      // the class name
  int sceneExist = NO_SET;      // SceneLabel flags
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

  /// The cached asset; reloads while it is missing. Null when it cannot be read.
  static const ManagersContentSetup* Instance();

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
  bool IsDebugBuild() const { return isDebugBuild; }
  const std::string& BuildVersion() const { return buildVersion; }
  const std::string& LastBuildDate() const { return lastBuildDate; }
  int TodayBuildsCounter() const { return todayBuildsCounter; }
};
SW_FIELDS(BuildVersionSettings, isDebugBuild, buildVersion, lastBuildDate, todayBuildsCounter)
