/*
 * Splits the completed levels into four parallel columns for saving and joins them again on
 * loading. Index i in each column belongs to the same level, so the order of winning survives the
 * round trip.
 */
#include "game/progress/lvl_data.h"

LvlDataColumns LvlDataColumns::ToSaved(const std::vector<LvlData>& levels) {
  LvlDataColumns columns;
  columns.lvlIndex.reserve(levels.size());
  columns.breakedWalls.reserve(levels.size());
  columns.coinsRaw.reserve(levels.size());
  columns.score.reserve(levels.size());
  for (const LvlData& lvl : levels) {
    columns.lvlIndex.push_back(lvl.lvlIndex);
    columns.breakedWalls.push_back(lvl.breakedWalls);
    columns.coinsRaw.push_back(lvl.coinsRaw);
    columns.score.push_back(lvl.score);
  }
  return columns;
}

void LvlDataColumns::FromSaved(LvlDataColumns&& saved, std::vector<LvlData>& out) {
  const size_t n = saved.lvlIndex.size();
  // Equal lengths let the loop below index all four columns by n alone.
  if (saved.breakedWalls.size() != n || saved.coinsRaw.size() != n || saved.score.size() != n)
    throw sw::fields::FieldError("", "the level columns differ in length");
  std::vector<LvlData> levels;
  levels.reserve(n);
  for (size_t i = 0; i < n; ++i)
    levels.emplace_back(saved.lvlIndex[i], saved.breakedWalls[i], saved.coinsRaw[i], saved.score[i]);
  // Assigned last, so a throw above leaves the caller's list as it was.
  out = std::move(levels);
}
