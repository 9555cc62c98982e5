// AnimatorController: the state machine an Animator plays, as data. One
// controller is shared by every animator that plays it and never changes
// while they do (build it, then hand it out as a shared pointer to const).
//
//   auto c = std::make_shared<AnimatorController>(std::vector<std::string>{"Body", "Head"});
//   c->AddState("Idle", idleClip);
//   c->AddState("Hit", hitClip);                  // a one-shot clip
//   c->AddAnyStateTransition("Hit", "Hit");       // trigger "Hit" from any state
//   c->AddExitTransition("Hit", "Idle");          // back to idle when it ends
//   c->SetEntryState("Idle");                     // else the first state added
//
// Transitions name states that exist already; a bad name logs one line and
// adds nothing. Triggers are the names used by trigger transitions.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_clip.h"

namespace sw {

inline constexpr float kDefaultBlendS = 0.1f;  // cross-fade of a transition, seconds

struct AnimatorState {
  std::string name;
  AnimationClip clip;
  float speed = 1.0f;        // times the animator's speed
  bool cycleOffset = false;  // a looping clip starts at the animator's cycleOffset
};

struct AnimatorTransition {
  int from = -1;  // state index; -1: any state
  int to = -1;
  int trigger = -1;  // trigger index; -1: an exit transition (the one-shot clip of `from` ended)
  float blendS = kDefaultBlendS;
  bool canTransitionToSelf = true;  // any-state transitions: may restart the state they lead to
};

class AnimatorController {
 public:
  /// `bones`: names of the child transforms the clips pose, in the order of
  /// the indices the clips write.
  explicit AnimatorController(std::vector<std::string> bones = {});

  /// Adds a state and returns its index (-1 with an error line for a name
  /// already used). A clip length below 10 ms is raised to 10 ms.
  int AddState(std::string name, AnimationClip clip, float speed = 1.0f, bool cycleOffset = false);
  /// From state `from` on `trigger` to state `to`.
  bool AddTransition(std::string_view from, std::string_view trigger, std::string_view to,
                     float blendS = kDefaultBlendS);
  /// From whichever state is playing on `trigger` to `to`. Any-state
  /// transitions are tried before those of the current state.
  bool AddAnyStateTransition(std::string_view trigger, std::string_view to, float blendS = kDefaultBlendS,
                             bool canTransitionToSelf = true);
  /// When the one-shot clip of `from` has played to its end, on to `to`.
  bool AddExitTransition(std::string_view from, std::string_view to, float blendS = kDefaultBlendS);
  bool SetEntryState(std::string_view name);

  int FindState(std::string_view name) const;
  int FindTrigger(std::string_view name) const;
  int FindBone(std::string_view name) const;

  const std::vector<std::string>& bones() const { return bones_; }
  const std::vector<AnimatorState>& states() const { return states_; }
  const std::vector<std::string>& triggers() const { return triggers_; }
  const std::vector<AnimatorTransition>& transitions() const { return transitions_; }
  /// -1 while there is no state.
  int entryState() const { return entry_ >= 0 ? entry_ : (states_.empty() ? -1 : 0); }

 private:
  int TriggerIndex(std::string_view name);
  bool Resolve(std::string_view name, int& index, std::string_view what) const;

  std::vector<std::string> bones_;
  std::vector<AnimatorState> states_;
  std::vector<std::string> triggers_;
  std::vector<AnimatorTransition> transitions_;  // in the order added
  int entry_ = -1;
};

}  // namespace sw
