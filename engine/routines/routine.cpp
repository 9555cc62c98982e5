/*
 * Runs coroutines step by step from the engine's physics-step, after-update and end-of-frame
 * callbacks. Starting a routine lists it and runs its first step at once. A co_await that suspends
 * records in the promise what it waits for, and a later pass, or the end of the awaited routine,
 * resumes it. Stopped and finished routines are first only marked unscheduled; Compact later
 * removes them and gives up the list's reference, at a time when no step is running.
 */
#include "engine/routines/routine.h"

#include <exception>
#include <string>
#include <vector>

#include "engine/core/engine_internal.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace sw {

using Handle = std::coroutine_handle<detail::RoutinePromise>;

// ---- handles -----------------------------------------------------------------

Routine::Routine(Handle h) : h_(h) {
  if (h_) ++h_.promise().refs;
}
Routine::Routine(const Routine& o) : h_(o.h_) {
  if (h_) ++h_.promise().refs;
}
Routine::~Routine() {
  if (h_ && --h_.promise().refs == 0) h_.destroy();
}
bool Routine::IsDone() const { return h_ && h_.promise().done; }
bool Routine::IsRunning() const { return h_ && h_.promise().scheduled; }

// Rethrows to learn the exception's type. The coroutine then goes to its final suspend point, so
// ResumeNow treats it as finished and a waiting parent goes on.
void detail::RoutinePromise::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("Routine stopped by an exception: ") + e.what());
  } catch (...) { Log::Error("Routine stopped by an unknown exception"); }
}

// ---- the scheduler -------------------------------------------------------------

namespace {

// The pass being processed, as opposed to Segment, which is the routine's home; a wait can wake a
// routine outside its home segment.
enum class Phase { Fixed, Update, End };

class Scheduler final : public Subsystem {
 public:
  void Install() {
    if (installed_) return;
    installed_ = true;
    list_.reserve(1024);
    Engine::Get().AddSubsystem(this, static_cast<int>(SubsystemOrder::PhysicsRoutines),
                               static_cast<int>(SubsystemOrder::FrameRoutines), 1 << 20,
                               static_cast<int>(SubsystemOrder::EndOfFrameRoutines));
    EngineInternal::SetRoutineStopper([this](Component& c) { StopOwnedBy(c.id()); });
  }

  void FixedStep() override {
    // Raised before the pass, so a NextPhysicsStep wait begun at count 7 is over in the pass that
    // makes it 8. The end-of-frame counter works the same way.
    ++fixedSteps_;
    Process(Phase::Fixed);
  }
  void AfterUpdate() override { Process(Phase::Update); }
  void EndOfFrame() override {
    ++endPhases_;
    Process(Phase::End);
  }
  void OnEngineReset() override {
    for (Handle h : list_) Unschedule(h);
    Compact();
    // No scheduled routine is left with an old stamp here, and a restarted one gets a new stamp at
    // its next timed wait.
    fixedSteps_ = 0;
    endPhases_ = 0;
  }

  void Schedule(Handle h, Segment segment, ObjectId owner, ObjectId bound) {
    auto& p = h.promise();
    p.segment = segment;
    p.owner = owner;
    p.bound = bound;
    p.scheduled = true;
    p.wait = WaitKind::None;
    p.condition = nullptr;
    p.child = Routine();
    if (auto* c = static_cast<Component*>(Object::Resolve(owner))) EngineInternal::RoutineStarted(*c);
    // A routine stopped and restarted before Compact ran is still listed. A second entry would
    // take a second reference and process it twice in a pass.
    if (!inList(h)) {
      ++p.refs;
      list_.push_back(h);
      listed_.push_back(h.address());
    }
    ResumeNow(h);
  }

