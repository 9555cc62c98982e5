// Internal to engine/tween: the pool of tween records and the subsystem that
// advances them. Other folders include tween.h, sequence.h and shortcuts.h.
//
// Records live in fixed-size chunks, so a record never moves while a callback
// of its own runs (callbacks may create tweens and grow the pool). A killed
// record has its generation bumped at once (handles read dead) but its slot is
// reused only at the start or end of the tween phase, never in the middle of
// one, so the runner's lists never meet a recycled slot.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/tween/tween.h"

namespace sw::tween_detail {

inline constexpr uint32_t kNoSlot = std::numeric_limits<uint32_t>::max();

enum class Kind : uint8_t { Tween, Sequence };

struct SequenceItem {
  float start = 0.0f;       // seconds on the sequence's timeline
  uint32_t slot = kNoSlot;  // the nested tween, or kNoSlot for a callback
  std::function<void()> callback;
  bool fired = false;  // callback fired in this loop
};

struct Record {
  uint32_t generation = 1;
  uint32_t slot = kNoSlot;  // its own index in the pool
  bool alive = false;
  Kind kind = Kind::Tween;
  Property property = Property::Custom;
  uint8_t dims = 1;
  uint32_t parent = kNoSlot;  // the sequence driving it, if any
  ObjectId subject;           // the transform a property tween animates
  ObjectId target;            // the kill key; its death stops the tween
  Values start{};
  Values end{};
  Getter get;
  Setter set;
  std::function<void()> onComplete;
  std::function<void()> onUpdate;

  // settings
  float duration = 0.0f;
  float delay = 0.0f;
  int loops = 1;  // -1: forever
  LoopType loopType = LoopType::Restart;
  Ease ease = kDefaultEase;
  bool unscaled = false;
  bool clockChosen = false;  // the target's real-time rule was asked
  bool autoKill = true;
  bool relative = false;

  // play state
  float delayElapsed = 0.0f;
  float loopTime = 0.0f;   // seconds into the current loop
  int completedLoops = 0;  // parity only, for infinite loops
  bool started = false;    // start value read
  bool paused = false;
  bool finished = false;
  bool completeFired = false;
  bool busy = false;  // being advanced: Complete/Rewind refused

  // sequences
  std::vector<SequenceItem> items;  // sorted by start, stable
  float cursor = 0.0f;              // end of the timeline built so far
  float lastStart = 0.0f;           // start of the item added last (for Join)
  float timelinePos = 0.0f;         // timeline seconds applied last

  /// Back to a fresh record; keeps slot, generation and the items' capacity.
  void Clear();
};

class Runner final : public Subsystem {
 public:
  /// The runner, installed with the engine.
  static Runner& Get();
  void Install();

  TweenId Create(Kind kind);
  /// The live record of a handle, or null.
  Record* Resolve(TweenId id);
  Record& At(uint32_t slot) { return chunks_[slot / kChunk][slot % kChunk]; }

  void Kill(Record& r, bool complete);
  void Complete(Record& r);
  void Rewind(Record& r);
  /// Nests `child` in sequence `seq` at `start`; false (with an error line) when refused.
  bool AddToSequence(Record& seq, float start, TweenId child);
  void AddCallback(Record& seq, float start, std::function<void()> fn);

  /// Calls `fn(record)` for every top-level record whose target is `target`;
  /// records added meanwhile are not visited.
  template <typename Fn>
  int ForTarget(const Object* target, Fn fn);
  void KillAll(bool complete);
  int ActiveCount() const;
  size_t PoolSize() const { return count_; }

  void AfterUpdate() override;
  void OnEngineReset() override;

 private:
  static constexpr uint32_t kChunk = 128;

  void Advance(Record& r, float dt, float unscaledDt);
  void Finish(Record& r);
  void KillRecord(Record& r);
  void Reclaim();

  std::vector<std::unique_ptr<Record[]>> chunks_;
  uint32_t count_ = 0;
  std::vector<uint32_t> free_;
  std::vector<uint32_t> dead_;    // killed, slot not yet reusable
  std::vector<uint32_t> active_;  // top-level records in creation order
  bool installed_ = false;
};

template <typename Fn>
int Runner::ForTarget(const Object* target, Fn fn) {
  if (!target) return 0;
  const ObjectId id = target->id();
  int n = 0;
  const size_t count = active_.size();
  for (size_t i = 0; i < count; ++i) {
    Record& r = At(active_[i]);
    if (r.alive && r.parent == kNoSlot && r.target == id) {
      fn(r);
      ++n;
    }
  }
  return n;
}

}  // namespace sw::tween_detail
