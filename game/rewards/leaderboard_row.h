// One row of the leaderboard: position, name and score.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace sw {
class Text;
}

class LeaderboardRow : public sw::Component {
 public:
  static constexpr const char* NO_TEXT_FORMAT = "#{0}";

  /// One row to show.
  struct LeaderboardRecordData {
    int No = 0;  // the position shown
    int Score = 0;
    std::string UserName;
    bool IsPlayer = false;

    LeaderboardRecordData() = default;
    LeaderboardRecordData(int no, int score, std::string name) : No(no), Score(score), UserName(std::move(name)) {}
    LeaderboardRecordData(int no, int score, std::string userName, bool isPlayer)
        : No(no), Score(score), UserName(std::move(userName)), IsPlayer(isPlayer) {}
  };

  sw::Ref<sw::Text> positionText;  // set on the template
  sw::Ref<sw::Text> scoreText;
  sw::Ref<sw::Text> nameText;

  /// Fills the labels: "#12", the name, the score in the compact form (12.35k).
  void SetInfo(const LeaderboardRecordData& record);
  /// What the row shows (the last SetInfo).
  const LeaderboardRecordData& Record() const { return record_; }

 private:
  LeaderboardRecordData record_;
};
