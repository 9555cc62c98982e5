// One row of the menu: a cheat's name, an input field per parameter and the
// button that runs it.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/templates.h"
#include "game/cheats/cheat_info.h"

class ParameterInputField;

class CheatElementController : public sw::Component {
 public:
  struct InputFieldTemplate {
    InputFieldType fieldType = InputFieldType::INT;
    sw::Template field;  // an object with the ParameterInputField of that type
  };

  std::string cheatNameLabel;
  std::string noParametersLabel = "no parameters";
  bool noParametersLabelShown = false;
  sw::Ref<sw::Transform> parametersParent;
  std::vector<InputFieldTemplate> inputFieldsCollection;  // one per supported type

  const CheatInfo* CachedCheat() const { return cachedCheat_; }
  const std::vector<sw::Ref<ParameterInputField>>& SpawnedParametersFields() const { return spawnedParametersFields_; }

  /// Shows `cheat` (not owned: it lives in the manager's categories).
  void DrawCheatElement(const CheatInfo* cheat);
  /// The row's button: runs the cheat with the fields' values.
  void UseCheat();
  /// Draws the row into the open ImGui window.
  void Draw();

 private:
  void DrawParameters();

  const CheatInfo* cachedCheat_ = nullptr;
  std::vector<sw::Ref<ParameterInputField>> spawnedParametersFields_;
  std::string unsupported_;  // the type no field takes, when there is one
};
