/*
 * Turns a cheat's parameter list into input fields and runs the cheat with what they hold.
 * DrawCheatElement() does the building once, choosing a field template by parameter type, and
 * Draw() then shows the result each frame. The Run button leads to UseCheat(), which gathers the
 * values and hands them to the cheats manager. A parameter type without a template leaves the row
 * visible but without its button.
 */
#include "game/cheats/cheat_element_controller.h"

#include <imgui.h>

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "game/cheats/cheat_registry.h"
#include "game/cheats/parameter_input_field.h"
#include "game/cheats/tav_cheats_manager.h"

void CheatElementController::DrawCheatElement(const CheatInfo* cheat) {
  cachedCheat_ = cheat;
  cheatNameLabel = cheat ? cheat->CheatName() : std::string();
  DrawParameters();
}

void CheatElementController::DrawParameters() {
  const CheatMethodInfo* method = cachedCheat_ ? cachedCheat_->CachedInfo() : nullptr;
  unsupported_.clear();
  if (!method || method->parameters.empty()) {
    noParametersLabelShown = true;
    return;
  }
  noParametersLabelShown = false;
  for (auto& field : spawnedParametersFields_)
    if (ParameterInputField* f = field.Get()) sw::Destroy(f->gameObject());
  spawnedParametersFields_.clear();
  for (const CheatParameterInfo& parameter : method->parameters) {
    const InputFieldTemplate* found = nullptr;
    // A parameter may carry no field type at all; it then skips the search and is reported like a
    // type without a template.
    if (parameter.type)
      for (const InputFieldTemplate& t : inputFieldsCollection)
        if (t.fieldType == *parameter.type) {
          found = &t;
          break;
        }
    if (!found) {
      sw::Log::Error(UnsupportedFieldTypeLine(parameter.typeName));
      // Only the first such type is kept for the row's message, though each one is logged. With
      // parameters of types A and B both unsupported, the row names A.
      if (unsupported_.empty()) unsupported_ = parameter.typeName;
      continue;
    }
    sw::GameObject* copy = found->field.Spawn(parametersParent.Get());
    auto* field = copy ? copy->GetComponent<ParameterInputField>() : nullptr;
    if (!field) continue;
    copy->transform()->SetLocalScale(sw::Vector3::one());
    copy->SetActive(true);
    field->SetLabel(parameter.name);
    spawnedParametersFields_.push_back(field);
  }
}

void CheatElementController::UseCheat() {
  TAVCheatsManager* manager = TAVCheatsManager::Instance();
  if (!manager) return;
  std::vector<CheatValue> values;
  // Fields were spawned in parameter order, so the values are collected in that order too.
  for (auto& field : spawnedParametersFields_)
    if (ParameterInputField* f = field.Get()) values.push_back(f->GetValue());
  manager->UseCheat(cachedCheat_, values);
}

void CheatElementController::Draw() {
  // Every row has a button labelled Run, and ImGui tells widgets apart by label, so the row's
  // address keeps their IDs distinct.
  ImGui::PushID(this);
  ImGui::TextUnformatted(cheatNameLabel.c_str());
  if (noParametersLabelShown) {
    ImGui::SameLine();
    ImGui::TextDisabled("(%s)", noParametersLabel.c_str());
  }
  if (!unsupported_.empty()) {
    // Such a value cannot be typed, so the cheat cannot run from here.
    ImGui::TextColored(ImVec4(1.0f, 0.45f, 0.35f, 1.0f), "takes a %s: not supported", unsupported_.c_str());
  } else {
    const float width = ImGui::CalcTextSize("Run").x + ImGui::GetStyle().FramePadding.x * 2.0f;
    // Aligns the button to the right edge: with content ending at 300 and a width of 32 it starts
    // at 268. In a window narrower than the button, the max keeps it from starting left of the
    // cursor.
    ImGui::SameLine(std::max(ImGui::GetCursorPosX(), ImGui::GetWindowContentRegionMax().x - width));
    if (ImGui::Button("Run")) UseCheat();
  }
  for (auto& field : spawnedParametersFields_)
    if (ParameterInputField* f = field.Get()) f->Draw();
  ImGui::Separator();
  ImGui::PopID();
}
