// The leaderboard panel: a window of rows around the player, who is ranked
// among the fake players by score and shown as "YOU" in a row of its own look.
//
// With recordsDisplayAbove = recordsDisplayBelow = 5 the window keeps 11
// rows wherever the player stands: it shifts down near the top of the board
// and up near its bottom, as long as there are enough records. The record
// whose place the player takes is not shown; its number goes to the player.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/templates.h"
#include "game/rewards/leaderboard_row.h"

namespace sw {
class RectTransform;
}
class GameLeaderboardManager;

class LeaderboardDisplayer : public sw::Component {
 public:
  sw::Template rowTemplate;               // a fake player's row
  sw::Template playerRowTemplate;         // the player's row, with its own look
  sw::Ref<sw::RectTransform> rowsParent;  // rows go here in order, top to bottom
  int recordsDisplayAbove = 5;            // rows wanted above the player
  int recordsDisplayBelow = 5;            // rows wanted below the player
  float maxRowHeight = 120;               // canvas units; rows shrink below it to fit rowsParent
  float rowSpacing = 10;                  // canvas units between rows (rowsParent's LayoutGroup takes it)

  std::vector<sw::Ref<LeaderboardRow>> SpawnedRows;  // the rows shown, top to bottom
  sw::Ref<GameLeaderboardManager> CachedManager;     // looked up on Init
  sw::Ref<LeaderboardRow> SpawnedPlayerRow;          // the player's row of the last Init

  /// Replaces the rows of the previous call with the window around a player
  /// with `playerScore`. Without a leaderboard manager or its database it
  /// logs an error and shows no rows.
  void Init(int playerScore);

  /// The rows Init would show for `playerScore`, top to bottom.
  std::vector<LeaderboardRow::LeaderboardRecordData> BuildRecords(int playerScore) const;

  /// Sizes the spawned rows so that all of them fit into rowsParent.
  void FitRows();

 protected:
  void LateUpdate() override;

 private:
  float fittedFor_ = -1;  // rowsParent height the rows were last sized for
};
