// The animator.
//
//  - binding bones and the rest pose
//  - triggers and states
//  - playback: time, exit transitions, events
//  - posing the rig
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/animator_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"

namespace sw {

namespace {

// A one-shot clip that ends hands on to the next state within the frame; a
// ring of exit transitions between zero-length clips would never stop.
constexpr int kMaxStatesPerFrame = 8;
// Loops whose events one frame may raise: far more than any real frame holds.
constexpr int64_t kMaxLoopsPerFrame = 100000;

// Has static storage because currentStateName returns a reference, which must outlive the call
// even when no state is playing.
const std::string kNoState;

// Depth-first search: each child is tested, then its whole subtree, before the next child, so the
// first match in that order wins when a name occurs twice. The starting transform itself is never
// tested. An object marked for destroy is not returned, which lets a replacement of the same name
// be found.
Transform* FindBelow(Transform* t, const std::string& name) {
  for (Transform* child : t->children()) {
    if (child->gameObject()->name() == name && !child->gameObject()->IsMarkedForDestroy()) return child;
    if (Transform* deep = FindBelow(child, name)) return deep;
  }
  return nullptr;
}

BonePose Placement(const Transform& t) { return {t.localPosition(), t.localRotation(), t.localScale()}; }

// Does not clamp: the caller keeps t in 0..1. A quarter of the way gives 0.0625 * 2.5 = 0.15625.
float SmoothStep(float t) { return t * t * (3.0f - 2.0f * t); }

// Between two neighbouring rows of a table, inline: this runs for every bone
// of every member each frame. Rotations take the short way, normalised.
inline Vector3 LerpFast(Vector3 a, Vector3 b, float w) {
  return {a.x + (b.x - a.x) * w, a.y + (b.y - a.y) * w, a.z + (b.z - a.z) * w};
}
// q and -q are the same rotation, so a negative dot product flips the sign of b's weight to take
// the shorter arc. Unit inputs then sum to a length of at least about 0.7 for w in 0..1, so the
// identity fallback is there for degenerate input such as zero quaternions, where normalising
// would divide by almost nothing.
inline Quaternion NlerpFast(Quaternion a, Quaternion b, float w) {
  const float s = Quaternion::Dot(a, b) < 0.0f ? -w : w;
  const float r = 1.0f - w;
  Quaternion q{a.x * r + b.x * s, a.y * r + b.y * s, a.z * r + b.z * s, a.w * r + b.w * s};
  const float n2 = Quaternion::Dot(q, q);
  if (n2 < 1e-24f) return Quaternion::identity();
  const float inv = 1.0f / std::sqrt(n2);
  return {q.x * inv, q.y * inv, q.z * inv, q.w * inv};
}

}  // namespace

// ---- binding bones and the rest pose ------------------------------------------------

Animator::Animator(std::shared_ptr<const AnimatorController> controller) { SetController(std::move(controller)); }

Animator::~Animator() {
  if (systemIndex_ >= 0) AnimatorSystem::Get().Remove(this);
}

// The per-bone and per-trigger arrays are sized first, since Enter and ApplyPose index them by the
// new controller's lists. A null controller empties them all and leaves no state playing.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  // Bumped here as well as in Enter: a null controller, or one without an entry state, never
  // reaches Enter, and a RaiseEvents loop that is under way must still notice the change.
  ++serial_;
  const size_t bones = controller_ ? controller_->bones().size() : 0;
  const size_t triggers = controller_ ? controller_->triggers().size() : 0;
  pose_.assign(bones, BonePose{});
  from_.assign(bones, BonePose{});
  sample_.assign(bones, BonePose{});
  triggers_.assign(triggers, 0);
  pendingTriggers_ = 0;
  // The old index belongs to the old controller's states and must not be used with the new one.
  state_ = -1;
  Bind();
  if (controller_ && controller_->entryState() >= 0) {
    Enter(controller_->entryState(), 0.0f);
    ApplyPose();
  }
}

