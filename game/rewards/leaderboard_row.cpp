/*
 * Keeps a copy of the record and writes its values to whichever labels are set.
 */
#include "game/rewards/leaderboard_row.h"

#include "engine/ui/text.h"
#include "game/util/utils_format.h"

void LeaderboardRow::SetInfo(const LeaderboardRecordData& record) {
  record_ = record;
  std::string position = NO_TEXT_FORMAT;
  // The format must contain {0}: without it find returns npos and replace throws
  // std::out_of_range.
  position.replace(position.find("{0}"), 3, std::to_string(record.No));
  if (sw::Text* text = positionText.Get()) text->SetText(position);
  if (sw::Text* text = scoreText.Get()) text->SetText(ToStringKiloFormat(record.Score));
  if (sw::Text* text = nameText.Get()) text->SetText(record.UserName);
}
