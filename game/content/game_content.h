// What the editor would hold: the templates of the managers and screens and
// the two scenes of the build (0 the preloader, 1 the game).
#pragma once

namespace content {

inline constexpr int kPreloaderSceneIndex = 0;
inline constexpr int kGameSceneIndex = 1;

/// Registers every template and both scenes (idempotent).
void RegisterGameContent();

}  // namespace content