// Fills bones_, bonePtrs_ and rest_ in step, one slot for each name in the controller's bone list.
// A missing bone still gets a slot, with a null pointer and a default rest, because clips address
// bones by index and skipping one would shift all that follow. Without a transform the lists stay
// empty, which OnEnable recognises by their size.
void Animator::Bind() {
  bones_.clear();
  bonePtrs_.clear();
  boneWatch_.reset();
  bonesShared_ = false;
  rest_.clear();
  // The placed rows were computed for the old rest pose. Without this reset, a rebind that plays
  // on from the same table would keep using them.
  placedTable_ = nullptr;
  placedRows_ = nullptr;
  if (!controller_ || !transform()) return;  // not attached yet: OnEnable binds
  std::string missing;
  for (const std::string& name : controller_->bones()) {
    Transform* bone = FindBelow(transform(), name);
    if (!bone) missing += (missing.empty() ? "\"" : ", \"") + name + "\"";
    bones_.emplace_back(bone);
    bonePtrs_.push_back(bone);
    rest_.push_back(bone ? Placement(*bone) : BonePose{});
  }
  // A new watch for each binding. One bone that refuses it is enough to set bonesShared_, since
  // the loss of that bone would not be reported here; Bones() then reads every pointer afresh on
  // each call.
  boneWatch_ = std::make_shared<TransformWatch>();
  for (Transform* bone : bonePtrs_)
    if (bone && !bone->Watch(boneWatch_)) bonesShared_ = true;
  if (!missing.empty())
    Log::Warning("Animator on " + OwnerName() + ": no bone named " + missing + " below it; left still");
}

// Callers must still test each entry for null. Clearing the flag after the refresh returns later
// calls to the plain pointers until another bone is lost.
const std::vector<Transform*>& Animator::Bones() {
  if (bonesShared_ || (boneWatch_ && boneWatch_->lost)) {
    for (size_t i = 0; i < bones_.size(); ++i) bonePtrs_[i] = bones_[i].Get();
    if (boneWatch_) boneWatch_->lost = false;
  }
  return bonePtrs_;
}

// State and played time are kept. The placement read here becomes the new rest, so calling it on a
// posed rig adds the pose twice: with rest x = 1 and an offset of 0.5 the bone stands at 1.5, and
// after a rebind it would go to 2.
void Animator::Rebind() {
  Bind();
  if (state_ >= 0) ApplyPose();
}

// The sizes differ when Bind had no transform to search. Once bound they match, so enabling again
// does not mistake a posed rig for its rest pose.
void Animator::OnEnable() {
  // A controller given to the constructor arrives before the component has
  // an object to look for bones under.
  if (controller_ && bones_.size() != controller_->bones().size()) Rebind();
  AnimatorSystem::Get().Add(this);
}

// The reset happens on the way out, so the rig already stands in its entry pose when it is enabled
// again. With keepStateOnDisable the state, its time and the set triggers all stay.
void Animator::OnDisable() {
  AnimatorSystem::Get().Remove(this);
  if (!keepStateOnDisable) ResetToEntry();
}

// Triggers are cleared even without a controller or an entry state. Enter also bumps serial_,
// which is how a RaiseEvents loop learns that its handler caused this reset.
void Animator::ResetToEntry() {
  std::fill(triggers_.begin(), triggers_.end(), uint8_t{0});
  pendingTriggers_ = 0;
  if (!controller_ || controller_->entryState() < 0) return;
  Enter(controller_->entryState(), 0.0f);
  ApplyPose();
}

std::string Animator::OwnerName() const { return gameObject() ? gameObject()->name() : std::string("(no object)"); }

// ---- triggers and states ----------------------------------------------------------

int Animator::TriggerOrWarn(std::string_view name) const {
  // A missing controller counts as an unknown name: the result is -1 and callers do nothing.
  int index = controller_ ? controller_->FindTrigger(name) : -1;
  if (index < 0 && !warned_) {
    warned_ = true;
    Log::Warning("Animator on " + OwnerName() +
                 (controller_ ? ": no trigger named \"" : ": no controller for trigger \"") + std::string(name) + "\"");
  }
  return index;
}

