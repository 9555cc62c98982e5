#include "game/core/managers_content_setup.h"

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/math/color.h"
#include "game/util/utils_format.h"

std::string SceneLabelName(int label) {
  static const std::pair<int, const char*> names[] = {
      {NO_SET, "NO_SET"}, {MAIN_MENU, "MAIN_MENU"}, {GAME, "GAME"},
      {SCENARIO_EDITOR, "SCENARIO_EDITOR"}, {PRELOADER_SCENE, "PRELOADER_SCENE"}};
  std::string out;
  for (auto& [bit, name] : names) {
    if (label & bit) {
      if (!out.empty()) out += ", ";
      out += name;
    }
  }
  return out.empty() ? std::to_string(label) : out;
}

const ManagersContentSetup* ManagersContentSetup::Instance() {
  return sw::Resources::Load<ManagersContentSetup>("Settings/ManagersContentSetup");
}

SceneLabel ManagersContentSetup::GetSceneLabelByManagerType(const std::string& managerType) const {
  for (const ManagerElement& e : managersCollection)
    if (e.managerType == managerType) return static_cast<SceneLabel>(e.sceneExist);
  return NO_SET;
}

std::string ManagersContentSetup::GetLocalizedKeyByType(const std::string& type) const {
  for (const ManagerElement& e : managersCollection)
    if (e.managerType == type) return e.localizedKey;
  return "";
}

SceneLabel ManagersContentSetup::GetSceneLabelBySceneIndex(int buildIndex) const {
  for (const SceneInfo& s : scenesInfoCollection)
    if (s.sceneIndex == buildIndex) return static_cast<SceneLabel>(s.label);
  sw::Log::Info(SetColor("Cant find scene of build index: [" + std::to_string(buildIndex) + "] !",
                         sw::Color(1.0f, 0.92156863f, 0.015686275f, 1.0f)));
  return NO_SET;
}

int ManagersContentSetup::GetSceneIndexByLabel(SceneLabel label) const {
  for (const SceneInfo& s : scenesInfoCollection)
    if (s.label == label) return s.sceneIndex;
  sw::Log::Error("Cant find scene of label: [" + SceneLabelName(label) + "] !");
  return -1;
}

const BuildVersionSettings* BuildVersionSettings::Instance() {
  return sw::Resources::Load<BuildVersionSettings>("Settings/BuildVersionSettings");
}