  void Unschedule(Handle h) {
    auto& p = h.promise();
    // A repeated stop ends here, so RoutineStopped isn't called twice for one RoutineStarted.
    if (!p.scheduled) return;
    p.scheduled = false;
    if (auto* c = static_cast<Component*>(Object::Resolve(p.owner))) EngineInternal::RoutineStopped(*c);
    // The child we waited on no longer reports to us.
    if (p.child.valid()) p.child.handle().promise().parent = nullptr;
    p.wait = WaitKind::None;
    p.condition = nullptr;
    p.child = Routine();
    // A parent waiting on this routine goes on at its next tick.
    if (WaitsOn(p.parent, h)) {
      auto& pp = p.parent.promise();
      pp.child = Routine();
      pp.wait = WaitKind::Frame;
      // For an Update parent stopped waiting in frame 40 the stamp is 40, so it resumes in frame
      // 41.
      pp.waitStamp = StampFor(pp.segment);
    }
    p.parent = nullptr;
  }

  static bool WaitsOn(Handle parent, Handle child) {
    if (!parent) return false;
    auto& pp = parent.promise();
    return pp.scheduled && pp.wait == WaitKind::Routine && pp.child.handle() == child;
  }

  void StopOwnedBy(ObjectId owner) {
    for (size_t i = 0; i < list_.size(); ++i) {
      Handle h = list_[i];
      if (h.promise().scheduled && h.promise().owner == owner) Unschedule(h);
    }
    // During a pass or a step the entries stay: Process is walking the list by index, and the
    // routine being stopped may be the one executing.
    if (iterating_ == 0) Compact();
  }

  void StopAll() {
    for (size_t i = 0; i < list_.size(); ++i) Unschedule(list_[i]);
    if (iterating_ == 0) Compact();
  }

  void Stop(Handle h) {
    Unschedule(h);
    if (iterating_ == 0) Compact();
  }

  // Counts the scheduled entries, since the list can still hold stopped ones that Compact hasn't
  // removed.
  size_t Running() const {
    size_t n = 0;
    for (Handle h : list_) n += h.promise().scheduled ? 1 : 0;
    return n;
  }

  // FixedUpdate routines count physics steps; EndOfFrame routines count frames, just as Update
  // ones do.
  int64_t StampFor(Segment segment) const { return segment == Segment::FixedUpdate ? fixedSteps_ : Time::frameCount(); }
  int64_t fixedSteps() const { return fixedSteps_; }
  int64_t endPhases() const { return endPhases_; }

  // Runs one step of a scheduled routine; settles it when it ends.
  void ResumeNow(Handle h) {
    auto& p = h.promise();
    p.wait = WaitKind::None;
    // Holds off Compact while the coroutine executes, so a routine that stops itself doesn't have
    // its frame destroyed under it.
    ++iterating_;
    h.resume();
    --iterating_;
    if (!h.done()) return;
    p.done = true;
    // A child that ended on its own lets its parent go on at once.
    Handle parent = WaitsOn(p.parent, h) ? p.parent : Handle();
    // Cleared before Unschedule, which would otherwise put the parent on a wait for its next tick
    // instead of leaving it to be resumed below.
    p.parent = nullptr;
    Unschedule(h);
    if (parent) {
      parent.promise().child = Routine();
      ResumeNow(parent);
    }
  }

 private:
  bool inList(Handle h) const {
    for (void* a : listed_)
      if (a == h.address()) return true;
    return false;
  }

  // Physics-step and end-of-frame waits wake in their own phase whatever the segment; the other
  // waits wake in the routine's segment.
  static Phase WakePhase(const detail::RoutinePromise& p) {
    switch (p.wait) {
      case WaitKind::PhysicsStep:
        return Phase::Fixed;
      case WaitKind::EndOfFrame:
        return Phase::End;
      default:
        return p.segment == Segment::FixedUpdate  ? Phase::Fixed
               : p.segment == Segment::EndOfFrame ? Phase::End
                                                  : Phase::Update;
    }
  }

