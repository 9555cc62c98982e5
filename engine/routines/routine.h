// Routines: C++20 coroutines that wait across frames.
//
//   sw::Routine Blink(sw::Ref<Light> light) {
//     while (light) { light->Toggle(); co_await sw::WaitSeconds(0.5f); }
//   }
//   sw::Routines::Start(this, Blink(light));            // engine routine of a component
//   sw::Routines::Run(Blink(light), Segment::Update, go); // scheduler routine bound to go
//
// Rules:
// - The first step runs inside the call that starts the routine.
// - A component's routines stop when its object is deactivated or destroyed.
// - A routine bound to an object ends when that object is destroyed or
//   deactivated, without running further steps.
// - A stopped routine started again continues after its last completed step;
//   the wait it was in is abandoned.
// - `co_await other` starts `other` (if it is not running) and resumes when it
//   ends or is stopped.
// - Waits of frames and seconds count in the routine's segment: in the
//   physics-step segment a "frame" is one physics step and seconds are fixed time.
// - A routine must not outlive what it captures: pass Ref<T>s, check them.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>

#include "engine/core/object.h"

namespace sw {

class Component;
class GameObject;

enum class Segment { Update, FixedUpdate, EndOfFrame };

namespace detail {
struct RoutinePromise;
}

/// Shared handle to one coroutine. Copies refer to the same routine; the
/// coroutine frame goes when the last handle (or the scheduler) lets go.
class Routine {
 public:
  using promise_type = detail::RoutinePromise;
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h);
  Routine(const Routine& o);
  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
  Routine& operator=(Routine o) noexcept {
    std::swap(h_, o.h_);
    return *this;
  }
  ~Routine();

  bool valid() const { return static_cast<bool>(h_); }
  /// Ran to its end (or threw).
  bool IsDone() const;
  /// Scheduled and waiting or running.
  bool IsRunning() const;
  bool operator==(const Routine& o) const { return h_ == o.h_; }

  // awaiting another routine
  bool await_ready() const;
  bool await_suspend(std::coroutine_handle<> awaiting);
  void await_resume() const {}

  Handle handle() const { return h_; }

 private:
  Handle h_ = nullptr;
};

enum class WaitKind : uint8_t { None, Frame, Seconds, RealSeconds, PhysicsStep, EndOfFrame, Until, Routine };

namespace detail {
struct RoutinePromise {
  int refs = 0;
  bool done = false;
  bool scheduled = false;
  bool killed = false;  // stopped by the bound object going away
  Segment segment = Segment::Update;
  ObjectId owner;                       // component of an engine routine
  ObjectId bound;                       // object a scheduler routine is bound to
  Component* ownerComponent = nullptr;  // valid only while `owner` resolves
  WaitKind wait = WaitKind::None;
  int64_t waitStamp = 0;  // frame or physics step at which the wait began
  double until = 0.0;
  std::function<bool()> condition;
  Routine child;
  std::coroutine_handle<RoutinePromise> parent;

  Routine get_return_object() { return Routine(std::coroutine_handle<RoutinePromise>::from_promise(*this)); }
  std::suspend_always initial_suspend() noexcept { return {}; }
  std::suspend_always final_suspend() noexcept { return {}; }
  void return_void() {}
  void unhandled_exception();
};
}  // namespace detail

// ---- awaitables --------------------------------------------------------------

/// Resumes at the next tick of the routine's segment.
struct NextFrame {
  bool await_ready() const { return false; }
  void await_suspend(std::coroutine_handle<detail::RoutinePromise> h) const;
  void await_resume() const {}
};

/// Waits game seconds (scaled), at least until the next tick. A routine of
/// an object that runs on real time (Time::RunsOnRealTime: the UI) waits
/// real seconds instead.
struct WaitSeconds {
  float seconds = 0.0f;
  explicit WaitSeconds(float s) : seconds(s) {}
  bool await_ready() const { return false; }
  void await_suspend(std::coroutine_handle<detail::RoutinePromise> h) const;
  void await_resume() const {}
};

/// Waits real seconds, unaffected by the time scale.
struct WaitRealSeconds {
  float seconds = 0.0f;
  explicit WaitRealSeconds(float s) : seconds(s) {}
  bool await_ready() const { return false; }
  void await_suspend(std::coroutine_handle<detail::RoutinePromise> h) const;
  void await_resume() const {}
};

/// Resumes in the next physics step, before the simulation.
struct NextPhysicsStep {
  bool await_ready() const { return false; }
  void await_suspend(std::coroutine_handle<detail::RoutinePromise> h) const;
  void await_resume() const {}
};

/// Resumes at the end of the current frame (after rendering).
struct EndOfFrame {
  bool await_ready() const { return false; }
  void await_suspend(std::coroutine_handle<detail::RoutinePromise> h) const;
  void await_resume() const {}
};

/// Checks the condition at every tick of the segment, from the next one on.
struct WaitUntil {
  std::function<bool()> condition;
  explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
  bool await_ready() const { return false; }
  void await_suspend(std::coroutine_handle<detail::RoutinePromise> h);
  void await_resume() const {}
};

struct WaitWhile : WaitUntil {
  explicit WaitWhile(std::function<bool()> c) : WaitUntil([c = std::move(c)] { return !c(); }) {}
};

// ---- the scheduler -----------------------------------------------------------

class Routines {
 public:
  /// Registers the scheduler with the engine (idempotent). Start and Run call it.
  static void Install();

  /// Engine routine of a component: stops when the component's object is
  /// deactivated or destroyed. Refused (error line) when the object is inactive.
  static Routine Start(Component* owner, Routine routine);
  /// Scheduler routine in a segment, optionally bound to an object's life.
  static Routine Run(Routine routine, Segment segment = Segment::Update, GameObject* bound = nullptr);
  /// Stops a routine; its coroutine frame stays while handles to it remain.
  static void Stop(const Routine& routine);
  static void StopAll(Component* owner);
  static void StopAll();
  static size_t RunningCount();
};

}  // namespace sw
