/*
 * Connects the public handles to the pooled records of the runner. Creation fills a fresh record
 * and returns its id; from then on each handle call resolves that id and does nothing when the
 * record has died. Settings are written straight into the record, while kill, complete and rewind
 * go through the runner because they may move values and fire callbacks. The operations by target
 * apply the same runner calls to each matching record.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/tween/tween_runner.h"

namespace sw {

using tween_detail::Record;
using tween_detail::Runner;

namespace {
// A default handle has generation 0 and is answered here without creating the runner.
Record* Find(TweenId id) { return id.generation ? Runner::Get().Resolve(id) : nullptr; }
}  // namespace

// ---- creation ---------------------------------------------------------------------

namespace tween_detail {

TweenId CreateCustom(int dims, Getter getter, Setter setter, const Values& end, float duration, const Object* target) {
  Runner& runner = Runner::Get();
  TweenId id = runner.Create(Kind::Tween);
  Record& r = runner.At(id.slot);
  r.property = Property::Custom;
  r.dims = static_cast<uint8_t>(std::clamp(dims, 1, 4));
  r.get = std::move(getter);
  r.set = std::move(setter);
  r.end = end;
  // A negative duration counts as 0, which playback treats as being at the end of the loop at
  // once.
  r.duration = std::max(0.0f, duration);
  if (target) r.target = target->id();
  return id;
}

TweenId CreateProperty(Property property, Transform* transform, const Values& end, float duration) {
  if (!transform) {
    Log::Warning("Tween: no transform to animate");
    // The empty id turns every setting chained onto the returned tween into a no-op, so callers
    // need no check of their own.
    return {};
  }
  Runner& runner = Runner::Get();
  TweenId id = runner.Create(Kind::Tween);
  Record& r = runner.At(id.slot);
  r.property = property;
  r.dims = (property == Property::Rotation || property == Property::LocalRotation) ? 4 : 3;
  // The transform is both the object written to and the key for operations by target. SetTarget
  // later replaces only the key; the tween still stops when either object is gone.
  r.subject = transform->id();
  r.target = transform->id();
  r.end = end;
  r.duration = std::max(0.0f, duration);
  return id;
}

}  // namespace tween_detail

// ---- handles ------------------------------------------------------------------------

bool TweenHandle::IsActive() const { return Find(id_) != nullptr; }

bool TweenHandle::IsPlaying() const {
  Record* r = Find(id_);
  if (!r) return false;
  // A nested tween has no pause state of its own, and its end is marked by completeFired: only
  // top-level records get `finished` set.
  if (r->parent != tween_detail::kNoSlot) {
    const Record& seq = Runner::Get().At(r->parent);
    return !seq.paused && !seq.finished && !r->completeFired;
  }
  return !r->paused && !r->finished;
}

bool TweenHandle::IsComplete() const {
  Record* r = Find(id_);
  return r && (r->finished || r->completeFired);
}

float TweenHandle::Duration(bool includeLoops) const {
  Record* r = Find(id_);
  if (!r) return 0.0f;
  float one = r->duration;
  // A sequence's duration is fixed when it starts; until then the cursor holds the length built so
  // far.
  if (r->kind == tween_detail::Kind::Sequence && !r->started) one = r->cursor;
  if (!includeLoops) return one;
  if (r->loops == -1) return std::numeric_limits<float>::infinity();
  return one * static_cast<float>(std::max(r->loops, 1));
}

void TweenHandle::Kill(bool complete) {
  if (Record* r = Find(id_)) Runner::Get().Kill(*r, complete);
}
void TweenHandle::Complete() {
  if (Record* r = Find(id_)) Runner::Get().Complete(*r);
}
void TweenHandle::Rewind() {
  if (Record* r = Find(id_)) Runner::Get().Rewind(*r);
}
void TweenHandle::Restart() {
  Record* r = Find(id_);
  // Rewind already covers both cases, silently for a dead handle and with a warning for a nested
  // tween, and the unpausing below must not follow either.
  if (!r || r->parent != tween_detail::kNoSlot) return Rewind();
  Runner::Get().Rewind(*r);
  r->paused = false;
}
void TweenHandle::Pause() {
  if (Record* r = Find(id_)) {
    if (r->parent != tween_detail::kNoSlot)
      Log::Warning("Tween: a tween inside a sequence pauses with its sequence");
    else
      r->paused = true;
  }
}
void TweenHandle::Play() {
  if (Record* r = Find(id_)) {
    if (r->parent != tween_detail::kNoSlot)
      Log::Warning("Tween: a tween inside a sequence plays with its sequence");
    else
      r->paused = false;
  }
}

void TweenHandle::ApplyEase(Ease ease) {
  if (Record* r = Find(id_)) r->ease = ease;
}
void TweenHandle::ApplyDelay(float seconds) {
  if (Record* r = Find(id_)) r->delay = std::max(0.0f, seconds);
}
void TweenHandle::ApplyLoops(int loops, LoopType type) {
  Record* r = Find(id_);
  if (!r) return;
  // A nested tween has to end within its slot, so endless becomes one play. Elsewhere every
  // negative count is stored as -1, the endless marker, and 0 becomes 1.
  if (loops < 0 && r->parent != tween_detail::kNoSlot) loops = 1;
  r->loops = loops < 0 ? -1 : std::max(loops, 1);
  r->loopType = type;
}
void TweenHandle::ApplyUpdate(bool independentOfTimeScale) {
  if (Record* r = Find(id_)) r->unscaled = independentOfTimeScale;
}
void TweenHandle::ApplyTarget(const Object* target) {
  // Null clears the key, so the tween is no longer tied to the life of any target.
  if (Record* r = Find(id_)) r->target = target ? target->id() : ObjectId{};
}
void TweenHandle::ApplyRelative(bool relative) {
  if (Record* r = Find(id_)) {
    // The offset is folded into the end value once, at the start, and a rewound tween still counts
    // as started.
    if (r->started)
      Log::Warning("Tween: SetRelative after the tween started has no effect");
    else
      r->relative = relative;
  }
}
void TweenHandle::ApplyAutoKill(bool autoKill) {
  if (Record* r = Find(id_)) r->autoKill = autoKill;
}
void TweenHandle::ApplyOnComplete(std::function<void()> fn) {
  if (Record* r = Find(id_)) r->onComplete = std::move(fn);
}
void TweenHandle::ApplyOnUpdate(std::function<void()> fn) {
  if (Record* r = Find(id_)) r->onUpdate = std::move(fn);
}

// ---- by target ----------------------------------------------------------------------

void Tweens::Install() { Runner::Get(); }

int Tweens::Kill(const Object* target, bool complete) {
  Runner& runner = Runner::Get();
  return runner.ForTarget(target, [&](Record& r) { runner.Kill(r, complete); });
}

int Tweens::Complete(const Object* target) {
  Runner& runner = Runner::Get();
  return runner.ForTarget(target, [&](Record& r) { runner.Complete(r); });
}

int Tweens::Rewind(const Object* target) {
  Runner& runner = Runner::Get();
  return runner.ForTarget(target, [&](Record& r) { runner.Rewind(r); });
}

int Tweens::Pause(const Object* target) {
  return Runner::Get().ForTarget(target, [](Record& r) { r.paused = true; });
}

int Tweens::Play(const Object* target) {
  return Runner::Get().ForTarget(target, [](Record& r) { r.paused = false; });
}

bool Tweens::IsTweening(const Object* target) {
  bool playing = false;
  // A tween kept alive after completing does not count as playing.
  Runner::Get().ForTarget(target, [&](Record& r) { playing = playing || (!r.paused && !r.finished); });
  return playing;
}

void Tweens::KillAll(bool complete) { Runner::Get().KillAll(complete); }
int Tweens::ActiveCount() { return Runner::Get().ActiveCount(); }
size_t Tweens::PoolSize() { return Runner::Get().PoolSize(); }

}  // namespace sw
