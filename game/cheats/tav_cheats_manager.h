// The cheat console: finds the registered cheats once, opens and closes the
// menu with the trigger key or a double tap anywhere (two presses less than
// DoubleClickDelay apart), and runs a cheat with the values given.
// One per run: a second one destroys itself as it is created.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/input.h"
#include "engine/core/object.h"
#include "engine/core/templates.h"
#include "game/cheats/cheat_category.h"
#include "game/cheats/cheats_menu.h"

class TAVCheatsManager : public sw::Component {
 public:
  static constexpr const char* kObjectName = "TAVCheatManager";
  static constexpr const char* kMenuTemplateName = "GUI/TAVCheatsGUI";

  sw::Template menuTemplate;      // a CheatsMenuController
  float DoubleClickDelay = 0.2f;  // seconds between the two presses of a double tap

  /// The manager in the scene (found on first use and kept), or null.
  static TAVCheatsManager* Instance();
  /// The start-up hook: unless a manager exists or the settings turn it off,
  /// makes one on an object of its own, kept across scenes.
  static void AutoInitialize();

  const std::vector<CheatCategory>& CategoriesCollection() const { return categoriesCollection_; }
  CheatsMenuController* CurrentCheatGUI() const { return currentCheatGUI_.Get(); }
  sw::Key TriggerKey() const { return triggerKey_; }
  bool OneClick() const { return oneClick_; }
  float TimerForDoubleClick() const { return timerForDoubleClick_; }

  void ToggleCheatMenuGUI();
  void ShowGUI();
  void HideGUI();
  /// Runs `cheat` (null: an error line) with one value per parameter.
  void UseCheat(const CheatInfo* cheat, const std::vector<CheatValue>& parameters);

 protected:
  void Awake() override;
  void Update() override;

 private:
  std::vector<CheatCategory> categoriesCollection_;
  sw::Ref<CheatsMenuController> currentCheatGUI_;
  sw::Key triggerKey_ = sw::Key::F1;
  bool oneClick_ = false;
  float timerForDoubleClick_ = 0.0f;
};
