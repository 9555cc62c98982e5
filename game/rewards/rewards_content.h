// Templates of the rewards screens' parts: the leaderboard's two row looks
// and the board panel the win screen hosts.
#pragma once

namespace sw {
class GameObject;
}
class LeaderboardDisplayer;

namespace content {

inline constexpr const char* kLeaderboardRowName = "LeaderboardRow";
inline constexpr const char* kLeaderboardPlayerRowName = "LeaderboardPlayerRow";

/// Registers the two row templates.
void RegisterRewardsContent();

struct LeaderboardPanelOptions {
  const char* title = "LEADERBOARD";  // shown in the header strip; empty: no header
  int recordsDisplayAbove = 5;
  int recordsDisplayBelow = 5;
};

/// Builds the board panel stretched over `parent`'s rectangle (any UI object
/// under a canvas) and returns its displayer; call Init(totalScore) on it to
/// fill it. The rows shrink to fit the rectangle, whatever its shape.
LeaderboardDisplayer* BuildLeaderboardPanel(sw::GameObject* parent, const LeaderboardPanelOptions& options = {});

}  // namespace content
