/*
 * Flies pooled coins from the place where money was collected to this object, which swells as each
 * one lands. Awake fills the pool, and OnEnable subscribes to the collect event. An event becomes
 * a screen point and a coin count, and a routine then launches one coin per frame. A coin leaves
 * the pool in PopParticle and comes back in OnParticleArrived, so the pool holds only idle coins.
 */
#include "game/effects/ui_particle_displayer.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_tweens.h"
#include "game/effects/effects_content.h"
#include "game/levelflow/gameplay_events.h"

// The camera found in Awake is kept as long as it exists, even if another becomes the main one.
// After that the main camera is looked up at each call.
sw::Camera* UIParticleDisplayer::CurrentCamera() const {
  if (sw::Camera* camera = currentCamera_.Get()) return camera;
  return sw::Camera::main();
}

void UIParticleDisplayer::Awake() {
  currentCamera_ = sw::Camera::main();
  rect_ = GetComponent<sw::RectTransform>();
  if (!rect_) sw::Log::Error("UIParticleDisplayer on " + gameObject()->name() + " has no RectTransform; no coins fly");
  // Taken before any swell has run, so it is the true size that each later swell starts from and
  // returns to.
  restScale_ = transform()->localScale();
  // A negative count is raised to zero before the cast, which would otherwise turn it into a huge
  // reservation.
  pooledParticles_.reserve(static_cast<size_t>(std::max(0, maxParticles)));
  for (int i = 0; i < maxParticles; ++i) MakeParticle();
}

// Coins are children of this object, so they swell with it. A failed spawn just leaves the pool
// smaller.
void UIParticleDisplayer::MakeParticle() {
  sw::GameObject* go =
      particleTemplate.IsSet()
          ? particleTemplate.Spawn(transform())
          : sw::Templates::Spawn([](sw::Transform* parent) { return content::BuildCoinParticle(parent); }, transform());
  if (!go) return;
  auto* image = go->GetComponent<sw::UIImage>();
  if (!image || !go->GetComponent<sw::RectTransform>()) {
    sw::Log::Error("UIParticleDisplayer: the coin template " + particleTemplate.name + " is not a UI image");
    sw::Destroy(go);
    return;
  }
  go->SetActive(false);
  pooledParticles_.emplace_back(image);
}

void UIParticleDisplayer::OnEnable() {
  if (GameplayEvents* hub = GameplayEvents::Instance())
    collectMoney_ = hub->OnCollectMoney.Subscribe(
        [this](sw::Vector3 worldPosition, int ammount) { OnCollectMoney(worldPosition, ammount); });
}

void UIParticleDisplayer::OnDisable() {
  // A connection outliving the hub does nothing, so this is safe once it is gone.
  collectMoney_.Disconnect();
  sw::Routines::Stop(displayParticlesHandler_);
}

void UIParticleDisplayer::OnCollectMoney(sw::Vector3 worldPosition, int ammount) {
  sw::Camera* camera = CurrentCamera();
  if (!camera) return;
  sw::Vector3 screen = camera->WorldToScreenPoint(worldPosition);
  // One coin for every two units, rounded down: 5 shows 2 coins and 1 shows none.
  DisplayParticles({screen.x, screen.y}, ammount / 2);
}

void UIParticleDisplayer::DisplayParticles(sw::Vector2 screenPoint, int count) {
  // Limited to the coins idle right now: asking for 50 with 12 in the pool launches 12, and a
  // negative count launches none.
  particlesToShow_ = std::clamp(count, 0, static_cast<int>(pooledParticles_.size()));
  // A new request replaces the launches still waiting from the last one; coins already flying
  // carry on.
  sw::Routines::Stop(displayParticlesHandler_);
  sw::RectTransform* rect = rect_.Get();
  if (!rect || !gameObject()->activeInHierarchy()) return;
  displayParticlesHandler_ =
      sw::Routines::Start(this, DisplayStream(rect->ScreenToLocal(screenPoint), particlesToShow_));
}

sw::Routine UIParticleDisplayer::DisplayStream(sw::Vector2 localStart, int count) {
  // A component routine: it stops when this object goes, so `this` holds.
  for (int launched = 0; launched < count && rect_; ++launched) {
    sw::UIImage* particle = PopParticle();
    if (!particle) co_return;
    Launch(particle, localStart);
    co_await sw::NextFrame{};
  }
}

sw::UIImage* UIParticleDisplayer::PopParticle() {
  // Entries whose image has been destroyed are dropped on the way, so the result is null only when
  // no living coin is left.
  while (!pooledParticles_.empty()) {
    sw::UIImage* image = pooledParticles_.back().Get();
    pooledParticles_.pop_back();
    if (image) return image;
  }
  return nullptr;
}

void UIParticleDisplayer::Launch(sw::UIImage* particle, sw::Vector2 localStart) {
  auto* coinRect = particle->GetComponent<sw::RectTransform>();
  // A reused coin may still carry tweens from its last flight, which would fight the new ones over
  // alpha and position.
  sw::Tweens::Kill(particle);
  sw::Tweens::Kill(coinRect);
  // Anchored at the displayer's pivot, a coin's anchored position is the
  // point in the displayer's own space: the start point, then zero.
  const sw::Vector2 pivot = rect_->pivot();
  coinRect->SetAnchors(pivot, pivot);
  coinRect->SetAnchoredPosition(localStart);
  // Made transparent before it is shown, so it does not flash at full strength before the fade
  // begins.
  particle->SetColor(particle->color().WithAlpha(0.0f));
  particle->gameObject()->SetActive(true);
  sw::DOFade(particle, 1.0f, moveTimeS * fadeToMoveFactor);
  // The callback holds weak references because the displayer or the coin may be gone by the time
  // the flight ends.
  sw::DOAnchorPos(coinRect, sw::Vector2{}, moveTimeS)
      .OnComplete([self = sw::Ref<UIParticleDisplayer>(this), coin = sw::Ref<sw::UIImage>(particle)] {
        if (self && coin) self->OnParticleArrived(coin.Get());
      });
}

void UIParticleDisplayer::OnParticleArrived(sw::UIImage* particle) {
  particle->gameObject()->SetActive(false);
  pooledParticles_.emplace_back(particle);
  // Restart the swell from the rest scale: a swell cut short must not
  // become the scale the next one returns to.
  swell_.Kill();
  transform()->SetLocalScale(restScale_);
  // Two yoyo loops go up and back down, so the whole swell takes twice the duration and ends at
  // the rest scale.
  swell_ = sw::DOScale(transform(), restScale_ * rootScaleAtEndMultiply, rootScaleAtEndDurationS)
               .SetLoops(2, sw::LoopType::Yoyo);
}
