// The desktop input layer's side of Actions: one sample per frame.
#pragma once

#include "engine/input/actions.h"

namespace sw::actions_internal {

constexpr int kActionCount = static_cast<int>(Action::Count);

/// `held`: down at this sample; `tapped`: went down since the last sample
/// (it may be up again). Injected taps are added here; presses are raised.
void Sample(const bool held[kActionCount], const bool tapped[kActionCount]);

/// A replay's sample: the actions exactly as a recording saw them (pending
/// injections are dropped); presses are raised.
void Restore(const bool held[kActionCount], const bool pressed[kActionCount], const bool released[kActionCount]);

}  // namespace sw::actions_internal
