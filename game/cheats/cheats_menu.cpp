/*
 * Draws the cheat window with ImGui and keeps the game's own UI covered beneath it. Initialize
 * fetches the model and spawns one panel per category; from then on each LateUpdate draws those
 * panels, then moves the blocker to wherever the window now is. The categories come from the
 * manager through the model, and closing the window goes back to the manager through HideGUI.
 */
#include "game/cheats/cheats_menu.h"

#include <imgui.h>

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/debug_gui.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/cheats/cheat_category.h"
#include "game/cheats/cheat_category_panel_element.h"
#include "game/cheats/tav_cheats_manager.h"

const std::vector<CheatCategory>* CheatsMenuModel::GetAvaibleCheatsCategories() const {
  TAVCheatsManager* manager = TAVCheatsManager::Instance();
  return manager ? &manager->CategoriesCollection() : nullptr;
}

void CheatsMenuView::Initialize() {
  model_ = GetModel<CheatsMenuModel>();
  // Needs model_ set first: without a model RefreshView spawns no panels.
  RefreshView();
  initialized_ = true;
}

void CheatsMenuView::RefreshView() {
  // The references are checked because a panel may have been destroyed elsewhere; the list is
  // emptied before the early return below, so losing the manager leaves an empty menu rather than
  // old panels.
  for (auto& panel : spawned_)
    if (CheatCategoryPanelElement* p = panel.Get()) sw::Destroy(p->gameObject());
  spawned_.clear();
  const std::vector<CheatCategory>* categories = model_ ? model_->GetAvaibleCheatsCategories() : nullptr;
  if (!categories) return;
  for (const CheatCategory& category : *categories) {
    sw::GameObject* copy = categoryPanelTemplate.Spawn(panelsParent.Get());
    auto* panel = copy ? copy->GetComponent<CheatCategoryPanelElement>() : nullptr;
    if (!panel) continue;
    copy->transform()->SetLocalScale(sw::Vector3::one());
    copy->SetActive(true);
    panel->Initialize(&category);
    spawned_.push_back(panel);
  }
}

void CheatsMenuView::LateUpdate() {
  if (!initialized_ || !sw::DebugGui::BeginFrame()) return;
  Draw();
}

void CheatsMenuView::Draw() {
  const float w = static_cast<float>(sw::Screen::width()), h = static_cast<float>(sw::Screen::height());
  // Three percent of the width but at least 8 pixels: a 1000-pixel screen gives 30, and a
  // 200-pixel one gives 8 rather than 6.
  const float margin = std::max(8.0f, w * 0.03f);
  // Position and size apply only when the window appears, so the player can move and resize it
  // afterwards.
  ImGui::SetNextWindowPos(ImVec2(margin, margin), ImGuiCond_Appearing);
  ImGui::SetNextWindowSize(ImVec2(std::min(w - 2 * margin, 720.0f), h * 0.6f), ImGuiCond_Appearing);
  bool open = true;
  if (ImGui::Begin("Cheats", &open, ImGuiWindowFlags_NoCollapse)) {
    if (spawned_.empty()) ImGui::TextDisabled("No cheats to show");
    for (auto& panel : spawned_)
      if (CheatCategoryPanelElement* p = panel.Get()) p->Draw();
  }
  // Read before End, while this window is still the current one.
  const ImVec2 pos = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
  ImGui::End();
  CoverWindow(pos.x, pos.y, size.x, size.y);
  // Handled last, once the ImGui window is ended and the blocker placed, because hiding the menu
  // destroys this view's object.
  if (!open)
    if (TAVCheatsManager* manager = TAVCheatsManager::Instance()) manager->HideGUI();
}

void CheatsMenuView::CoverWindow(float x, float y, float width, float height) {
  sw::RectTransform* blocker = pointerBlocker.Get();
  if (!blocker) return;
  // Screen pixels (origin top left) into the blocker canvas's units.
  sw::Canvas* canvas = blocker->gameObject()->GetComponentInParent<sw::Canvas>();
  const float scale = canvas ? std::max(canvas->scaleFactor(), 1e-4f) : 1.0f;
  const float screenH = static_cast<float>(sw::Screen::height());
  // ImGui measures y down from the top, the canvas up from the bottom, so the window's lower edge
  // becomes the blocker's y. With scale 2 and height 1000, a 700 by 600 window at (30, 30) gives
  // size 350 by 300 at (15, 185).
  blocker->Place({0.0f, 0.0f}, {width / scale, height / scale}, {x / scale, (screenH - y - height) / scale},
                 {0.0f, 0.0f});
}
