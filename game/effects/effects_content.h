// Effect templates, built from particle systems: the member death burst,
// gate break effects, the success and confetti effects the game camera
// carries, the flying coin image, and the effects manager's template.
//
// World effects are drawn in metres around their root; a crowd member is
// about 1 m tall and a gate about 4.6 m wide and 3.4 m high.
#pragma once

#include <string>

#include "engine/math/color.h"
#include "engine/math/vector.h"

namespace sw {
class GameObject;
class Transform;
}  // namespace sw

namespace content {

inline constexpr const char* kVFXManagerName = "VFXManager";
inline constexpr const char* kZombieDeathVFXName = "ZombieDeathVFX";
/// Neutral break effect (clear glass with white and gold sparks): fits any gate.
inline constexpr const char* kGateBreakVFXName = "GateBreakVFX";
/// Break effects in the colours of the helping and the hurting gates.
inline constexpr const char* kGateBreakGoodVFXName = "GateBreakVFX_Good";
inline constexpr const char* kGateBreakBadVFXName = "GateBreakVFX_Bad";
inline constexpr const char* kSuccessCameraVFXName = "SuccessCameraVFX";
inline constexpr const char* kConfettiCameraVFXName = "ConfettiCameraVFX";

/// Colours of the member death burst: a puff of the member's body colour
/// and white, a flash, and a few cubes of the body.
struct DeathBurstLook {
  sw::Color puff{0.42f, 0.86f, 0.28f, 1};
  sw::Color puff2{0.88f, 1.0f, 0.80f, 1};
  sw::Color bits{0.30f, 0.62f, 0.25f, 1};
  sw::Color bits2{0.45f, 0.75f, 0.35f, 1};
  float height = 0.5f;  // metres above the member's feet
};

/// Colours of a gate break: shards of the panel colour, glass flakes, sparks.
struct GateBreakLook {
  sw::Color shard{0.85f, 0.95f, 1.0f, 1};
  sw::Color shard2{0.55f, 0.80f, 1.0f, 1};
  sw::Color glass{0.80f, 0.93f, 1.0f, 0.85f};
  sw::Color spark{1.0f, 0.92f, 0.45f, 1};
};
GateBreakLook GoodGateBreakLook();
GateBreakLook BadGateBreakLook();

/// A ZombieDeathParticle: played where a member dies, pooled by the manager.
sw::GameObject* BuildZombieDeathVFX(sw::Transform* parent, const DeathBurstLook& look = {});
/// A OneShotEffect of shards flying out of a breaking gate.
sw::GameObject* BuildGateBreakVFX(sw::Transform* parent, const GateBreakLook& look = {});
/// The camera's effects, placed in front of `camera` as its children and
/// hidden; each plays from the start whenever it is shown.
sw::GameObject* BuildSuccessCameraVFX(sw::Transform* camera);
sw::GameObject* BuildConfettiCameraVFX(sw::Transform* camera);
/// One flying coin: the gold coin picture, 90 canvas units across.
sw::GameObject* BuildCoinParticle(sw::Transform* parent);
/// A coin displayer pinned at `anchor` of `parent` (put it on the coin
/// counter's icon; what is parented to it swells with it).
sw::GameObject* BuildUIParticleDisplayer(sw::Transform* parent, sw::Vector2 anchor, sw::Vector2 size,
                                         sw::Vector2 offset);

void RegisterGateBreakVFX(const std::string& name, const GateBreakLook& look);
/// Registers the effect templates named above and "VFXManager" (idempotent).
void RegisterEffectsContent();

}  // namespace content
