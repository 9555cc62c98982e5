// Coin images flying to the coin counter. The displayer is a UI object
// placed on the counter's coin icon. Every coin pickup
// (GameplayEvents::OnCollectMoney) sends half its coins as images from the
// pickup's point on screen to the displayer, one launched per frame, each
// fading in on its way; each arrival gives the displayer a short swell.
//
// The images are pooled: maxParticles inactive children made at creation.
// A pickup while a stream runs replaces the stream's remaining launches by
// its own, clamped to the idle images; images already flying go on.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/templates.h"
#include "engine/math/vector.h"
#include "engine/routines/routine.h"
#include "engine/tween/tween.h"

namespace sw {
class Camera;
class RectTransform;
class UIImage;
}  // namespace sw

class UIParticleDisplayer final : public sw::Component {
 public:
  // ---- template fields (read at creation) ----
  sw::Template particleTemplate;         // one flying coin: a UI image; empty: the built-in coin
  int maxParticles = 50;                 // coin images made at creation
  float moveTimeS = 0.25f;               // flight time of one coin
  float fadeToMoveFactor = 0.35f;        // fade-in time as a fraction of the flight time
  float rootScaleAtEndMultiply = 1.1f;   // the displayer swells to this times its own scale
  float rootScaleAtEndDurationS = 0.1f;  // seconds of the swell, and as long again back

  /// Idle coin images (inactive children), the next one to fly last.
  const std::vector<sw::Ref<sw::UIImage>>& PooledParticles() const { return pooledParticles_; }
  /// The camera pickups are seen through: the main camera taken at creation,
  /// or the current main camera when that one is gone.
  sw::Camera* CurrentCamera() const;
  /// Coins of the current stream.
  int ParticlesToShow() const { return particlesToShow_; }
  /// The running stream (not valid before the first pickup).
  const sw::Routine& DisplayParticlesHandler() const { return displayParticlesHandler_; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void MakeParticle();
  void OnCollectMoney(sw::Vector3 worldPosition, int ammount);
  void DisplayParticles(sw::Vector2 screenPoint, int count);
  sw::Routine DisplayStream(sw::Vector2 localStart, int count);
  sw::UIImage* PopParticle();
  void Launch(sw::UIImage* particle, sw::Vector2 localStart);
  void OnParticleArrived(sw::UIImage* particle);

  std::vector<sw::Ref<sw::UIImage>> pooledParticles_;
  sw::Ref<sw::Camera> currentCamera_;
  sw::Ref<sw::RectTransform> rect_;
  sw::Vector3 restScale_ = sw::Vector3::one();  // the scale every swell starts from and returns to
  int particlesToShow_ = 0;
  sw::Routine displayParticlesHandler_;
  sw::Tween swell_;
  sw::ScopedConnection collectMoney_;
};
