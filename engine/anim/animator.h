// Animator: plays an AnimatorController on the bones under its object.
//
//   auto* anim = rig->AddComponent<Animator>(HumanoidController());
//   anim->OnAnimationEvent += [](const std::string& name) { if (name == "Hit") ... };
//   anim->SetTrigger("Attack");
//
// What a caller must know:
// - Triggers behave as in the usual component engine: a set trigger stays
//   set until a transition takes it, even if that happens much later in
//   another state; ResetTrigger clears one that was not taken yet. Setting
//   one twice before it is taken is the same as setting it once.
// - At most one trigger transition is taken per frame (any-state
//   transitions first, then those of the current state, in the order
//   added); a one-shot clip that ends leaves by its exit transition within
//   the same frame, and the frame's leftover time plays on in the next state.
// - Playback runs on game time once per frame, after Update and the frame
//   routines, before tweens and LateUpdate. timeScale 0 or speed 0 freezes
//   it whole: no time, no pose change, no events, no transitions (set
//   triggers wait).
// - Clip events are raised once per crossing of their point, every loop,
//   in order, however long the frame. A handler may set triggers, Play
//   another state or disable the object; the rest of that frame's playback
//   is then dropped.
// - SetController binds the bones by name (anywhere below this object) and
//   reads their placement as the rest pose: build the rig first. A disabled
//   animator starts over in its entry state with no trigger set when it is
//   enabled again (a pooled object comes back fresh), unless
//   keepStateOnDisable.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

namespace sw {

class Transform;
struct TransformWatch;

class Animator final : public Component {
 public:
  Animator() = default;
  explicit Animator(std::shared_ptr<const AnimatorController> controller);
  ~Animator() override;

  float speed = 1.0f;        // 0 freezes playback; below 0 reads as 0
  float cycleOffset = 0.0f;  // 0..1, where looping states marked cycleOffset start
  bool keepStateOnDisable = false;

  /// Raised with the event's name when playback crosses a clip event.
  Event<const std::string&> OnAnimationEvent;

  /// Binds the bones, enters the entry state and poses the rig. Null unbinds.
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const AnimatorController* controller() const { return controller_.get(); }

  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool IsTriggerSet(std::string_view name) const;

  /// Jumps to a state at once, without a cross-fade, at `normalizedTime` of
  /// its clip (no cycle offset added). False (with a warning) for an unknown
  /// state.
  bool Play(std::string_view state, float normalizedTime = 0.0f);

  /// Index of the playing state in the controller, -1 without one.
  int currentState() const { return state_; }
  /// Name of the playing state; empty without a controller.
  const std::string& currentStateName() const;
  bool IsInState(std::string_view name) const { return currentStateName() == name && state_ >= 0; }
  /// Played time of the state over its clip length: 2.25 is a quarter into
  /// the third loop; a one-shot clip stops at 1. A looping state marked
  /// cycleOffset starts at the animator's cycleOffset, not at 0.
  float normalizedTime() const;
  /// A cross-fade into the current state is still under way.
  bool isInTransition() const { return fadeS_ > 0.0f && fadeElapsed_ < fadeS_; }

  /// Reads the bones' current local placement as their rest pose, then
  /// poses them again. Call with the rig at rest (built or re-skinned).
  void Rebind();
  /// Plays `deltaSeconds` of game time on. The animation system calls it
  /// every frame for enabled animators; call it only for one that is not
  /// enabled (a picture posed off-line).
  void Advance(float deltaSeconds);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AnimatorSystem;

  void Bind();
  /// `offsetCycle`: a looping state marked cycleOffset starts at cycleOffset
  /// (not when Play names the time).
  void Enter(int state, float blendS, float normalizedTime = 0.0f, bool offsetCycle = true);
  bool TakeTriggerTransition();
  bool TakeExitTransition();
  /// Raises the events of the current state met between two played times;
  /// false when a handler changed the state or the controller.
  bool RaiseEvents(double from, double to, bool reachedEnd, uint32_t serial);
  void ApplyPose();
  void ApplyTablePose(const PoseTable& table);
  /// pose_ as the last table pose left it (ApplyTablePose places the bones
  /// without writing it; only a cross-fade's start reads it).
  void RefreshTablePose();
  void ResetToEntry();
  int TriggerOrWarn(std::string_view name) const;
  std::string OwnerName() const;

  std::shared_ptr<const AnimatorController> controller_;
  /// The bound bones as raw pointers, checked again (from bones_) after any
  /// of them was destroyed, or every time when another animator watches them.
  const std::vector<Transform*>& Bones();

  std::vector<Ref<Transform>> bones_;
  std::vector<Transform*> bonePtrs_;
  std::shared_ptr<TransformWatch> boneWatch_;  // set by a bone that goes
  bool bonesShared_ = false;
  std::vector<BonePose> rest_;
  std::vector<BonePose> pose_;    // applied last, as offsets from rest
  std::vector<BonePose> from_;    // where the cross-fade started
  std::vector<BonePose> sample_;  // scratch
  // The table the bones were last placed from and its rows for this rig's
  // rest (null: compose per bone); the phase and whether pose_ lags behind it.
  const PoseTable* placedTable_ = nullptr;
  const std::vector<BonePose>* placedRows_ = nullptr;
  float tablePhase_ = 0.0f;
  bool poseLags_ = false;
  std::vector<uint8_t> triggers_;
  int pendingTriggers_ = 0;
  int state_ = -1;
  double stateTime_ = 0.0;   // seconds played in the state, at its own speed
  bool endReached_ = false;  // a one-shot clip has played to its end
  float fadeS_ = 0.0f;
  float fadeElapsed_ = 0.0f;
  uint32_t serial_ = 0;          // bumped on every state entry and controller change
  mutable bool warned_ = false;  // one warning per animator about unknown trigger names
  int32_t systemIndex_ = -1;
};

}  // namespace sw