void Animator::SetTrigger(std::string_view name) {
  int index = TriggerOrWarn(name);
  if (index < 0) return;
  uint8_t& t = triggers_[static_cast<size_t>(index)];
  // pendingTriggers_ is the number of flags set, so it moves only when a flag flips. Counting a
  // second set of the same trigger would leave 1 behind after the trigger was taken, and
  // TakeTriggerTransition would scan the list every frame for nothing.
  if (!t) ++pendingTriggers_;
  t = 1;
}

void Animator::ResetTrigger(std::string_view name) {
  int index = TriggerOrWarn(name);
  if (index < 0) return;
  uint8_t& t = triggers_[static_cast<size_t>(index)];
  if (t) --pendingTriggers_;
  t = 0;
}

// Asks the controller directly, so polling an unknown name gives false without using up the
// animator's single warning.
bool Animator::IsTriggerSet(std::string_view name) const {
  int index = controller_ ? controller_->FindTrigger(name) : -1;
  return index >= 0 && triggers_[static_cast<size_t>(index)] != 0;
}

// Set triggers are left alone, so one of them may lead out of the new state on the next Advance.
// An unknown name leaves the current state playing.
bool Animator::Play(std::string_view state, float normalizedTime) {
  int index = controller_ ? controller_->FindState(state) : -1;
  if (index < 0) {
    Log::Warning("Animator on " + OwnerName() + ": no state named \"" + std::string(state) + "\" to play");
    return false;
  }
  Enter(index, 0.0f, normalizedTime, false);
  ApplyPose();
  return true;
}

const std::string& Animator::currentStateName() const {
  if (!controller_ || state_ < 0) return kNoState;
  return controller_->states()[static_cast<size_t>(state_)].name;
}

float Animator::normalizedTime() const {
  if (!controller_ || state_ < 0) return 0.0f;
  // AddState raises short clip lengths to kMinClipLengthS, so this does not divide by zero.
  return static_cast<float>(stateTime_ / controller_->states()[static_cast<size_t>(state_)].clip.length);
}

// The only place that changes state_ to a playing state. It does not pose the rig; the caller does
// that afterwards.
void Animator::Enter(int state, float blendS, float normalizedTime, bool offsetCycle) {
  const AnimatorState& s = controller_->states()[static_cast<size_t>(state)];
  if (blendS > 0.0f && state_ >= 0) {
    // The fade starts from the pose last applied, which may itself be halfway through another
    // fade, so an interrupted fade does not jump. The table path places bones without writing
    // pose_, so it has to be brought up to date before the copy.
    RefreshTablePose();
    from_ = pose_;
    fadeS_ = blendS;
  } else {
    fadeS_ = 0.0f;
  }
  fadeElapsed_ = 0.0f;
  state_ = state;
  // The start is in clip lengths: an offset of 0.3 on a 2 s loop begins at 0.6 s. A loop may start
  // beyond 1 (2.25 gives 4.5 s), while a one-shot clip is held to its end and a negative time
  // becomes 0.
  float start = std::max(0.0f, normalizedTime);
  if (offsetCycle && s.cycleOffset && s.clip.loop) start += std::clamp(cycleOffset, 0.0f, 1.0f);
  if (!s.clip.loop) start = std::min(start, 1.0f);
  stateTime_ = static_cast<double>(start) * s.clip.length;
  endReached_ = false;  // even at 1: the first advance raises the end and takes the exit
  ++serial_;
}

// Walks the list twice: pass 0 looks at any-state transitions (from is -1), pass 1 at those
// leaving the current state. Within a pass the first one added wins. Only the trigger of the
// transition taken is cleared; others stay set for a later call.
bool Animator::TakeTriggerTransition() {
  if (pendingTriggers_ == 0) return false;
  const std::vector<AnimatorTransition>& all = controller_->transitions();
  for (int pass = 0; pass < 2; ++pass) {
    for (const AnimatorTransition& t : all) {
      if (t.trigger < 0 || !triggers_[static_cast<size_t>(t.trigger)]) continue;
      if (pass == 0 && (t.from != -1 || (t.to == state_ && !t.canTransitionToSelf))) continue;
      if (pass == 1 && t.from != state_) continue;
      triggers_[static_cast<size_t>(t.trigger)] = 0;
      --pendingTriggers_;
      Enter(t.to, t.blendS);
      return true;
    }
  }
  return false;
}

