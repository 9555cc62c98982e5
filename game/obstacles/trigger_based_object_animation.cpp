/*
 * Caches the object's animator in Awake, then runs one routine from Start that alternates a random
 * wait with setting the trigger.
 */
#include "game/obstacles/trigger_based_object_animation.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/math/random.h"

sw::Animator* TriggerBasedObjectAnimation::CurrentAnimator() const { return currentAnimator_.Get(); }

void TriggerBasedObjectAnimation::Awake() { currentAnimator_ = gameObject()->GetComponent<sw::Animator>(); }

void TriggerBasedObjectAnimation::Start() {
  loop_ = sw::Routines::Run(TriggerLoop(this), sw::Segment::Update, gameObject());
}

sw::Routine TriggerBasedObjectAnimation::TriggerLoop(sw::Ref<TriggerBasedObjectAnimation> self) {
  while (self) {
    // Delays in either order; none below zero.
    const float low = std::max(0.0f, std::min(self->minDelay, self->maxDelay));
    // Swapped fields still work: minDelay 3 and maxDelay 1 give a wait between 1 and 3.
    const float high = std::max(0.0f, std::max(self->minDelay, self->maxDelay));
    co_await sw::WaitSeconds(sw::Random::Get().Range(low, high));  // at least one frame
    // The component may have gone during the wait, so self is tested again before its fields are
    // read.
    if (!self) co_return;
    if (sw::Animator* animator = self->CurrentAnimator()) animator->SetTrigger(self->doMoveTriggerName);
  }
}
