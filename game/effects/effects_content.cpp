/*
 * Builds each effect as a small object tree and registers the builders as named templates. A
 * builder creates a root, hangs one child per particle system under it through AddSystem, then
 * adds the component that drives the whole set: ZombieDeathParticle for the death burst,
 * OneShotEffect for gate breaks, ReplayOnShowEffect for the two camera effects. Colours that vary
 * come in through a look struct, while counts, speeds and sizes are fixed here.
 * RegisterEffectsContent has to run before these effects can be spawned by name. The coin and its
 * displayer are built by direct calls instead and have no template here.
 */
#include "game/effects/effects_content.h"

#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/core/transform.h"
#include "engine/render/particle_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite_atlas.h"
#include "engine/ui/ui_image.h"
#include "game/effects/effect_playback.h"
#include "game/effects/ui_particle_displayer.h"
#include "game/effects/vfx_manager.h"
#include "game/effects/zombie_death_particle.h"

namespace content {

namespace {

using sw::Color;
using sw::ParticleSettings;
using sw::ParticleShape;
using sw::Vector3;

// Each system gets a child object of its own, so several can sit at different offsets under one
// root and be shown, hidden and gathered together with it. The offset is local to the parent.
sw::ParticleSystem* AddSystem(sw::Transform* parent, const char* name, Vector3 local, const ParticleSettings& s) {
  sw::GameObject* go = sw::GameObject::Create(name, parent);
  go->transform()->SetLocalPosition(local);
  return go->AddComponent<sw::ParticleSystem>(s);
}

// A single soft disc that blooms and fades: the "pop" under a burst.
ParticleSettings Flash(float size, float lifetime, Color color) {
  // With one particle, no speed, no gravity and no variation, the disc stays put and looks the
  // same every time. It grows to 1.6 times its size while its alpha falls to zero: a size of 1.2
  // ends at 1.92.
  ParticleSettings s;
  s.burstCount = 1;
  s.maxParticles = 1;
  s.duration = 0.05f;
  s.startLifetime = lifetime;
  s.lifetimeVariation = 0;
  s.startSpeed = 0;
  s.speedVariation = 0;
  s.startSize = size;
  s.sizeVariation = 0;
  s.endSizeFactor = 1.6f;
  // Equal start colours leave nothing to pick between, so the tint is exact.
  s.startColor = s.startColor2 = color;
  s.endColor = color.WithAlpha(0);
  s.gravity = 0;
  s.spawnRadius = 0;
  s.spin = 0;
  s.shape = ParticleShape::Round;
  return s;
}

// Confetti colours come in pairs: each particle starts between the two.
struct ConfettiPair {
  Color a, b;
};
// ConfettiRain runs once for each pair, but the cannons in BuildConfettiCameraVFX index entries 0
// to 3 directly, so the table must keep at least four.
constexpr ConfettiPair kConfetti[] = {
    {Color::FromHex(0xFF4D8D), Color::FromHex(0xFF8A3D)},
    {Color::FromHex(0xFFD23D), Color::FromHex(0x6BE05A)},
    {Color::FromHex(0x3D8BFF), Color::FromHex(0x3DE0FF)},
    {Color::FromHex(0xA45CFF), Color::FromHex(0xFFFFFF)},
};

// A steady fall with no burst. At 11 pieces a second living about 4.2 seconds, some 46 are in the
// air at once, which leaves room under the cap of 60 for the longer-lived ones. A higher rate or
// lifetime needs a higher cap, or the rain thins out.
ParticleSettings ConfettiRain(const ConfettiPair& pair) {
  ParticleSettings s;
  s.looping = true;
  s.duration = 1.0f;
  s.burstCount = 0;
  s.rateOverTime = 11.0f;
  s.maxParticles = 60;
  s.startLifetime = 4.2f;
  s.lifetimeVariation = 0.2f;
  s.startSpeed = 0.4f;
  s.speedVariation = 0.8f;
  s.startSize = 0.1f;
  s.sizeVariation = 0.3f;
  s.endSizeFactor = 0.8f;
  s.startColor = pair.a;
  s.startColor2 = pair.b;
  // Mostly solid to the end: pieces leave by falling out of the view.
  s.endColor = Color::Lerp(pair.a, pair.b, 0.5f).WithAlpha(0.5f);
  s.gravity = 2.0f;  // with the drag: a slow flutter of about 1.3 m/s
  s.drag = 1.5f;
  // A spread of 180 degrees around this direction covers the full sphere, so the slow start speed
  // only scatters the pieces and gravity does the falling.
  s.direction = Vector3::down();
  s.spreadAngle = 180.0f;
  s.spawnRadius = 1.5f;
  s.spin = 540.0f;
  s.shape = ParticleShape::Square;
  return s;
}

// One of the two cannons at the lower corners of the view, shooting up and in.
ParticleSettings ConfettiCannon(const ConfettiPair& pair, float side) {
  // Starts from the rain's settings, so size, colours, spin and shape are shared, and a change to
  // those in ConfettiRain shows here too. Looping and the rate are switched off because the whole
  // load leaves in one burst.
  ParticleSettings s = ConfettiRain(pair);
  s.looping = false;
  s.duration = 0.1f;
  s.burstCount = 50;
  s.rateOverTime = 0;
  s.maxParticles = 50;
  s.startLifetime = 3.2f;
  s.startSpeed = 13.0f;
  s.speedVariation = 0.4f;
  s.gravity = 3.5f;
  s.drag = 2.2f;  // the shot slows to a flutter near the top of the view
  // The side is -1 for the left cannon and 1 for the right. The sign is flipped so each shoots
  // towards the middle: -1 gives an x of 0.38, which leans the shot about 21 degrees to the right
  // of straight up.
  s.direction = Vector3(-side * 0.38f, 1.0f, 0.0f);
  s.spreadAngle = 20.0f;
  s.spawnRadius = 0.15f;
  return s;
}

}  // namespace

// Both looks are filled by position in the order of GateBreakLook: shard, shard2, glass, spark.
// Reordering the struct's fields would swap colours without a compile error.
GateBreakLook GoodGateBreakLook() {
  return {Color(0.20f, 0.58f, 1.00f, 1), Color(0.62f, 0.84f, 1.00f, 1), Color(0.35f, 0.68f, 1.0f, 0.85f),
          Color(1.0f, 1.0f, 1.0f, 1)};
}

GateBreakLook BadGateBreakLook() {
  return {Color(1.00f, 0.22f, 0.25f, 1), Color(1.00f, 0.55f, 0.45f, 1), Color(1.0f, 0.35f, 0.35f, 0.85f),
          Color(1.0f, 0.82f, 0.10f, 1)};
}

// One burst is at most 31 particles: 16 puff, 1 flash, 8 sparks and 6 bits. Many members can die
// close together, so anything added here is multiplied by the number of deaths. The root belongs
// at the member's feet; the look's height lifts the systems to mid-body.
sw::GameObject* BuildZombieDeathVFX(sw::Transform* parent, const DeathBurstLook& look) {
  sw::GameObject* go = sw::GameObject::Create(kZombieDeathVFXName, parent);
  const Vector3 centre(0.0f, look.height, 0.0f);

  ParticleSettings puff;
  puff.burstCount = 16;
  puff.maxParticles = 16;
  // Every burst in this builder has its cap equal to its count, so raising one without the other
  // would drop particles.
  puff.duration = 0.05f;
  puff.startLifetime = 0.5f;
  puff.startSpeed = 3.2f;
  puff.speedVariation = 0.5f;
  puff.startSize = 0.5f;
  puff.sizeVariation = 0.35f;
  puff.endSizeFactor = 0.15f;
  puff.startColor = look.puff;
  puff.startColor2 = look.puff2;
  // Fades to the second colour at zero alpha rather than to plain transparent, so the puff keeps
  // its hue while it vanishes. It also shrinks, from 0.5 to 0.075.
  puff.endColor = look.puff2.WithAlpha(0.0f);
  puff.gravity = 0.5f;
  puff.drag = 3.0f;
  puff.spreadAngle = 180.0f;
  puff.spawnRadius = 0.2f;
  puff.shape = ParticleShape::Round;
  AddSystem(go->transform(), "Puff", centre, puff);

  AddSystem(go->transform(), "Flash", centre, Flash(1.2f, 0.14f, Color(1, 1, 1, 0.9f)));

  ParticleSettings sparks;
  sparks.burstCount = 8;
  sparks.maxParticles = 8;
  sparks.duration = 0.05f;
  sparks.startLifetime = 0.35f;
  sparks.startSpeed = 6.0f;
  sparks.speedVariation = 0.3f;
  sparks.startSize = 0.13f;
  sparks.sizeVariation = 0.3f;
  sparks.endSizeFactor = 0.2f;
  sparks.startColor = sparks.startColor2 = Color::white();
  sparks.endColor = Color(1, 1, 0.7f, 0);
  sparks.gravity = 2.0f;
  sparks.drag = 3.0f;
  sparks.spreadAngle = 180.0f;
  sparks.spawnRadius = 0.1f;
  sparks.spin = 720.0f;
  sparks.shape = ParticleShape::Square;
  AddSystem(go->transform(), "Sparks", centre, sparks);

  ParticleSettings bits;
  bits.burstCount = 6;
  bits.maxParticles = 6;
  bits.duration = 0.05f;
  bits.startLifetime = 0.7f;
  bits.startSpeed = 4.5f;
  bits.speedVariation = 0.35f;
  bits.startSize = 0.17f;
  bits.sizeVariation = 0.3f;
  bits.endSizeFactor = 0.3f;
  bits.startColor = look.bits;
  bits.startColor2 = look.bits2;
  // The end colour stays opaque: the cubes leave by shrinking to 0.3 of their size, about 0.05,
  // while the strong gravity pulls them down.
  bits.endColor = look.bits;
  bits.gravity = 14.0f;
  bits.drag = 0.5f;
  bits.spreadAngle = 55.0f;
  bits.spawnRadius = 0.15f;
  bits.spin = 540.0f;
  bits.shape = ParticleShape::Cube;
  AddSystem(go->transform(), "Bits", centre, bits);

  // Added after the systems, so they are already in the subtree when the component comes to
  // collect them. The other builders keep the same order.
  go->AddComponent<ZombieDeathParticle>();
  return go;
}

// All four systems sit at the root itself, so whoever spawns the effect has to place it at the
// middle of the gate, not at its foot. The spawn radii of 1.4 and 1.5 spread the pieces over most
// of a gate 3.4 high. The longest-lived pieces, the shards, decide how long the object stays.
sw::GameObject* BuildGateBreakVFX(sw::Transform* parent, const GateBreakLook& look) {
  sw::GameObject* go = sw::GameObject::Create("GateBreakVFX", parent);

  ParticleSettings shards;
  shards.burstCount = 22;
  shards.maxParticles = 22;
  shards.duration = 0.05f;
  shards.startLifetime = 0.9f;
  shards.startSpeed = 6.0f;
  shards.speedVariation = 0.5f;
  shards.startSize = 0.3f;
  shards.sizeVariation = 0.5f;
  shards.endSizeFactor = 0.4f;
  shards.startColor = look.shard;
  shards.startColor2 = look.shard2;
  shards.endColor = look.shard;
  shards.gravity = 12.0f;
  shards.drag = 0.6f;
  shards.spreadAngle = 80.0f;
  // Shards start across the panel rather than from a point, so the gate seems to come apart where
  // it stood.
  shards.spawnRadius = 1.4f;
  shards.spin = 720.0f;
  shards.shape = ParticleShape::Cube;
  AddSystem(go->transform(), "Shards", {}, shards);

  ParticleSettings glass;
  glass.burstCount = 18;
  glass.maxParticles = 18;
  glass.duration = 0.05f;
  glass.startLifetime = 0.8f;
  glass.startSpeed = 4.5f;
  glass.speedVariation = 0.5f;
  glass.startSize = 0.5f;
  glass.sizeVariation = 0.4f;
  glass.endSizeFactor = 0.5f;
  glass.startColor = look.glass;
  glass.startColor2 = Color(1, 1, 1, 0.8f);
  glass.endColor = look.glass.WithAlpha(0.0f);
  glass.gravity = 7.0f;
  glass.drag = 0.8f;
  glass.spreadAngle = 90.0f;
  glass.spawnRadius = 1.5f;
  glass.spin = 540.0f;
  glass.shape = ParticleShape::Square;
  AddSystem(go->transform(), "Glass", {}, glass);

  ParticleSettings sparks;
  sparks.burstCount = 16;
  sparks.maxParticles = 16;
  sparks.duration = 0.05f;
  sparks.startLifetime = 0.4f;
  sparks.startSpeed = 7.0f;
  sparks.speedVariation = 0.4f;
  sparks.startSize = 0.2f;
  sparks.sizeVariation = 0.3f;
  sparks.endSizeFactor = 0.2f;
  sparks.startColor = look.spark;
  sparks.startColor2 = Color::white();
  sparks.endColor = look.spark.WithAlpha(0.0f);
  sparks.gravity = 2.0f;
  sparks.drag = 2.0f;
  sparks.spreadAngle = 180.0f;
  sparks.spawnRadius = 0.6f;
  sparks.shape = ParticleShape::Round;
  AddSystem(go->transform(), "Sparks", {}, sparks);

  AddSystem(go->transform(), "Flash", {}, Flash(3.4f, 0.18f, Color(1, 1, 1, 0.75f)));

  // Removes the object once everything has died, which works only because none of the systems
  // above loops; a looping one would never count as finished.
  go->AddComponent<OneShotEffect>();
  return go;
}

// Three bursts mark the moment of the win and a looping glitter holds it. Because of that loop the
// effect never finishes by itself, so it is ended by hiding the object.
sw::GameObject* BuildSuccessCameraVFX(sw::Transform* camera) {
  sw::GameObject* go = sw::GameObject::Create(kSuccessCameraVFXName, camera);
  // In front of the lens, a little below the middle of the view.
  go->transform()->SetLocalPosition({0.0f, -0.2f, 4.0f});
  const Color gold = Color::FromHex(0xFFC21A);
  const Color pale = Color::FromHex(0xFFF3B0);

  AddSystem(go->transform(), "Pop", {}, Flash(1.4f, 0.15f, pale.WithAlpha(0.6f)));

  // A ring of golden sparkles thrown out from the middle...
  ParticleSettings burst;
  burst.burstCount = 44;
  burst.maxParticles = 44;
  burst.duration = 0.05f;
  burst.startLifetime = 1.1f;
  burst.startSpeed = 5.5f;
  burst.speedVariation = 0.35f;
  burst.startSize = 0.15f;
  burst.sizeVariation = 0.4f;
  burst.endSizeFactor = 0.35f;
  burst.startColor = gold;
  burst.startColor2 = pale;
  burst.endColor = gold.WithAlpha(0.25f);
  burst.gravity = 1.2f;
  burst.drag = 3.0f;
  burst.spreadAngle = 180.0f;
  burst.spawnRadius = 0.15f;
  burst.shape = ParticleShape::Round;
  AddSystem(go->transform(), "Burst", {}, burst);

  // ...with spinning white stars among them, flying further.
  ParticleSettings stars = burst;
  stars.burstCount = 22;
  stars.maxParticles = 22;
  stars.startLifetime = 0.9f;
  stars.startSpeed = 7.5f;
  stars.startSize = 0.11f;
  stars.startColor = Color::white();
  stars.startColor2 = Color::FromHex(0xFFE066);
  stars.endColor = Color::white().WithAlpha(0.2f);
  stars.spin = 720.0f;
  stars.shape = ParticleShape::Square;
  AddSystem(go->transform(), "Stars", {}, stars);

  // Glitter that keeps twinkling while the win is on screen.
  ParticleSettings twinkle;
  twinkle.looping = true;
  twinkle.duration = 1.0f;
  twinkle.burstCount = 0;
  twinkle.rateOverTime = 20.0f;
  // At 20 a second for about one second each, roughly 20 are alive at a time, below this cap.
  twinkle.maxParticles = 28;
  twinkle.startLifetime = 1.0f;
  twinkle.startSpeed = 0.4f;
  twinkle.startSize = 0.1f;
  twinkle.sizeVariation = 0.5f;
  // Shrinking to nothing lets the end colour stay opaque without a visible pop at the end.
  twinkle.endSizeFactor = 0.0f;
  twinkle.startColor = Color::white();
  twinkle.startColor2 = gold;
  twinkle.endColor = gold;
  twinkle.gravity = -0.4f;  // drifts up
  twinkle.drag = 0.5f;
  twinkle.spreadAngle = 180.0f;
  twinkle.spawnRadius = 1.5f;
  twinkle.spin = 360.0f;
  twinkle.shape = ParticleShape::Square;
  AddSystem(go->transform(), "Twinkle", {}, twinkle);

  go->AddComponent<ReplayOnShowEffect>();
  // Hidden from the start: showing the object is what plays it, and hiding it clears the
  // particles.
  go->SetActive(false);
  return go;
}

sw::GameObject* BuildConfettiCameraVFX(sw::Transform* camera) {
  sw::GameObject* go = sw::GameObject::Create(kConfettiCameraVFXName, camera);
  go->transform()->SetLocalPosition({0.0f, 0.0f, 5.0f});
  // One rain per colour pair, all from the same spot above the middle of the view, so the colours
  // mix as they fall.
  for (const ConfettiPair& pair : kConfetti) AddSystem(go->transform(), "Rain", {0.0f, 3.2f, 0.0f}, ConfettiRain(pair));
  // Two cannons share each lower corner with different pairs. Left uses pairs 0 and 2, right uses
  // 1 and 3, so every colour is fired exactly once.
  AddSystem(go->transform(), "CannonLeft", {-1.4f, -2.6f, 0.0f}, ConfettiCannon(kConfetti[0], -1.0f));
  AddSystem(go->transform(), "CannonLeft2", {-1.4f, -2.6f, 0.0f}, ConfettiCannon(kConfetti[2], -1.0f));
  AddSystem(go->transform(), "CannonRight", {1.4f, -2.6f, 0.0f}, ConfettiCannon(kConfetti[1], 1.0f));
  AddSystem(go->transform(), "CannonRight2", {1.4f, -2.6f, 0.0f}, ConfettiCannon(kConfetti[3], 1.0f));
  go->AddComponent<ReplayOnShowEffect>();
  go->SetActive(false);
  return go;
}

// The displayer falls back to this coin when it has no template of its own. It needs both the rect
// and the image: an object lacking either is destroyed there instead of joining the pool.
sw::GameObject* BuildCoinParticle(sw::Transform* parent) {
  sw::GameObject* go = sw::GameObject::Create("CoinParticle", parent);
  go->AddComponent<sw::RectTransform>()->Place({0.5f, 0.5f}, {90, 90});
  auto* image = go->AddComponent<sw::UIImage>(sw::SpriteAtlas::Get().Get(sw::Icon::Coin));
  image->preserveAspect = true;
  image->raycastTarget = false;  // flying coins never catch a press
  return go;
}

sw::GameObject* BuildUIParticleDisplayer(sw::Transform* parent, sw::Vector2 anchor, sw::Vector2 size,
                                         sw::Vector2 offset) {
  // Fields are set before the displayer's creation hook makes its coins.
  sw::BuildScope scope;
  sw::GameObject* go = sw::GameObject::Create("UIParticleDisplayer", parent);
  // The rect goes on before the displayer, whose Awake looks it up and logs an error when there is
  // none.
  go->AddComponent<sw::RectTransform>()->Place(anchor, size, offset);
  go->AddComponent<UIParticleDisplayer>();
  return go;
}

void RegisterGateBreakVFX(const std::string& name, const GateBreakLook& look) {
  // The look is captured by value because the lambda outlives this call, and callers pass
  // temporaries such as GoodGateBreakLook().
  sw::Templates::Register(name, [look](sw::Transform* parent) { return BuildGateBreakVFX(parent, look); });
}

void RegisterEffectsContent() {
  sw::Templates::Register(kZombieDeathVFXName, [](sw::Transform* parent) { return BuildZombieDeathVFX(parent); });
  // The empty braces give the default GateBreakLook, the neutral colours.
  RegisterGateBreakVFX(kGateBreakVFXName, {});
  RegisterGateBreakVFX(kGateBreakGoodVFXName, GoodGateBreakLook());
  RegisterGateBreakVFX(kGateBreakBadVFXName, BadGateBreakLook());
  sw::Templates::Register(kSuccessCameraVFXName, [](sw::Transform* camera) { return BuildSuccessCameraVFX(camera); });
  sw::Templates::Register(kConfettiCameraVFXName, [](sw::Transform* camera) { return BuildConfettiCameraVFX(camera); });
  sw::Templates::Register(kVFXManagerName, [](sw::Transform* parent) {
    sw::GameObject* go = sw::GameObject::Create(kVFXManagerName, parent);
    // The manager refers to the burst by its template name, so this must stay the name registered
    // above.
    go->AddComponent<VFXManager>()->zombieDeathParticle = {kZombieDeathVFXName};
    return go;
  });
}

}  // namespace content