// A negative trigger marks an exit transition. The first one added for this state wins; with none,
// the clip holds its last pose.
bool Animator::TakeExitTransition() {
  for (const AnimatorTransition& t : controller_->transitions()) {
    if (t.trigger >= 0 || t.from != state_) continue;
    Enter(t.to, t.blendS);
    return true;
  }
  return false;
}

// ---- playback -----------------------------------------------------------------------

void Animator::Advance(float deltaSeconds) {
  if (!controller_ || state_ < 0) return;
  const float step = deltaSeconds * std::max(0.0f, speed);
  if (!(step > 0.0f)) return;  // frozen (also catches NaN)
  // A handler may drop the last other reference to the controller.
  const std::shared_ptr<const AnimatorController> keep = controller_;
  // Done before any time is played, so the whole step runs in the new state.
  TakeTriggerTransition();
  float left = step;
  // Each hop plays one state until the step is used up or its clip ends. With a step of 0.016 s
  // and 0.01 s of a one-shot clip left at rate 1, the first hop uses 0.01 s and the exit state
  // gets the other 0.006 s.
  for (int hop = 0; hop < kMaxStatesPerFrame && left > 0.0f; ++hop) {
    const AnimatorState& s = keep->states()[static_cast<size_t>(state_)];
    const double length = s.clip.length;
    const double rate = std::max(0.0f, s.speed);
    const double from = stateTime_;
    double to = from + left * rate;
    float used = left;
    bool ends = false;
    if (!s.clip.loop && !endReached_ && to >= length) {
      ends = true;
      to = length;
      // used counts frame time, not clip time: 0.01 s of clip at rate 2 costs 0.005 s. At rate 0
      // only a state entered right at its end gets here, and the test avoids dividing zero by
      // zero.
      used = rate > 0.0 ? std::min(left, static_cast<float>((length - from) / rate)) : left;
    } else if (!s.clip.loop && endReached_) {
      to = length;  // holds its last pose
    }
    stateTime_ = to;
    fadeElapsed_ += used;
    left -= used;
    if (ends) endReached_ = true;
    // Time, fade and end flag are stored before the events go out, so a handler reads the new
    // values and its own Play is not overwritten afterwards. The early return skips ApplyPose
    // because Play, SetController and ResetToEntry pose the rig themselves.
    if (!RaiseEvents(from, to, ends, serial_)) return;  // a handler took over
    if (!ends || !TakeExitTransition()) break;
    TakeTriggerTransition();
  }
  // Posed once, after all hops. A fade begun in the loop therefore starts from the pose of the
  // previous ApplyPose.
  ApplyPose();
}

// A stretch includes its start but not its end, so an event on the boundary is raised once. For an
// event at 1.0 s, a frame from 0.9 to 1.0 leaves it and the frame from 1.0 to 1.1 raises it. The
// stretch that ends a one-shot clip includes its end too, as no later stretch would raise an event
// at time 1.
bool Animator::RaiseEvents(double from, double to, bool reachedEnd, uint32_t serial) {
  const AnimationClip& clip = controller_->states()[static_cast<size_t>(state_)].clip;
  // A held last pose has from equal to to and raises nothing. A clip entered at its end covers no
  // time either, but reachedEnd lets its final events through.
  if (clip.events.empty() || !(to > from || reachedEnd)) return true;
  const double length = clip.length;
  auto raise = [&](const ClipEvent& e) {
    OnAnimationEvent.Raise(e.name);
    return serial_ == serial;
  };
  if (!clip.loop) {
    for (const ClipEvent& e : clip.events) {
      const double at = e.time * length;
      if (at >= from && (at < to || (reachedEnd && at <= to)))
        if (!raise(e)) return false;
    }
    return true;
  }
  // Every loop the stretch meets, in order; loop k holds the points (k + t) * length.
  int64_t first = std::max<int64_t>(0, static_cast<int64_t>(std::floor(from / length)) - 1);
  // The search starts one loop early because an event at time 1 lies on the start of the next
  // loop. For a 2 s clip and from = 4.0, floor gives loop 2, yet loop 1's event at time 1 also
  // falls at 4.0 and must be raised, before loop 2's event at time 0.
  const int64_t last = static_cast<int64_t>(std::floor(to / length));
  if (last - first > kMaxLoopsPerFrame) {
    // Only a frame hours long gets here; its earlier loops are not replayed.
    Log::Warning("Animator on " + OwnerName() + ": one frame spans " + std::to_string(last - first) +
                 " loops; the events of its first " + std::to_string(last - first - kMaxLoopsPerFrame) +
                 " are dropped");
    first = last - kMaxLoopsPerFrame;
  }
  for (int64_t k = first; k <= last; ++k) {
    for (const ClipEvent& e : clip.events) {
      const double at = (static_cast<double>(k) + e.time) * length;
      if (at >= from && at < to)
        if (!raise(e)) return false;
    }
  }
  return true;
}

