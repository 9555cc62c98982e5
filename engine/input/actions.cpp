/*
 * Turns raw down and tapped flags into held, pressed and released states for each action. One call
 * to Sample or Restore per frame rewrites the shared state, and the queries read it unchanged
 * until the next. Inject only leaves a mark that the next Sample consumes.
 */
#include "engine/input/actions.h"

#include "engine/input/actions_internal.h"

namespace sw {

namespace {
using actions_internal::kActionCount;

struct State {
  bool held[kActionCount] = {};
  bool pressed[kActionCount] = {};
  bool released[kActionCount] = {};
  bool injected[kActionCount] = {};      // pressed at the next sample
  bool injectedHeld[kActionCount] = {};  // held by an injection, let go at the next sample
};
State gState;

constexpr int I(Action a) { return static_cast<int>(a); }
// Keeps Action::Count and stray casts from indexing past the arrays.
bool Valid(Action a) { return I(a) >= 0 && I(a) < kActionCount; }
}  // namespace

bool Actions::Pressed(Action action) { return Valid(action) && gState.pressed[I(action)]; }
bool Actions::Held(Action action) { return Valid(action) && gState.held[I(action)]; }
bool Actions::Released(Action action) { return Valid(action) && gState.released[I(action)]; }

Event<Action>& Actions::OnPressed() {
  static Event<Action> event;
  return event;
}

void Actions::Inject(Action action) {
  if (Valid(action)) gState.injected[I(action)] = true;
}

// Subscribers to OnPressed are kept; only the flags are reset.
void Actions::Clear() {
  const State fresh;
  gState = fresh;
}

void actions_internal::Sample(const bool held[kActionCount], const bool tapped[kActionCount]) {
  State& s = gState;
  // Presses are raised in a second loop, so a handler that queries another action finds this
  // sample complete.
  bool raise[kActionCount] = {};
  for (int i = 0; i < kActionCount; ++i) {
    const bool wasHeld = s.held[i];
    const bool injectedNow = s.injected[i];
    const bool nowHeld = held[i] || injectedNow;
    // A tap that came and went between two samples is still a press.
    const bool pressed = (nowHeld && !wasHeld) || (tapped[i] && !wasHeld) || (injectedNow && !s.injectedHeld[i]);
    s.pressed[i] = pressed;
    // A tap already over at the sample is pressed and released in the same frame without being
    // held. An injected one is pressed and held now, then released at the next sample unless
    // something else holds it.
    s.released[i] = (wasHeld && !nowHeld) || (pressed && !nowHeld);
    s.held[i] = nowHeld;
    // Remembered so that injections in two successive samples count as one long press.
    s.injectedHeld[i] = injectedNow;
    s.injected[i] = false;
    raise[i] = pressed;
  }
  for (int i = 0; i < kActionCount; ++i)
    if (raise[i]) Actions::OnPressed().Raise(static_cast<Action>(i));
}

void actions_internal::Restore(const bool held[kActionCount], const bool pressed[kActionCount],
                               const bool released[kActionCount]) {
  // Flags are copied without deriving edges, so a recorded tap replays as pressed and released
  // together.
  State& s = gState;
  for (int i = 0; i < kActionCount; ++i) {
    s.held[i] = held[i];
    s.pressed[i] = pressed[i];
    s.released[i] = released[i];
    s.injected[i] = s.injectedHeld[i] = false;
  }
  for (int i = 0; i < kActionCount; ++i)
    if (pressed[i]) Actions::OnPressed().Raise(static_cast<Action>(i));
}

}  // namespace sw
