/*
 * Keeps registered animators in one dense array, each holding its own slot number, so joining and
 * leaving take constant time whatever the crowd's size. Each frame the list is copied as ids and
 * advanced from that copy. Array order is not stable, since a removal moves the last entry.
 */
#include "engine/anim/animator_system.h"

#include <exception>
#include <limits>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace sw {

AnimatorSystem& AnimatorSystem::Get() {
  // Never destroyed: the engine may outlive static destruction order.
  static AnimatorSystem* system = [] {
    auto* s = new AnimatorSystem();
    constexpr int kLast = std::numeric_limits<int>::max();
    Engine::Get().AddSubsystem(s, kLast, kUpdateOrder, kLast, kLast);
    s->live_.reserve(256);
    s->pass_.reserve(256);
    return s;
  }();
  return *system;
}

void AnimatorSystem::Add(Animator* animator) {
  int32_t& index = animator->systemIndex_;
  if (index >= 0 && index < static_cast<int32_t>(live_.size()) && live_[static_cast<size_t>(index)] == animator) return;
  index = static_cast<int32_t>(live_.size());
  live_.push_back(animator);
}

void AnimatorSystem::Remove(Animator* animator) {
  int32_t& index = animator->systemIndex_;
  if (index >= 0 && index < static_cast<int32_t>(live_.size()) && live_[static_cast<size_t>(index)] == animator) {
    // The last entry fills the gap: removing A from [A, B, C] leaves [C, B], with C's index now 0.
    Animator* last = live_.back();
    live_[static_cast<size_t>(index)] = last;
    last->systemIndex_ = index;
    live_.pop_back();
  }
  // Must follow the swap, which writes the old index back when the animator is itself last.
  index = -1;
}

void AnimatorSystem::AfterUpdate() {
  const float dt = Time::deltaTime();
  if (dt <= 0.0f || live_.empty()) return;
  pass_.clear();
  // Advancing may change live_, so an animator added meanwhile waits for the next pass.
  for (Animator* a : live_) pass_.push_back(a->id());
  for (ObjectId id : pass_) {
    auto* a = static_cast<Animator*>(Object::Resolve(id));
    if (!a || !a->isActiveAndEnabled()) continue;
    try {
      // Caught per animator, so one failure does not stop the rest.
      a->Advance(dt);
    } catch (const std::exception& e) {
      Log::Error("Exception while playing the animator of " + a->gameObject()->name() + ": " + e.what());
    } catch (...) { Log::Error("Unknown exception while playing the animator of " + a->gameObject()->name()); }
  }
}

void AnimatorSystem::OnEngineReset() {
  for (Animator* a : live_) a->systemIndex_ = -1;
  live_.clear();
  pass_.clear();
}

}  // namespace sw
