// The record of one won level, kept in the wallet in order of winning, and
// the form a list of them takes in the save file.
#pragma once

#include <vector>

#include "engine/core/fields.h"

struct LvlData {
  int lvlIndex = 0;      // the level's index; the player manager records DEFAULT_INDEX (-1)
  int breakedWalls = 0;  // the count the level scored (walls broken, or crowd left at a boss)
  int coinsRaw = 0;      // the count times 50; stored, not paid out
  int score = 0;         // the count times 100; summed by GetTotalScore

  LvlData() = default;
  LvlData(int lvlIndex, int breakedWalls, int coinsRaw, int score)
      : lvlIndex(lvlIndex), breakedWalls(breakedWalls), coinsRaw(coinsRaw), score(score) {}
  bool operator==(const LvlData&) const = default;
};
SW_FIELDS(LvlData, lvlIndex, breakedWalls, coinsRaw, score)

/// The completed levels as the file keeps them: one list per field rather
/// than four field names per level, so a long career stays a small file.
/// Used as the converter of a `std::vector<LvlData>` field: `(completedLvls, LvlDataColumns)`.
struct LvlDataColumns {
  std::vector<int> lvlIndex;
  std::vector<int> breakedWalls;
  std::vector<int> coinsRaw;
  std::vector<int> score;

  static LvlDataColumns ToSaved(const std::vector<LvlData>& levels);
  /// Throws sw::fields::FieldError when the columns differ in length.
  static void FromSaved(LvlDataColumns&& saved, std::vector<LvlData>& out);
};
SW_FIELDS(LvlDataColumns, lvlIndex, breakedWalls, coinsRaw, score)
