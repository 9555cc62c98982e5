/*
 * Answers which manager belongs to which scene by scanning two short lists, and tells whether a
 * run counts as a debug one. Lookups go through Instance(), which prefers the loaded asset and
 * falls back to the built-in setup. FindDamage() sets the least a setup must have, and the
 * built-in one is held to it too. Unlisted entries give a fallback value instead of failing.
 */
#include "game/core/managers_content_setup.h"

#include <cstdlib>
#include <cstring>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/math/color.h"
#include "game/core/built_in_setup.h"
#include "game/util/utils_format.h"

// Joins the names of all the flags set in the label, so MAIN_MENU | GAME reads "MAIN_MENU, GAME".
// A label with none of the known flags comes out as its number.
std::string SceneLabelName(int label) {
  static const std::pair<int, const char*> names[] = {{NO_SET, "NO_SET"},
                                                      {MAIN_MENU, "MAIN_MENU"},
                                                      {GAME, "GAME"},
                                                      {SCENARIO_EDITOR, "SCENARIO_EDITOR"},
                                                      {PRELOADER_SCENE, "PRELOADER_SCENE"}};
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
  // The asset is asked for on every call, so the fallback is not stored as the answer.
  if (const auto* loaded = sw::Resources::Load<ManagersContentSetup>("Settings/ManagersContentSetup")) return loaded;
  return &BuiltIn();
}

const ManagersContentSetup& ManagersContentSetup::BuiltIn() {
  // Runs once, on first use; later calls share the result.
  static const ManagersContentSetup setup = [] {
    ManagersContentSetup s;
    try {
      sw::fields::Read(nlohmann::json::parse(kBuiltInManagersContentSetup), s);
      // A setup that parses but lacks a needed scene falls through to the scenes-only one below,
      // just as one that throws does.
      if (s.FindDamage().empty()) return s;
    } catch (const std::exception& e) {
      sw::Log::Error(std::string("The built-in manager setup does not read: ") + sw::fields::PlainMessage(e));
    }
    // The two scenes alone, every manager unlisted (so on every scene): the game still starts.
    ManagersContentSetup scenesOnly;
    scenesOnly.scenesInfoCollection = {{0, PRELOADER_SCENE}, {1, GAME}};
    return scenesOnly;
  }();
  return setup;
}

SceneLabel ManagersContentSetup::GetSceneLabelByManagerType(const std::string& managerType) const {
  // The first match wins, so a second row for the same class has no effect.
  for (const ManagerElement& e : managersCollection)
    if (e.managerType == managerType) return static_cast<SceneLabel>(e.sceneExist);
  // ManagerSingletonBase::HasContentOnScene takes this flag as "on every scene", so leaving a
  // manager out of the list does not switch it off.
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
  // Labels are compared whole, not flag by flag: a combination such as MAIN_MENU | GAME finds a
  // scene only if a row holds exactly that value.
  for (const SceneInfo& s : scenesInfoCollection)
    if (s.label == label) return s.sceneIndex;
  sw::Log::Error("Cant find scene of label: [" + SceneLabelName(label) + "] !");
  // Not a valid index; callers must check for it before loading a scene.
  return -1;
}

std::string ManagersContentSetup::FindDamage() const {
  // The game's two scenes: without either it could not start or never leave the preloader.
  for (SceneLabel wanted : {PRELOADER_SCENE, GAME}) {
    bool listed = false;
    for (const SceneInfo& s : scenesInfoCollection) listed |= s.label == wanted;
    if (!listed) return "lists no scene for " + SceneLabelName(wanted);
  }
  return {};
}

const BuildVersionSettings* BuildVersionSettings::Instance() {
  return sw::Resources::Load<BuildVersionSettings>("Settings/BuildVersionSettings");
}

bool BuildVersionSettings::IsDebugRun() {
#ifdef SWARMWAY_DEBUG
  constexpr bool kDebugCode = true;
#else
  constexpr bool kDebugCode = false;
#endif
  const char* test = std::getenv("SWARMWAY_TEST");
  // Only the exact text "1" counts; an unset variable, "0" or "true" does not.
  const bool testRun = test && std::strcmp(test, "1") == 0;
  const BuildVersionSettings* build = Instance();
  // Any one of the three is enough, and a missing asset counts as not debug.
  return kDebugCode || testRun || (build && build->IsDebugBuild());
}