// ---- posing the rig ----------------------------------------------------------------

void Animator::ApplyPose() {
  if (!controller_ || state_ < 0) return;
  const AnimatorState& s = controller_->states()[static_cast<size_t>(state_)];
  // The table path does not blend with from_, so a fade takes the general path below. So does a
  // table with another bone count, since the table path reads one entry per element of pose_.
  if (s.clip.table && !isInTransition() && s.clip.table->bones == pose_.size()) {
    ApplyTablePose(*s.clip.table);
    return;
  }
  poseLags_ = false;
  // A clip may leave bones untouched, and those must read as rest rather than keep the previous
  // sample.
  std::fill(sample_.begin(), sample_.end(), BonePose{});
  if (s.clip.sample) {
    // A loop keeps only the fraction (2.25 becomes 0.25). A one-shot clip is clamped instead, as
    // wrapping would turn its end at 1 back into its start.
    double phase = stateTime_ / s.clip.length;
    if (s.clip.loop)
      phase -= std::floor(phase);
    else
      phase = std::clamp(phase, 0.0, 1.0);
    s.clip.sample(static_cast<float>(phase), PoseSpan(sample_));
  }
  if (isInTransition()) {
    // from_ is a fixed snapshot; the state being left does not play on. isInTransition ensures
    // fadeS_ is above 0. After 0.05 s of a 0.2 s fade the ratio is 0.25 and the weight about 0.16.
    const float w = SmoothStep(std::clamp(fadeElapsed_ / fadeS_, 0.0f, 1.0f));
    for (size_t i = 0; i < pose_.size(); ++i) pose_[i] = BonePose::Blend(from_[i], sample_[i], w);
  } else {
    pose_ = sample_;
  }
  const std::vector<Transform*>& bones = Bones();
  for (size_t i = 0; i < bones.size(); ++i) {
    Transform* bone = bones[i];
    if (!bone) continue;
    const BonePose& rest = rest_[i];
    const BonePose& p = pose_[i];
    bone->SetLocalPlacement(rest.position + rest.rotation * Vector3::Scale(rest.scale, p.position),
                            rest.rotation * p.rotation, Vector3::Scale(rest.scale, p.scale));
  }
}