  bool Ready(detail::RoutinePromise& p, Phase phase) {
    // A routine waiting on a child is never woken by a pass: the child's ResumeNow or Unschedule
    // does that.
    if (p.wait == WaitKind::Routine || WakePhase(p) != phase) return false;
    // The same counter that StampFor used when the wait began. The comparisons are strict, so a
    // wait begun in frame 10 lasts until frame 11 at least, even for zero seconds.
    const int64_t now = p.segment == Segment::FixedUpdate ? fixedSteps_ : Time::frameCount();
    switch (p.wait) {
      case WaitKind::None:
      case WaitKind::Frame:
        return now > p.waitStamp;
      case WaitKind::Seconds: {
        double t = p.segment == Segment::FixedUpdate ? Time::fixedTime() : Time::time();
        // The small margin absorbs rounding in summed time: a wait until 0.5 is over at 0.4999995
        // and doesn't cost another tick.
        return now > p.waitStamp && t + 1e-6 >= p.until;
      }
      case WaitKind::RealSeconds:
        return now > p.waitStamp && Time::realtimeSinceStartup() + 1e-9 >= p.until;
      case WaitKind::PhysicsStep:
        return fixedSteps_ > p.waitStamp;
      case WaitKind::EndOfFrame:
        return endPhases_ > p.waitStamp;
      case WaitKind::Until:
        if (now <= p.waitStamp) return false;
        try {
          return !p.condition || p.condition();
        } catch (const std::exception& e) {
          Log::Error(std::string("Routine wait condition threw: ") + e.what());
          // A condition that throws counts as met, so the routine goes on and the error isn't
          // logged again at every tick.
          return true;
        }
      case WaitKind::Routine:
        return false;
    }
    return false;
  }

  static bool BindingGone(const detail::RoutinePromise& p) {
    if (p.bound) {
      auto* go = static_cast<GameObject*>(Object::Resolve(p.bound));
      if (!go || go->IsMarkedForDestroy() || !go->activeInHierarchy()) return true;
    }
    if (p.owner && !Object::Resolve(p.owner)) return true;
    return false;
  }

  void Process(Phase phase) {
    ++iterating_;
    // Routines started during this pass are appended past this count. They have already run their
    // first step and are first looked at in the next pass.
    const size_t count = list_.size();
    for (size_t i = 0; i < count; ++i) {
      Handle h = list_[i];
      auto& p = h.promise();
      if (!p.scheduled) continue;
      // Checked before Ready and in every phase, so a routine whose object has gone is dropped
      // even if its wait isn't over.
      if (BindingGone(p)) {
        p.killed = true;
        Unschedule(h);
        continue;
      }
      if (Ready(p, phase)) ResumeNow(h);
    }
    --iterating_;
    if (iterating_ == 0) Compact();
  }

  // Keeps the scheduled entries in order, moving them to the front of both lists, and gives up one
  // reference for each entry dropped. A frame survives this if a Routine handle still refers to
  // it.
  void Compact() {
    size_t w = 0;
    std::vector<Handle> released;
    for (size_t r = 0; r < list_.size(); ++r) {
      Handle h = list_[r];
      if (h.promise().scheduled) {
        list_[w] = h;
        listed_[w] = h.address();
        ++w;
      } else {
        released.push_back(h);
      }
    }
    list_.resize(w);
    listed_.resize(w);
    // Release after the list is consistent: destroying a frame may release
    // routines it held.
    for (Handle h : released)
      if (--h.promise().refs == 0) h.destroy();
  }

  // In scheduling order; each entry owns one reference to its coroutine.
  std::vector<Handle> list_;
  // Frame addresses for inList, index for index the same as list_, so both must change together.
  std::vector<void*> listed_;
  int64_t fixedSteps_ = 0;
  int64_t endPhases_ = 0;
  // Depth of nested passes and steps, as a step can start or resume other routines; entries are
  // removed only at 0.
  int iterating_ = 0;
  bool installed_ = false;
};

Scheduler& S() {
  static Scheduler scheduler;
  return scheduler;
}

Handle Typed(std::coroutine_handle<> h) { return Handle::from_address(h.address()); }

// Stamps in the units of the routine's segment, which is what Ready compares against.
void BeginWait(Handle h, WaitKind kind) {
  auto& p = h.promise();
  p.wait = kind;
  p.waitStamp = S().StampFor(p.segment);
}

}  // namespace

