/*
 * Shows a window of leaderboard rows around the player. Init drops the old rows, takes the new
 * window from BuildRecords, spawns a row for each entry and has FitRows size them. LateUpdate
 * repeats FitRows, which resizes only when the parent's height differs from fittedFor_, so the
 * rows follow a panel whose height changes later.
 */
#include "game/rewards/leaderboard_displayer.h"

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "game/rewards/game_leaderboard_manager.h"
#include "game/util/utils_format.h"
#include "game/util/utils_scene.h"

namespace {

constexpr const char* kPlayerName = "YOU";

}  // namespace

std::vector<LeaderboardRow::LeaderboardRecordData> LeaderboardDisplayer::BuildRecords(int playerScore) const {
  using Data = LeaderboardRow::LeaderboardRecordData;
  std::vector<Data> result;
  const GameLeaderboardManager* manager = CachedManager.Get();
  // Before the first Init nothing is cached, so the singleton is asked directly.
  if (!manager) manager = GameLeaderboardManager::Instance();
  if (!manager) return result;

  const int i = manager->GetPositionForScore(playerScore) - 1;  // the player's index
  std::vector<Data> above, below;
  // A position off the board yields no record, so a list simply comes out short near either end.
  auto tryAppend = [&](std::vector<Data>& list, int position) {
    if (const ScoreRecord* record = manager->GetRecordAtPosition(position))
      list.emplace_back(position, record->score, record->userName);
  };
  // Both lists grow outwards from the player and skip position i + 1, which is the player's own.
  // At position 2 on a long board, with 5 wanted on each side, i is 1: above gets 1, below gets 3
  // to 7, and the refill adds 8 to 11, which keeps 11 rows.
  for (int k = 1; k <= recordsDisplayAbove; ++k) {
    tryAppend(above, i - k + 1);
    tryAppend(below, i + k + 1);
  }
  // Near the top: fewer rows above, so more below.
  for (int n = recordsDisplayAbove - static_cast<int>(above.size()); n > 0 && !below.empty(); --n)
    tryAppend(below, below.back().No + 1);
  // Near the bottom: fewer rows below, so more above.
  for (int n = recordsDisplayBelow - static_cast<int>(below.size()); n > 0 && !above.empty(); --n)
    tryAppend(above, above.back().No - 1);

  // Turned round only now, because the refill needs back() to be the row farthest from the player.
  std::reverse(above.begin(), above.end());
  result = std::move(above);
  result.emplace_back(i + 1, playerScore, kPlayerName, true);
  result.insert(result.end(), below.begin(), below.end());
  return result;
}

void LeaderboardDisplayer::Init(int playerScore) {
  ClearDestroy(SpawnedRows);
  SpawnedPlayerRow = nullptr;
  CachedManager = GameLeaderboardManager::Instance();
  if (!CachedManager) {
    sw::Log::Error(SetColor("[LEADERBOARD] No GameLeaderboardManager; the board stays empty", sw::Color::red()));
    return;
  }
  if (!CachedManager->Data()) {
    sw::Log::Error(
        SetColor("[LEADERBOARD] The leaderboard database did not load; the board stays empty", sw::Color::red()));
    return;
  }
  sw::RectTransform* parent = rowsParent.Get();
  if (!parent) {
    sw::Log::Error(SetColor("[LEADERBOARD] The board has no rowsParent; no rows shown", sw::Color::red()));
    return;
  }
  for (const LeaderboardRow::LeaderboardRecordData& record : BuildRecords(playerScore)) {
    const sw::Template& source = record.IsPlayer ? playerRowTemplate : rowTemplate;
    sw::GameObject* go = source.Spawn(parent->transform());
    LeaderboardRow* row = go ? go->GetComponent<LeaderboardRow>() : nullptr;
    if (!row) {
      // Left alive, it would stay under the parent with no entry in SpawnedRows to track it.
      if (go) sw::Destroy(go);
      sw::Log::Error(
          SetColor("[LEADERBOARD] Row template '" + source.name + "' has no LeaderboardRow", sw::Color::red()));
      continue;
    }
    ResetParent(go->transform(), parent->transform(), true);
    row->SetInfo(record);
    if (record.IsPlayer) SpawnedPlayerRow = row;
    SpawnedRows.emplace_back(row);
  }
  // Forgets the last height: fresh rows need sizing even when the panel's height is unchanged, and
  // FitRows would otherwise return early.
  fittedFor_ = -1;
  FitRows();
}

void LeaderboardDisplayer::FitRows() {
  sw::RectTransform* parent = rowsParent.Get();
  if (!parent || SpawnedRows.empty()) return;
  const float available = parent->rect().height;
  if (available == fittedFor_) return;
  fittedFor_ = available;
  // A short panel squeezes the gaps first (down to a tenth of a row), then the rows.
  const float n = static_cast<float>(SpawnedRows.size());
  // With 11 rows, rowSpacing 10 and maxRowHeight 120, a height of 550 gives a gap of 5 and rows of
  // about 45.5, while 2200 gives a gap of 10 and the full 120.
  const float gap = n > 1 ? std::min(rowSpacing, available / n * 0.1f) : 0.0f;
  const float height = std::max(1.0f, std::min(maxRowHeight, (available - gap * (n - 1)) / n));
  if (auto* layout = parent->gameObject()->GetComponent<sw::LayoutGroup>()) layout->spacing = gap;
  for (const sw::Ref<LeaderboardRow>& row : SpawnedRows) {
    if (!row) continue;
    if (auto* rt = row->gameObject()->GetComponent<sw::RectTransform>()) {
      sw::Vector2 size = rt->sizeDelta();
      rt->SetSizeDelta({size.x, height});
    }
  }
  parent->ForceUpdateRectTransforms();
}

void LeaderboardDisplayer::LateUpdate() { FitRows(); }