// The steady state of a crowd: a looping clip straight from its table, no
// cross-fade, each bone read, blended and placed in one pass.
void Animator::ApplyTablePose(const PoseTable& table) {
  double phase = stateTime_ / controller_->states()[static_cast<size_t>(state_)].clip.length;
  phase -= std::floor(phase);
  // Looked up only when the table changes, since PlacedFor compares whole rest poses. A null
  // answer is remembered as well, so a refused rig does not ask again each frame.
  if (placedTable_ != &table) {
    placedTable_ = &table;
    placedRows_ = rest_.size() == table.bones ? table.PlacedFor(rest_) : nullptr;
  }
  const BonePose* a = nullptr;
  const BonePose* b = nullptr;
  float w = 0.0f;
  tablePhase_ = static_cast<float>(phase);
  table.Locate(tablePhase_, a, b, w);
  if (placedRows_) {
    // The rows already hold each bone's final placement: a lerp of those is
    // the lerp of the offsets placed (rest applies linearly to each part).
    const BonePose* base = table.poses.data();
    // The placed rows have the same layout as the table's poses, so the distance from the table's
    // start carries over: with 3 bones, row 2 starts at element 6 in both.
    const BonePose* pa = placedRows_->data() + (a - base);
    const BonePose* pb = placedRows_->data() + (b - base);
    const std::vector<Transform*>& bones = Bones();
    for (size_t i = 0; i < bones.size(); ++i) {
      Transform* bone = bones[i];
      if (!bone) continue;
      bone->SetLocalPlacement(LerpFast(pa[i].position, pb[i].position, w), NlerpFast(pa[i].rotation, pb[i].rotation, w),
                              LerpFast(pa[i].scale, pb[i].scale, w));
    }
    poseLags_ = true;
    return;
  }
  poseLags_ = false;
  const std::vector<Transform*>& bones = Bones();
  // Runs over pose_ rather than the bones, so the offsets are complete for a later fade even where
  // a bone is missing.
  for (size_t i = 0; i < pose_.size(); ++i) {
    BonePose& p = pose_[i];
    p.position = LerpFast(a[i].position, b[i].position, w);
    p.rotation = NlerpFast(a[i].rotation, b[i].rotation, w);
    p.scale = LerpFast(a[i].scale, b[i].scale, w);
    Transform* bone = i < bones.size() ? bones[i] : nullptr;
    if (!bone) continue;
    const BonePose& rest = rest_[i];
    bone->SetLocalPlacement(rest.position + rest.rotation * Vector3::Scale(rest.scale, p.position),
                            rest.rotation * p.rotation, Vector3::Scale(rest.scale, p.scale));
  }
}

// Works from tablePhase_, not stateTime_: by the time Enter calls this, Advance may have moved the
// time on, and the fade has to start from what the bones last showed.
void Animator::RefreshTablePose() {
  if (!poseLags_ || !placedTable_) return;
  poseLags_ = false;
  const BonePose* a = nullptr;
  const BonePose* b = nullptr;
  float w = 0.0f;
  placedTable_->Locate(tablePhase_, a, b, w);
  for (size_t i = 0; i < pose_.size() && i < placedTable_->bones; ++i) {
    pose_[i] = {LerpFast(a[i].position, b[i].position, w), NlerpFast(a[i].rotation, b[i].rotation, w),
                LerpFast(a[i].scale, b[i].scale, w)};
  }
}

// Rest poses are compared exactly, value by value, so only identical rigs share rows. Known rest
// poses are still found once the limit is reached; a new one, or one with the wrong bone count,
// gets null.
const std::vector<BonePose>* PoseTable::PlacedFor(const std::vector<BonePose>& rest) const {
  auto same = [](const BonePose& x, const BonePose& y) {
    return x.position == y.position && x.rotation == y.rotation && x.scale == y.scale;
  };
  for (const auto& p : placed_)
    if (std::equal(p->rest.begin(), p->rest.end(), rest.begin(), rest.end(), same)) return &p->rows;
  if (placed_.size() >= kMostPlacedRigs || rest.size() != bones) return nullptr;
  auto entry = std::make_unique<Placed>();
  entry->rest = rest;
  entry->rows.resize(poses.size());
  for (size_t k = 0; k < poses.size(); ++k) {
    // Rows lie one after another, so the remainder is the bone: with 3 bones, element 7 is bone 1
    // of row 2.
    const BonePose& r = rest[k % bones];
    const BonePose& p = poses[k];
    entry->rows[k] = {r.position + r.rotation * Vector3::Scale(r.scale, p.position), r.rotation * p.rotation,
                      Vector3::Scale(r.scale, p.scale)};
  }
  // Each entry is held by pointer, so the rows that animators keep in placedRows_ stay where they
  // are when this vector grows.
  placed_.push_back(std::move(entry));
  return &placed_.back()->rows;
}

}  // namespace sw
