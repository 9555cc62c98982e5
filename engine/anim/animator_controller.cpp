/*
 * Builds the graph that an animator plays: states with their clips, triggers, and the transitions
 * between them, held in lists and addressed by index. Names are resolved while building, so a
 * state must be added before a transition or the entry names it. Triggers need no such step, as
 * the first transition to use one creates it. A refused call logs an error and leaves the graph
 * unchanged. A looping clip can go through Tabulated first, which swaps its sampler for one that
 * blends stored rows.
 */
#include "engine/anim/animator_controller.h"

#include <algorithm>
#include <memory>

#include "engine/core/log.h"

namespace sw {

namespace {
// The animator divides by the clip length, so it must stay above zero.
constexpr float kMinClipLengthS = 0.01f;
}

BonePose BonePose::Blend(const BonePose& a, const BonePose& b, float t) {
  return {Vector3::Lerp(a.position, b.position, t), Quaternion::Lerp(a.rotation, b.rotation, t),
          Vector3::Lerp(a.scale, b.scale, t)};
}

AnimationClip Tabulated(AnimationClip clip, size_t bones, int frames) {
  // Fewer than two rows would leave no neighbour to interpolate towards.
  if (!clip.loop || !clip.sample || bones == 0 || frames < 2) return clip;
  auto table = std::make_shared<PoseTable>();
  table->bones = bones;
  table->frames = frames;
  table->poses.resize(bones * static_cast<size_t>(frames));
  for (int k = 0; k < frames; ++k) {
    // The new rows hold default poses, so the sampler starts from rest as it expects. Row k is
    // time k / frames: with 256 frames the last row is 255/256, and the stretch up to 1 blends
    // back into row 0.
    PoseSpan row(table->poses.data() + bones * static_cast<size_t>(k), bones);
    clip.sample(static_cast<float>(k) / static_cast<float>(frames), row);
  }
  clip.table = table;
  // The sampler shares ownership of the table, so copies of the clip may outlive this one. At 256
  // frames, t = 0.501 falls at 128.256: row 128 blended with row 129 at weight 0.256. A span
  // longer than the table keeps its remaining bones as they arrived.
  clip.sample = [table = clip.table](float t, PoseSpan pose) {
    const BonePose* a = nullptr;
    const BonePose* b = nullptr;
    float w = 0.0f;
    table->Locate(t, a, b, w);
    const size_t n = std::min(table->bones, pose.size());
    for (size_t i = 0; i < n; ++i) pose[i] = BonePose::Blend(a[i], b[i], w);
  };
  return clip;
}

AnimatorController::AnimatorController(std::vector<std::string> bones) : bones_(std::move(bones)) {}

int AnimatorController::AddState(std::string name, AnimationClip clip, float speed, bool cycleOffset) {
  // Lookups return the first match, so a second state of the same name could never be reached by
  // name.
  if (FindState(name) >= 0) {
    Log::Error("AnimatorController: a state named \"" + name + "\" exists already; the second is not added");
    return -1;
  }
  clip.length = std::max(clip.length, kMinClipLengthS);
  // RaiseEvents looks back just one loop and raises events in list order, so times must lie in
  // 0..1 and be sorted. The stable sort keeps events of equal time in the order given.
  for (ClipEvent& e : clip.events) e.time = std::clamp(e.time, 0.0f, 1.0f);
  std::stable_sort(clip.events.begin(), clip.events.end(),
                   [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
  states_.push_back({std::move(name), std::move(clip), speed, cycleOffset});
  return static_cast<int>(states_.size()) - 1;
}

// Transitions naming the same trigger share one index. An animator sizes its flags in
// SetController, so the triggers must be complete before the controller is handed over.
int AnimatorController::TriggerIndex(std::string_view name) {
  int found = FindTrigger(name);
  if (found >= 0) return found;
  triggers_.emplace_back(name);
  return static_cast<int>(triggers_.size()) - 1;
}

// index is written on failure too, as -1.
bool AnimatorController::Resolve(std::string_view name, int& index, std::string_view what) const {
  index = FindState(name);
  if (index >= 0) return true;
  Log::Error("AnimatorController: " + std::string(what) + " names no state \"" + std::string(name) + "\"; not added");
  return false;
}

bool AnimatorController::AddTransition(std::string_view from, std::string_view trigger, std::string_view to,
                                       float blendS) {
  AnimatorTransition t;
  if (!Resolve(from, t.from, "a transition") || !Resolve(to, t.to, "a transition")) return false;
  if (trigger.empty()) {
    Log::Error("AnimatorController: the transition from \"" + std::string(from) + "\" has no trigger; not added");
    return false;
  }
  // Reached only after all checks, so a refused transition leaves no unused trigger behind. A
  // negative blend time becomes 0, a cut without a fade.
  t.trigger = TriggerIndex(trigger);
  t.blendS = std::max(0.0f, blendS);
  transitions_.push_back(t);
  return true;
}

bool AnimatorController::AddAnyStateTransition(std::string_view trigger, std::string_view to, float blendS,
                                               bool canTransitionToSelf) {
  // from keeps its default, which the animator reads as any state.
  AnimatorTransition t;
  if (!Resolve(to, t.to, "an any-state transition")) return false;
  if (trigger.empty()) {
    Log::Error("AnimatorController: the any-state transition to \"" + std::string(to) + "\" has no trigger; not added");
    return false;
  }
  t.trigger = TriggerIndex(trigger);
  t.blendS = std::max(0.0f, blendS);
  // When false, a trigger set while `to` is already playing is not consumed by this transition and
  // stays set.
  t.canTransitionToSelf = canTransitionToSelf;
  transitions_.push_back(t);
  return true;
}

bool AnimatorController::AddExitTransition(std::string_view from, std::string_view to, float blendS) {
  // The trigger index keeps its default, which marks this as an exit transition. One on a looping
  // clip brings a warning but is still added.
  AnimatorTransition t;
  if (!Resolve(from, t.from, "an exit transition") || !Resolve(to, t.to, "an exit transition")) return false;
  if (states_[static_cast<size_t>(t.from)].clip.loop) {
    Log::Warning("AnimatorController: the clip of \"" + std::string(from) +
                 "\" loops, so its exit transition is never taken");
  }
  t.blendS = std::max(0.0f, blendS);
  transitions_.push_back(t);
  return true;
}

// On failure entry_ stays as it was.
bool AnimatorController::SetEntryState(std::string_view name) {
  int index = FindState(name);
  if (index < 0) {
    Log::Error("AnimatorController: no entry state \"" + std::string(name) + "\"; the first state stays the entry");
    return false;
  }
  entry_ = index;
  return true;
}

int AnimatorController::FindState(std::string_view name) const {
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindTrigger(std::string_view name) const {
  for (size_t i = 0; i < triggers_.size(); ++i)
    if (triggers_[i] == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindBone(std::string_view name) const {
  for (size_t i = 0; i < bones_.size(); ++i)
    if (bones_[i] == name) return static_cast<int>(i);
  return -1;
}

}  // namespace sw
