// The template of the in-level HUD, placed in the game scene.
#pragma once

namespace sw {
class GameObject;
class Transform;
}  // namespace sw

namespace content {

inline constexpr const char* kGameHudName = "GameHud";

/// Registers the HUD's template (idempotent).
void RegisterHudContent();
/// The HUD: coins with the coin flights' target top left, the refresh
/// button top right, the level progress below them, the freeze offer at
/// the bottom; the middle stays free for the crowd.
sw::GameObject* BuildGameHud(sw::Transform* parent);

}  // namespace content