// ---- awaitables ------------------------------------------------------------------

void NextFrame::await_suspend(Handle h) const { BeginWait(h, WaitKind::Frame); }

void WaitSeconds::await_suspend(Handle h) const {
  auto& p = h.promise();
  // The routines of a screen keep the player's time: a paused game still
  // shows its popups and their delays run out.
  if (Time::RunsOnRealTime(Object::Resolve(p.owner)) || Time::RunsOnRealTime(Object::Resolve(p.bound))) {
    BeginWait(h, WaitKind::RealSeconds);
    p.until = Time::realtimeSinceStartup() + seconds;
    return;
  }
  BeginWait(h, WaitKind::Seconds);
  // Must be the clock that Ready reads for this segment: at fixed time 2.0 a wait of 0.5 is due at
  // 2.5.
  double now = p.segment == Segment::FixedUpdate ? Time::fixedTime() : Time::time();
  p.until = now + seconds;
}

void WaitRealSeconds::await_suspend(Handle h) const {
  BeginWait(h, WaitKind::RealSeconds);
  h.promise().until = Time::realtimeSinceStartup() + seconds;
}

void NextPhysicsStep::await_suspend(Handle h) const {
  // BeginWait isn't used, as its stamp could be a frame number; this wait counts physics steps in
  // any segment.
  h.promise().wait = WaitKind::PhysicsStep;
  h.promise().waitStamp = S().fixedSteps();
}

void EndOfFrame::await_suspend(Handle h) const {
  h.promise().wait = WaitKind::EndOfFrame;
  h.promise().waitStamp = S().endPhases();
}

void WaitUntil::await_suspend(Handle h) {
  BeginWait(h, WaitKind::Until);
  h.promise().condition = std::move(condition);
}

// Awaiting an empty or finished routine doesn't suspend.
bool Routine::await_ready() const { return !h_ || h_.promise().done; }

bool Routine::await_suspend(std::coroutine_handle<> awaiting) {
  Handle parent = Typed(awaiting);
  auto& pp = parent.promise();
  auto& cp = h_.promise();
  // The child takes over the parent's segment, owner and binding and runs its first step here. The
  // two are linked only afterwards, so a child that ends in that step can't resume a parent that
  // is still suspending; returning false lets the parent go on.
  if (!cp.scheduled && !cp.done) S().Schedule(h_, pp.segment, pp.owner, pp.bound);
  if (cp.done || !cp.scheduled) return false;  // ended at once: go on
  pp.wait = WaitKind::Routine;
  pp.child = *this;
  cp.parent = parent;
  return true;
}

// ---- public scheduler operations ---------------------------------------------

void Routines::Install() { S().Install(); }

Routine Routines::Start(Component* owner, Routine routine) {
  Install();
  // An empty, finished or running routine is handed back untouched, so starting it twice doesn't
  // run an extra step.
  if (!routine.valid() || routine.IsDone() || routine.IsRunning()) return routine;
  if (!owner || !owner->gameObject() || !owner->gameObject()->activeInHierarchy()) {
    Log::Error("Routine couldn't be started because the game object '" + (owner ? owner->name() : std::string("?")) +
               "' is inactive!");
    return routine;
  }
  S().Schedule(routine.handle(), Segment::Update, owner->id(), {});
  return routine;
}

Routine Routines::Run(Routine routine, Segment segment, GameObject* bound) {
  Install();
  if (!routine.valid() || routine.IsDone() || routine.IsRunning()) return routine;
  // With no owner set, StopAll(Component*) passes this routine over; its bound object, if given,
  // is checked in each pass instead.
  S().Schedule(routine.handle(), segment, {}, bound ? bound->id() : ObjectId{});
  return routine;
}

void Routines::Stop(const Routine& routine) {
  if (routine.valid()) S().Stop(routine.handle());
}

void Routines::StopAll(Component* owner) {
  if (owner) S().StopOwnedBy(owner->id());
}

void Routines::StopAll() { S().StopAll(); }

size_t Routines::RunningCount() { return S().Running(); }

}  // namespace sw
