// The cheat menu: a window over the game with one section per category.
// Spawned on each opening and destroyed on each closing, so sections and
// typed values start afresh every time.
#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/core/templates.h"
#include "game/cheats/tav_ui.h"

class CheatCategory;
class CheatCategoryPanelElement;

namespace sw {
class RectTransform;
}  // namespace sw

class CheatsMenuModel : public TAVUIModel {
 public:
  /// The manager's categories; null without a manager.
  const std::vector<CheatCategory>* GetAvaibleCheatsCategories() const;
};

class CheatsMenuView : public TAVUIView {
 public:
  sw::Template categoryPanelTemplate;   // a CheatCategoryPanelElement
  sw::Ref<sw::Transform> panelsParent;  // where panels are spawned
  /// Covers the window on the game's UI so presses on the menu stay off the game.
  sw::Ref<sw::RectTransform> pointerBlocker;

  const std::vector<sw::Ref<CheatCategoryPanelElement>>& SpawnedCheatsCategories() const { return spawned_; }
  bool IsInitialized() const { return initialized_; }

  void Initialize() override;
  void RefreshView();

 protected:
  void LateUpdate() override;

 private:
  void Draw();
  void CoverWindow(float x, float y, float width, float height);

  CheatsMenuModel* model_ = nullptr;
  std::vector<sw::Ref<CheatCategoryPanelElement>> spawned_;
  bool initialized_ = false;
};

class CheatsMenuController : public TAVUIController {
 public:
  CheatsMenuModel* CachedModel() const { return GetModel<CheatsMenuModel>(); }
  CheatsMenuView* CachedView() const { return GetView<CheatsMenuView>(); }
};
