/*
 * Spawns one row per cheat of a category and draws them under an ImGui header. Whether the section
 * is open is stored only in the active flag of the rows' parent object: Draw() passes it to ImGui
 * and sends a click back through ToggleSection().
 */
#include "game/cheats/cheat_category_panel_element.h"

#include <imgui.h>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/cheats/cheat_category.h"
#include "game/cheats/cheat_element_controller.h"
#include "game/cheats/tav_cheats_settings.h"

void CheatCategoryPanelElement::Initialize(const CheatCategory* category) {
  cachedCategory_ = category;
  nameLabel = category ? category->CategoryName() : std::string();
  rows_.clear();
  if (category)
    for (const CheatInfo& cheat : category->CheatsCollection()) {
      sw::GameObject* copy = cheatRowTemplate.Spawn(cheatsParent.Get());
      auto* row = copy ? copy->GetComponent<CheatElementController>() : nullptr;
      if (!row) continue;
      copy->transform()->SetLocalScale(sw::Vector3::one());
      copy->SetActive(true);
      // The row keeps this pointer into the category's vector, so adding cheats to the category
      // afterwards could leave it dangling.
      row->DrawCheatElement(&cheat);
      rows_.push_back(row);
    }
  SetRowsShown(false);
  if (category && category->Equals(TAVCheatsSettings::DEFAULT_CATEGORY_NAME)) SetRowsShown(true);
}

bool CheatCategoryPanelElement::RowsShown() const {
  sw::Transform* parent = cheatsParent.Get();
  return parent && parent->gameObject()->activeSelf();
}

void CheatCategoryPanelElement::SetRowsShown(bool shown) {
  if (sw::Transform* parent = cheatsParent.Get()) parent->gameObject()->SetActive(shown);
}

void CheatCategoryPanelElement::ToggleSection() { SetRowsShown(!RowsShown()); }

void CheatCategoryPanelElement::Draw() {
  ImGui::PushID(this);
  const bool shown = RowsShown();
  // Forced every frame so the parent's flag overrides ImGui's remembered state; a different result
  // from the header then means it was just clicked.
  ImGui::SetNextItemOpen(shown, ImGuiCond_Always);
  const bool open = ImGui::CollapsingHeader(nameLabel.c_str());
  if (open != shown) ToggleSection();
  // Asked again instead of reusing the earlier value, so a click takes effect in the same frame.
  if (RowsShown())
    for (auto& row : rows_)
      if (CheatElementController* r = row.Get()) r->Draw();
  ImGui::PopID();
}
