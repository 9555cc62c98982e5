// Internal to engine/anim: the subsystem that plays every enabled Animator
// once per frame, after the frame routines and before the tweens (so a
// trigger set in Update or a routine shows in the same frame's pose, and a
// tween or LateUpdate may still move the posed bones).
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/object.h"

namespace sw {

class Animator;

class AnimatorSystem final : public Subsystem {
 public:
  /// Between the frame routines (100) and the tweens (200).
  static constexpr int kUpdateOrder = 150;

  /// The system, registered with the engine on first use.
  static AnimatorSystem& Get();

  void Add(Animator* animator);
  void Remove(Animator* animator);
  size_t animatorCount() const { return live_.size(); }

  void AfterUpdate() override;
  void OnEngineReset() override;

 private:
  AnimatorSystem() = default;
  std::vector<Animator*> live_;
  std::vector<ObjectId> pass_;  // the animators of this pass, as ids: a handler may disable any of them
};

}  // namespace sw
