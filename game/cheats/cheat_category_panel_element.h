// One collapsible section of the menu: a category's name and its cheat rows.
// The rows start hidden except in "Other".
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/templates.h"

class CheatCategory;
class CheatElementController;

class CheatCategoryPanelElement : public sw::Component {
 public:
  std::string nameLabel;
  sw::Ref<sw::Transform> cheatsParent;  // holds the rows; active while they show
  sw::Template cheatRowTemplate;        // a CheatElementController

  const CheatCategory* CachedCategory() const { return cachedCategory_; }
  const std::vector<sw::Ref<CheatElementController>>& Rows() const { return rows_; }
  bool RowsShown() const;

  /// Shows `category` (not owned: it lives in the manager).
  void Initialize(const CheatCategory* category);
  /// The section header: shows hidden rows, hides shown ones.
  void ToggleSection();
  /// Draws the section into the open ImGui window.
  void Draw();

 private:
  void SetRowsShown(bool shown);

  const CheatCategory* cachedCategory_ = nullptr;
  std::vector<sw::Ref<CheatElementController>> rows_;
};
