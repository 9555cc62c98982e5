/*
 * Builds a sequence's timeline by turning each fluent call into a start time for the runner: the
 * cursor (the current end), the start of the tween added last, or a given second. Every call
 * resolves the handle again, so on a dead sequence it does nothing and still returns itself for
 * chaining.
 */
#include "engine/tween/sequence.h"

#include "engine/core/log.h"
#include "engine/tween/tween_runner.h"

namespace sw {

using tween_detail::Record;
using tween_detail::Runner;

namespace {
Record* Find(TweenId id) { return id.generation ? Runner::Get().Resolve(id) : nullptr; }
}  // namespace

Sequence Sequence::Create() { return Sequence(Runner::Get().Create(tween_detail::Kind::Sequence)); }

Sequence& Sequence::Append(const TweenHandle& tween) {
  if (Record* s = Find(id_)) Runner::Get().AddToSequence(*s, s->cursor, tween.id());
  return *this;
}

Sequence& Sequence::Join(const TweenHandle& tween) {
  // Intervals and callbacks leave lastStart alone, so a Join after them still lines up with the
  // previous tween.
  if (Record* s = Find(id_)) Runner::Get().AddToSequence(*s, s->lastStart, tween.id());
  return *this;
}

Sequence& Sequence::Insert(float seconds, const TweenHandle& tween) {
  if (Record* s = Find(id_)) Runner::Get().AddToSequence(*s, seconds, tween.id());
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  Record* s = Find(id_);
  if (!s || seconds <= 0.0f) return *this;
  // A nested sequence was sized when it joined its parent, so it cannot grow any more.
  if (s->started || s->parent != tween_detail::kNoSlot)
    Log::Error("Sequence: interval refused, the sequence has already started");
  else
    s->cursor += seconds;
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  if (Record* s = Find(id_)) Runner::Get().AddCallback(*s, s->cursor, std::move(fn));
  return *this;
}

Sequence& Sequence::InsertCallback(float seconds, std::function<void()> fn) {
  if (Record* s = Find(id_)) Runner::Get().AddCallback(*s, seconds, std::move(fn));
  return *this;
}

}  // namespace sw
