// The record of one won level, kept in the wallet in order of winning.
#pragma once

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
