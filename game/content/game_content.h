// What the editor would hold: the templates of the managers and screens and
// the two scenes of the build (0 the preloader, 1 the game).
#pragma once

namespace content {

inline constexpr int kPreloaderSceneIndex = 0;
inline constexpr int kGameSceneIndex = 1;

/// Registers every template and both scenes (idempotent).
void RegisterGameContent();

#if SWARMWAY_CHEATS
/// Developer builds only (benchmarks, profiling): the player template holds
/// up to `members` (its pool grown to match), past the shipped cap; 0 puts
/// the shipped template back. Call after RegisterGameContent and before the
/// player spawns.
void SetDevelopmentCrowdCap(int members);
#endif

}  // namespace content
