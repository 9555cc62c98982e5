// A named group of cheats: one collapsible section of the menu.
#pragma once

#include <string>
#include <vector>

#include "game/cheats/cheat_info.h"

class CheatCategory {
 public:
  CheatCategory() = default;
  explicit CheatCategory(std::string name) : categoryName_(std::move(name)) {}

  const std::string& CategoryName() const { return categoryName_; }
  const std::vector<CheatInfo>& CheatsCollection() const { return cheatsCollection_; }
  void SetCategoryName(std::string name) { categoryName_ = std::move(name); }
  void AddCheat(CheatInfo cheat) { cheatsCollection_.push_back(std::move(cheat)); }
  /// Whether `name` is exactly this category's name.
  bool Equals(const std::string& name) const { return name == categoryName_; }

 private:
  std::string categoryName_;
  std::vector<CheatInfo> cheatsCollection_;
};
