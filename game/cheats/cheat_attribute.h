// The mark that makes a public static method of a cheat container a cheat.
// Both texts may stay empty: the category is then "Other" and the name the
// method's own, spaced ("AddCoinsCheat" shows as "Add Coins Cheat").
#pragma once

#include <string>
#include <utility>

struct CheatAttribute {
  std::string CheatName;      // = "" (the spaced method name)
  std::string CheatCategory;  // = "" ("Other")

  CheatAttribute() = default;
  explicit CheatAttribute(std::string category) : CheatCategory(std::move(category)) {}
  CheatAttribute(std::string category, std::string name)
      : CheatName(std::move(name)), CheatCategory(std::move(category)) {}
};
