// Debug cheats given on the command line (--cheat NAME[=VALUE]): any cheat of
// the cheat console, named by its method ("AddCoinsCheat") or by the name the
// menu shows ("Add Coins Cheat"), with one value for a cheat that takes one.
// They run once the game scene has been entered, after the saved progress is
// loaded, so they change the loaded state the way a cheat pressed in the game
// would. A build without the console (SWARMWAY_CHEATS off) refuses them.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace swarmway {

using CheatList = std::vector<std::pair<std::string, std::string>>;

/// Empty when every cheat is known and its value well formed, else one error line.
std::string ValidateCheats(const CheatList& cheats);
/// Runs the cheats when the root manager first reports the game scene.
void ScheduleStartupCheats(const CheatList& cheats);
/// --crowd: raises the crowd's cap to `members` (pools included) and keeps
/// each level's crowd at that size while it runs on the road. Cheat builds
/// only; call after the content is registered, before the first scene loads.
void HoldDevelopmentCrowd(int members);

}  // namespace swarmway
