// The tween runner.
//
//  - reading and writing values
//  - playback: loops, nested items, seeking
//  - the runner: pool, frame update, kill / complete / rewind
#include "engine/tween/tween_runner.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"

namespace sw::tween_detail {

// Resets the record for reuse but keeps three things: the slot, which is its place in the pool;
// the generation, so that old handles stay stale; and the capacity of the item list, so that a
// reused sequence need not allocate again.
void Record::Clear() {
  uint32_t keepGeneration = generation;
  uint32_t keepSlot = slot;
  std::vector<SequenceItem> keepItems = std::move(items);
  keepItems.clear();
  *this = Record{};
  generation = keepGeneration;
  slot = keepSlot;
  items = std::move(keepItems);
}

namespace {

// ---- reading and writing values ---------------------------------------------

Transform* SubjectOf(const Record& r) { return static_cast<Transform*>(Object::Resolve(r.subject)); }

// Read and Write use the transform without a null check, so this must hold before either is
// called. A custom tween without a target always passes.
bool Alive(const Record& r) {
  if (r.target && !Object::Resolve(r.target)) return false;
  if (r.property != Property::Custom && !SubjectOf(r)) return false;
  return true;
}

Values FromQuaternion(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
Quaternion ToQuaternion(const Values& v) { return {v[0], v[1], v[2], v[3]}; }
Values FromVector(Vector3 v) { return {v.x, v.y, v.z, 0.0f}; }
Vector3 ToVector(const Values& v) { return {v[0], v[1], v[2]}; }

Values Read(const Record& r) {
  Transform* t = SubjectOf(r);
  switch (r.property) {
    case Property::Custom:
      return r.get ? r.get() : Values{};
    case Property::Position:
      return FromVector(t->position());
    case Property::LocalPosition:
      return FromVector(t->localPosition());
    case Property::LocalScale:
      return FromVector(t->localScale());
    case Property::Rotation:
      return FromQuaternion(t->rotation());
    case Property::LocalRotation:
      return FromQuaternion(t->localRotation());
  }
  return {};
}

bool IsRotation(const Record& r) { return r.property == Property::Rotation || r.property == Property::LocalRotation; }

void Write(Record& r, float eased) {
  if (IsRotation(r)) {
    // Component-wise blending would not keep a unit quaternion, so rotations take their own path
    // and never reach the switch below.
    Quaternion q = Quaternion::Slerp(ToQuaternion(r.start), ToQuaternion(r.end), eased);
    Transform* t = SubjectOf(r);
    if (r.property == Property::Rotation)
      t->SetRotation(q);
    else
      t->SetLocalRotation(q);
    return;
  }
  Values v{};
  // Unclamped: from 10 to 20 with an eased progress of 1.1 the value is 21. Components beyond dims
  // stay 0.
  for (int i = 0; i < r.dims; ++i) v[i] = r.start[i] + (r.end[i] - r.start[i]) * eased;
  switch (r.property) {
    case Property::Custom:
      if (r.set) r.set(v);
      break;
    case Property::Position:
      SubjectOf(r)->SetPosition(ToVector(v));
      break;
    case Property::LocalPosition:
      SubjectOf(r)->SetLocalPosition(ToVector(v));
      break;
    case Property::LocalScale:
      SubjectOf(r)->SetLocalScale(ToVector(v));
      break;
    default:
      break;
  }
}

// ---- playback -------------------------------------------------------------------

int PlayCount(const Record& r) { return std::max(r.loops, 1); }

/// Seconds a nested record fills on its sequence's timeline.
float Span(const Record& r) { return r.delay + r.duration * static_cast<float>(PlayCount(r)); }

// On a yoyo the loops with an even index (0, 2...) run forward and the odd ones back, so only the
// parity of completedLoops matters here.
bool Forward(const Record& r) { return r.loopType == LoopType::Restart || r.completedLoops % 2 == 0; }

/// Linear progress of the current loop, 0..1, reversed on the back half of a yoyo.
float Progress(const Record& r) {
  // With no duration there is nothing to divide by, and the loop counts as complete.
  float p = r.duration > 0.0f ? std::clamp(r.loopTime / r.duration, 0.0f, 1.0f) : 1.0f;
  return Forward(r) ? p : 1.0f - p;
}

// Callbacks are moved out while they run, so they may replace themselves.
void Fire(std::function<void()>& slot) {
  if (!slot) return;
  std::function<void()> fn = std::move(slot);
  slot = nullptr;
  fn();
  // Put back so that it can fire again after a restart, unless the callback installed a successor.
  if (!slot) slot = std::move(fn);
}

// Moves records along their time: AdvanceLoops steps by a delta, SeekChild jumps to a place in a
// parent's slot, and both end in Evaluate. For a sequence Evaluate calls SeekItems, which calls
// SeekChild for the items, so nesting is handled by recursion. User code may run at nearly every
// level, hence the repeated checks of `alive`.
class Playback {
 public:
  explicit Playback(Runner& runner) : runner_(runner) {}

  /// Reads the start value (a tween) or sizes the timeline (a sequence).
  void Startup(Record& r) {
    // `started` survives a rewind, so the start value is read once and a relative end is shifted
    // once.
    if (r.started) return;
    r.started = true;
    if (r.kind == Kind::Sequence) {
      float end = r.cursor;
      for (const SequenceItem& item : r.items)
        if (item.slot != kNoSlot) end = std::max(end, item.start + Span(runner_.At(item.slot)));
      r.duration = end;
      r.timelinePos = 0.0f;
      return;
    }
    // For a relative move with start (1, 2, 3) and end (0, 1, 0), the end becomes (1, 3, 3) below.
    r.start = Read(r);
    if (!r.relative) return;
    if (IsRotation(r))
      r.end = FromQuaternion(ToQuaternion(r.start) * ToQuaternion(r.end));
    else
      for (int i = 0; i < r.dims; ++i) r.end[i] += r.start[i];
  }

  /// Applies the record's current loop position. False when its target is gone.
  bool Evaluate(Record& r) {
    if (!Alive(r)) return false;
    float eased = sw::Evaluate(r.ease, Progress(r));
    if (r.kind == Kind::Tween) {
      Write(r, eased);
    } else {
      // The ease of a sequence bends its playhead, so an overshooting or bouncing curve can move
      // it backwards in the middle of a loop.
      float pos = eased * r.duration;
      float prev = r.timelinePos;
      r.timelinePos = pos;
      SeekItems(r, prev, pos);
    }
    return true;
  }

  /// Moves a started record `dt` seconds on (delay already over). True when it
  /// reached the end of its last loop.
  bool AdvanceLoops(Record& r, float dt, int maxWraps = 1000) {
    // Without a duration no time can be used up, so all loops collapse into one step. The last
    // loop decides the result: two yoyo loops give completedLoops = 1, a backward loop, and so the
    // start value. An endless one is applied every frame and never reports an end.
    if (r.duration <= 0.0f) {
      if (r.loops == -1) {
        r.loopTime = 0.0f;
        Evaluate(r);
        return false;
      }
      r.completedLoops = PlayCount(r) - 1;
      r.loopTime = 0.0f;
      Evaluate(r);
      return true;
    }
    r.loopTime += dt;
    if (r.kind == Kind::Tween) return WrapTween(r);
    // A sequence goes through its loops one at a time so that each pass visits its items and
    // callbacks up to the end. With a duration of 0.5 and a step of 1.2 from the start, two loops
    // finish (1.2, 0.7, 0.2 left) and the third is shown at 0.2. maxWraps bounds the work of one
    // very long step.
    for (int wraps = 0; r.loopTime >= r.duration && wraps < maxWraps; ++wraps) {
      float leftover = r.loopTime - r.duration;
      r.loopTime = r.duration;
      if (r.loops != -1 && r.completedLoops + 1 >= r.loops) {
        Evaluate(r);
        return true;
      }
      Evaluate(r);
      // A callback may have killed the sequence; starting another loop would write values again.
      if (!r.alive) return false;
      NextLoop(r);
      r.loopTime = leftover;
    }
    // Matters when the wrap limit was hit: the surplus time is dropped.
    r.loopTime = std::min(r.loopTime, r.duration);
    Evaluate(r);
    return false;
  }

  /// Puts a nested record at `t` seconds of its slot (0..Span), forward or back.
  void SeekChild(Record& c, float t, bool forward) {
    if (!Alive(c)) return;  // its target is gone: it stays where it was
    if (t < c.delay) {
      // Moving back into the delay restores the start value. An item that never started has none
      // and is left untouched.
      if (c.started) ToStart(c);
      c.delayElapsed = t;
      return;
    }
    c.delayElapsed = c.delay;
    float after = t - c.delay;
    // The start value is read here, when the timeline first passes the delay, so it includes what
    // earlier items did.
    Startup(c);
    if (c.kind == Kind::Tween) {
      SetTweenTime(c, after);
      Evaluate(c);
    } else {
      SeekSequence(c, after);
    }
    if (!c.alive) return;
    Fire(c.onUpdate);
    // SeekItems clamps t to this same Span expression, so the end compares equal without a
    // tolerance. completeFired keeps later seeks at the end from firing again.
    if (forward && t >= Span(c) && !c.completeFired && c.alive) {
      c.completeFired = true;
      Fire(c.onComplete);
    }
  }

  /// Every item of a sequence back to its start, last item first.
  void RewindItems(Record& seq) {
    // The order matters when items share a property. With A scaling 1 to 1.2 and then B scaling
    // 1.2 to 1, B is put back first and writes 1.2, then A writes 1, the value before the
    // sequence.
    for (size_t k = seq.items.size(); k-- > 0;) {
      SequenceItem& item = seq.items[k];
      item.fired = false;
      if (item.slot == kNoSlot) continue;
      Record& c = runner_.At(item.slot);
      if (c.started) SeekChild(c, 0.0f, false);
      c.completeFired = false;
      if (!seq.alive) return;
    }
    seq.timelinePos = 0.0f;
  }

  /// Back to the start of the first loop, values included.
  void ToStart(Record& r) {
    // Loop 0 runs forward whatever the loop type, so zero time gives a tween's start value.
    r.completedLoops = 0;
    r.loopTime = 0.0f;
    if (r.kind == Kind::Tween)
      Evaluate(r);
    else
      RewindItems(r);
  }

 private:
  bool WrapTween(Record& r) {
    if (r.loopTime >= r.duration) {
      // A plain tween can skip whole loops by arithmetic, as nothing has to be visited in between.
      // With 3 loops of 0.5, one completed and loopTime at 1.1, wraps is 2; 1 + 2 reaches 3, so it
      // ends on loop index 2.
      double wraps = std::floor(static_cast<double>(r.loopTime) / r.duration);
      if (r.loops != -1 && r.completedLoops + wraps >= r.loops) {
        r.completedLoops = r.loops - 1;
        r.loopTime = r.duration;
        Evaluate(r);
        return true;
      }
      // The clamp absorbs rounding from the conversion back to float.
      r.loopTime = std::clamp(static_cast<float>(r.loopTime - wraps * r.duration), 0.0f, r.duration);
      if (r.loops == -1)
        r.completedLoops = static_cast<int>((r.completedLoops + static_cast<int64_t>(wraps)) % 2);
      else
        r.completedLoops += static_cast<int>(wraps);
    }
    Evaluate(r);
    return false;
  }

  void NextLoop(Record& seq) {
    // Endless sequences also keep just the parity of the loop.
    seq.completedLoops = seq.loops == -1 ? (seq.completedLoops + 1) % 2 : seq.completedLoops + 1;
    // A Restart loop must undo the items before it replays them. A yoyo has already played them
    // back, so it only arms its callbacks again, and only when the coming pass runs forward.
    if (seq.loopType == LoopType::Restart) {
      RewindItems(seq);
    } else if (Forward(seq)) {
      for (SequenceItem& item : seq.items) item.fired = false;
    }
  }

  // Sets an absolute position, so it works in both directions. With 2 loops of 0.5, 0.7 seconds is
  // loop 1 at 0.2, while 1.0 stays at the end of loop 1 instead of wrapping to a loop 2 that does
  // not exist.
  static void SetTweenTime(Record& c, float after) {
    if (c.duration <= 0.0f) {
      c.completedLoops = PlayCount(c) - 1;
      c.loopTime = 0.0f;
      return;
    }
    int loops = PlayCount(c);
    double k = std::floor(static_cast<double>(after) / c.duration);
    if (k >= loops) {
      c.completedLoops = loops - 1;
      c.loopTime = c.duration;
    } else {
      c.completedLoops = static_cast<int>(k);
      c.loopTime = std::clamp(static_cast<float>(after - k * c.duration), 0.0f, c.duration);
    }
  }

  void SeekSequence(Record& s, float after) {
    // Time played so far over all loops. This needs a true loop count, which holds because nested
    // records are never endless.
    float current = static_cast<float>(s.completedLoops) * s.duration + s.loopTime;
    if (after >= current) {
      // Forward moves go through AdvanceLoops so that the loops in between still play their items
      // and callbacks.
      AdvanceLoops(s, after - current, PlayCount(s) + 1);
      return;
    }
    // Going back within the current loop only moves the playhead.
    if (s.duration > 0.0f && after >= static_cast<float>(s.completedLoops) * s.duration) {
      s.loopTime = after - static_cast<float>(s.completedLoops) * s.duration;
      Evaluate(s);
      return;
    }
    // The target lies in an earlier loop: rewind everything and play forward again up to it, which
    // also arms and fires the callbacks on the way again.
    ToStart(s);
    if (s.alive) AdvanceLoops(s, after, PlayCount(s) + 1);
  }

  /// Moves the items of a sequence whose slots meet the stretch prev..cur.
  void SeekItems(Record& seq, float prev, float cur) {
    const bool forward = cur >= prev;
    const float lo = std::min(prev, cur);
    const float hi = std::max(prev, cur);
    const size_t n = seq.items.size();  // items never change once a sequence plays
    for (size_t k = 0; k < n && seq.alive; ++k) {
      // Backwards the items run in reverse order, so where several write one property the earliest
      // has the last word.
      SequenceItem& item = seq.items[forward ? k : n - 1 - k];
      if (item.slot == kNoSlot) {
        // Tests the position reached, not the stretch crossed, so a callback at 0 fires on the
        // first step; `fired` prevents repeats.
        if (forward && !item.fired && cur >= item.start) {
          item.fired = true;
          if (item.callback) item.callback();
        }
        continue;
      }
      Record& c = runner_.At(item.slot);
      float span = Span(c);
      // Touching the stretch is enough. An item jumped over completely is still visited and
      // clamped to its end: with start 0.5 and span 0.3, a move from 0.4 to 0.9 seeks it to 0.3,
      // not 0.4.
      if (hi < item.start || lo > item.start + span) continue;
      // An item that never started changed nothing, so going back has nothing to undo.
      if (!forward && !c.started) continue;
      SeekChild(c, std::clamp(cur - item.start, 0.0f, span), forward);
    }
  }

  Runner& runner_;
};

}  // namespace

// ---- the runner -------------------------------------------------------------------

Runner& Runner::Get() {
  // Never destroyed: the engine may outlive static destruction order.
  static Runner* runner = new Runner();
  // Runs on every access; after the first call it returns at once.
  runner->Install();
  return *runner;
}

void Runner::Install() {
  if (installed_) return;
  installed_ = true;
  constexpr int kLast = std::numeric_limits<int>::max();
  Engine::Get().AddSubsystem(this, kLast, static_cast<int>(SubsystemOrder::Tweens), kLast, kLast);
  active_.reserve(256);
  dead_.reserve(256);
  free_.reserve(256);
}

// Takes the slot freed last, or extends the pool. Records live in separately allocated chunks, so
// growing the pool never moves them and a Record& stays valid while a callback creates more
// tweens.
TweenId Runner::Create(Kind kind) {
  uint32_t slot;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    if (count_ % kChunk == 0) chunks_.push_back(std::make_unique<Record[]>(kChunk));
    slot = count_++;
  }
  Record& r = At(slot);
  r.slot = slot;
  r.alive = true;
  r.kind = kind;
  if (kind == Kind::Sequence) r.ease = Ease::Linear;
  active_.push_back(slot);
  return TweenId{slot, r.generation};
}

Record* Runner::Resolve(TweenId id) {
  if (id.generation == 0 || id.slot >= count_) return nullptr;
  Record& r = At(id.slot);
  return r.alive && r.generation == id.generation ? &r : nullptr;
}

// Raising the generation makes every handle stale at once, but the contents stay until Reclaim, so
// playback code still working on the record can return normally. Generation 0 means "never a
// tween" and is skipped on overflow.
void Runner::KillRecord(Record& r) {
  if (!r.alive) return;
  r.alive = false;
  if (++r.generation == 0) r.generation = 1;
  dead_.push_back(r.slot);
  // Nested records are no longer in the active list, so they can only be freed together with their
  // sequence.
  for (SequenceItem& item : r.items)
    if (item.slot != kNoSlot) KillRecord(At(item.slot));
}

// `finished` is set before the callback: a Restart from inside it clears the flag again, and the
// last check then spares the tween from auto-kill.
void Runner::Finish(Record& r) {
  r.finished = true;
  if (!r.completeFired) {
    r.completeFired = true;
    Fire(r.onComplete);
  }
  // The callback may have restarted or killed it.
  if (r.alive && r.finished && r.autoKill) KillRecord(r);
}

void Runner::Kill(Record& r, bool complete) {
  if (r.parent != kNoSlot) {
    Log::Warning("Tween: a tween inside a sequence is killed with its sequence");
    return;
  }
  // A busy record is in the middle of its own playback and cannot be completed there, so it is
  // only killed.
  if (complete && !r.busy) Complete(r);
  KillRecord(r);
}

void Runner::Complete(Record& r) {
  if (r.parent != kNoSlot) {
    Log::Warning("Tween: a tween inside a sequence completes with its sequence");
    return;
  }
  if (r.finished || !r.alive) return;
  if (r.busy) {
    Log::Warning("Tween: Complete() called from the tween's own callback; ignored");
    return;
  }
  // With the target gone there is no value to set, so it ends without callbacks.
  if (!Alive(r)) {
    KillRecord(r);
    return;
  }
  Playback play(*this);
  r.delayElapsed = r.delay;
  // A tween completed during its delay has not read its start value yet.
  play.Startup(r);
  r.busy = true;
  if (r.loops == -1) {
    // Endless: the end of the forward pass.
    r.completedLoops = 0;
    r.loopTime = r.duration;
    play.Evaluate(r);
  } else if (r.kind == Kind::Tween) {
    // The end of the last loop, which for an even number of yoyo loops is the start value.
    r.completedLoops = r.loops - 1;
    r.loopTime = r.duration;
    play.Evaluate(r);
  } else {
    // Plays the rest so that skipped items and callbacks still run. With 3 loops of 2 seconds, one
    // done and loopTime 0.5, 3.5 seconds remain; the extra loop and second make sure that rounding
    // cannot stop it short, and AdvanceLoops discards the surplus.
    float remaining = static_cast<float>(r.loops - r.completedLoops) * r.duration - r.loopTime;
    play.AdvanceLoops(r, remaining + r.duration + 1.0f, r.loops + 1);
  }
  r.busy = false;
  if (r.alive) Finish(r);
}

void Runner::Rewind(Record& r) {
  if (r.parent != kNoSlot) {
    Log::Warning("Tween: a tween inside a sequence rewinds with its sequence");
    return;
  }
  if (r.busy) {
    Log::Warning("Tween: Rewind() called from the tween's own callback; ignored");
    return;
  }
  // Nothing was written before the start, so there is nothing to restore. `busy` stops setters and
  // callbacks run by the rewind from entering it again.
  if (r.started && Alive(r)) {
    Playback play(*this);
    r.busy = true;
    play.ToStart(r);
    r.busy = false;
  }
  r.delayElapsed = 0.0f;
  r.completedLoops = 0;
  r.loopTime = 0.0f;
  r.finished = false;
  r.completeFired = false;
  r.paused = true;
}

namespace {

// Why `child` cannot join `seq`, or null when it can.
const char* RefusalOf(const Record& seq, const Record* child) {
  // The null check must come before the tests that read `child`.
  if (seq.kind != Kind::Sequence) return "not a sequence";
  if (seq.started || seq.finished) return "the sequence has already started";
  if (seq.parent != kNoSlot) return "the sequence is nested in another one";
  if (!child) return "the tween is not alive";
  if (child == &seq) return "a sequence cannot contain itself";
  if (child->parent != kNoSlot) return "the tween is already in a sequence";
  if (child->finished) return "the tween has already completed";
  return nullptr;
}

// Items stay in start order; one added at the start of others goes after them.
void InsertInStartOrder(std::vector<SequenceItem>& items, SequenceItem item) {
  auto at = std::upper_bound(items.begin(), items.end(), item.start,
                             [](float s, const SequenceItem& i) { return s < i.start; });
  items.insert(at, std::move(item));
}

}  // namespace

bool Runner::AddToSequence(Record& seq, float start, TweenId childId) {
  Record* child = Resolve(childId);
  if (const char* refusal = RefusalOf(seq, child)) {
    Log::Error(std::string("Sequence: item refused, ") + refusal);
    return false;
  }
  if (child->loops == -1) {
    Log::Warning("Sequence: a tween with infinite loops plays once inside a sequence");
    child->loops = 1;
  }
  // A nested sequence is sized now and takes no more items.
  if (child->kind == Kind::Sequence) Playback(*this).Startup(*child);
  // From here on Advance skips the child, and the next Reclaim takes it off the active list.
  child->parent = seq.slot;
  // Nested tweens refuse Play, so an earlier pause could not be lifted any more.
  child->paused = false;
  SequenceItem item;
  item.start = std::max(0.0f, start);
  item.slot = childId.slot;
  const float at = item.start;
  InsertInStartOrder(seq.items, std::move(item));
  // The end only ever moves out. After two appended tweens of 0.1, joining one of 0.3 starts it at
  // 0.1 and moves the cursor from 0.2 to 0.4.
  seq.cursor = std::max(seq.cursor, at + Span(*child));
  seq.lastStart = at;
  return true;
}

void Runner::AddCallback(Record& seq, float start, std::function<void()> fn) {
  if (seq.kind != Kind::Sequence || seq.started || seq.finished || seq.parent != kNoSlot) {
    Log::Error("Sequence: callback refused, the sequence has already started");
    return;
  }
  SequenceItem item;
  item.start = std::max(0.0f, start);
  item.callback = std::move(fn);
  const float at = item.start;
  InsertInStartOrder(seq.items, std::move(item));
  // lastStart is left alone, as callbacks do not count as an item to join.
  seq.cursor = std::max(seq.cursor, at);
}

// One frame of one top-level record: check the target, pick the clock, use up the delay, play,
// then fire callbacks. Values are written before OnUpdate, and OnUpdate comes before OnComplete.
void Runner::Advance(Record& r, float dt, float unscaledDt) {
  if (!r.alive || r.parent != kNoSlot) return;
  if (!Alive(r)) {
    KillRecord(r);  // the target is gone: stop without callbacks
    return;
  }
  if (r.paused || r.finished) return;
  if (!r.clockChosen) {
    // A tween of a UI element plays on real time whatever SetUpdate said.
    r.clockChosen = true;
    if (!r.unscaled && Time::RunsOnRealTime(Object::Resolve(r.target))) r.unscaled = true;
  }
  float step = r.unscaled ? unscaledDt : dt;
  // With time standing still a started tween does nothing, not even OnUpdate. One that has not
  // started goes on, so with no delay it still reads its start value.
  if (step <= 0.0f && r.started) return;
  if (r.delayElapsed < r.delay) {
    r.delayElapsed += step;
    if (r.delayElapsed < r.delay) return;
    // Time beyond the delay is played at once: with a delay of 0.5, 0.48 elapsed and a step of
    // 0.05, the tween starts 0.03 in.
    step = r.delayElapsed - r.delay;
    r.delayElapsed = r.delay;
  }
  Playback play(*this);
  play.Startup(r);
  r.busy = true;
  bool done = play.AdvanceLoops(r, step);
  r.busy = false;
  if (!r.alive) return;
  // A setter or a nested callback may have destroyed the target during playback.
  if (!Alive(r)) {
    KillRecord(r);
    return;
  }
  Fire(r.onUpdate);
  if (done && r.alive) Finish(r);
}

void Runner::AfterUpdate() {
  // Frees what was killed since the last pass and drops tweens that have joined a sequence.
  Reclaim();
  const float dt = Time::deltaTime();
  const float unscaledDt = Time::unscaledDeltaTime();
  // Tweens created by callbacks during this pass wait for the next frame.
  const size_t count = active_.size();
  // Goes by index because a callback that creates a tween may reallocate active_.
  for (size_t i = 0; i < count; ++i) Advance(At(active_[i]), dt, unscaledDt);
  Reclaim();
}

void Runner::Reclaim() {
  // Slots must leave the active list before they are freed; otherwise a reused slot would be
  // listed twice and advance twice per frame.
  std::erase_if(active_, [this](uint32_t slot) {
    const Record& r = At(slot);
    return !r.alive || r.parent != kNoSlot;
  });
  for (uint32_t slot : dead_) {
    At(slot).Clear();
    free_.push_back(slot);
  }
  dead_.clear();
}

void Runner::KillAll(bool complete) {
  // Tweens created by OnComplete callbacks during this call lie beyond the count and survive.
  const size_t count = active_.size();
  for (size_t i = 0; i < count; ++i) {
    Record& r = At(active_[i]);
    if (r.alive && r.parent == kNoSlot) Kill(r, complete);
  }
}

int Runner::ActiveCount() const {
  int n = 0;
  for (uint32_t slot : active_) {
    const Record& r = chunks_[slot / kChunk][slot % kChunk];
    // Dead and newly nested records stay listed until the next Reclaim, so the size of the list
    // would be too high.
    if (r.alive && r.parent == kNoSlot) ++n;
  }
  return n;
}

void Runner::OnEngineReset() {
  for (uint32_t slot = 0; slot < count_; ++slot) {
    Record& r = At(slot);
    // Records already killed had their generation raised then; the others get it here, so that no
    // old handle resolves to a reused slot.
    if (r.alive && ++r.generation == 0) r.generation = 1;
    r.Clear();
  }
  active_.clear();
  dead_.clear();
  free_.clear();
  // Filled from the highest slot down, so that Create, which takes from the back, hands out slot 0
  // first.
  for (uint32_t slot = count_; slot-- > 0;) free_.push_back(slot);
}

}  // namespace sw::tween_detail
