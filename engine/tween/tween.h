// Tweens: value animations advanced once per frame, after the frame routines
// and before LateUpdate.
//
//  - LoopType, TweenId
//  - TweenHandle / TweenOptions: controls and fluent settings shared by plain
//    tweens and sequences
//  - Tween: one value; Tween::To animates anything through a getter and a setter
//  - Tweens: operations on every tween of a target, installation
// Transform and UI shortcuts (DOMove, DOScale, DOFade...) are in shortcuts.h,
// sequences in sequence.h.
//
// Life of a tween: it is created playing and counts time from the next tween
// phase (a tween created during Update already moves in that frame). The
// start value is read when the delay is over, so a tween always starts from
// where the value stands then. It dies when it completes (unless
// SetAutoKill(false)), when it is killed, or silently when its target object
// is destroyed. Handles are index + generation: every call on a dead tween's
// handle is a harmless no-op and IsActive() reads false.
//
// Nothing allocates per frame while tweens run; records are pooled and
// callbacks allocate (if at all) when they are set.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/tween/ease.h"

namespace sw {

class Transform;

enum class LoopType {
  Restart,  // every loop plays from the start value to the end value
  Yoyo,     // loops alternate: there, then back (the curve is played in reverse)
};

struct TweenId {
  uint32_t slot = 0;
  uint32_t generation = 0;  // 0: never a tween
  constexpr bool operator==(const TweenId&) const = default;
};

/// What every tween and sequence offers. Safe to keep and copy: it never
/// dangles. Tweens nested in a sequence are driven by the sequence; their own
/// Kill/Complete/Rewind/Pause/Play are refused with a warning.
class TweenHandle {
 public:
  TweenHandle() = default;
  explicit TweenHandle(TweenId id) : id_(id) {}

  TweenId id() const { return id_; }
  /// Alive: playing, paused, waiting for its delay, or complete but kept.
  bool IsActive() const;
  /// Alive, not paused and not complete.
  bool IsPlaying() const;
  /// Reached its end (only visible with SetAutoKill(false) or inside a sequence).
  bool IsComplete() const;
  /// Seconds of one loop, or of all loops (infinity for infinite loops); no delay.
  float Duration(bool includeLoops = true) const;

  /// Stops the tween. With `complete` it first jumps to its end value and
  /// fires OnComplete (see Complete()).
  void Kill(bool complete = false);
  /// Jumps to the end value (skipping any delay and the remaining loops) and
  /// fires OnComplete once. An infinite loop lands on the end value of its
  /// forward pass.
  void Complete();
  /// Back to the start value, delay included, and paused. Play() or Restart()
  /// replays it from the same start value.
  void Rewind();
  /// Rewind and play.
  void Restart();
  void Pause();
  void Play();

 protected:
  void ApplyEase(Ease ease);
  void ApplyDelay(float seconds);
  void ApplyLoops(int loops, LoopType type);
  void ApplyUpdate(bool independentOfTimeScale);
  void ApplyTarget(const Object* target);
  void ApplyRelative(bool relative);
  void ApplyAutoKill(bool autoKill);
  void ApplyOnComplete(std::function<void()> fn);
  void ApplyOnUpdate(std::function<void()> fn);

  TweenId id_;
};

/// The fluent settings; each returns the handle so calls chain.
template <typename Self>
class TweenOptions : public TweenHandle {
 public:
  using TweenHandle::TweenHandle;

  /// Default: OutQuad for tweens, Linear for sequences.
  Self& SetEase(Ease ease) {
    ApplyEase(ease);
    return self();
  }
  /// Seconds before the tween starts (game or real seconds, as SetUpdate says).
  Self& SetDelay(float seconds) {
    ApplyDelay(seconds);
    return self();
  }
  /// Number of plays; -1 loops forever (not inside a sequence: there it plays once).
  Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
    ApplyLoops(loops, type);
    return self();
  }
  /// true: runs on real time, so it keeps playing while the time scale is 0.
  Self& SetUpdate(bool independentOfTimeScale) {
    ApplyUpdate(independentOfTimeScale);
    return self();
  }
  /// The object Tweens::Kill and friends find it by. When that object is
  /// destroyed the tween stops silently. Shortcuts set it to the animated object.
  Self& SetTarget(const Object* target) {
    ApplyTarget(target);
    return self();
  }
  /// The end value is an offset from the start value (a rotation to apply, for rotations).
  Self& SetRelative(bool relative = true) {
    ApplyRelative(relative);
    return self();
  }
  /// false: the tween stays alive after completing, so it can be rewound and replayed.
  Self& SetAutoKill(bool autoKill) {
    ApplyAutoKill(autoKill);
    return self();
  }
  /// Fired once when the tween completes (never when killed without completing).
  Self& OnComplete(std::function<void()> fn) {
    ApplyOnComplete(std::move(fn));
    return self();
  }
  /// Fired every frame the tween moves, after the value is set.
  Self& OnUpdate(std::function<void()> fn) {
    ApplyOnUpdate(std::move(fn));
    return self();
  }

 private:
  Self& self() { return static_cast<Self&>(*this); }
};

// ---- value types -------------------------------------------------------------

namespace tween_detail {

using Values = std::array<float, 4>;
using Getter = std::function<Values()>;
using Setter = std::function<void(const Values&)>;

template <typename T>
struct ValueTraits;
template <>
struct ValueTraits<float> {
  static constexpr int dims = 1;
  static Values To(float v) { return {v, 0, 0, 0}; }
  static float From(const Values& v) { return v[0]; }
};
template <>
struct ValueTraits<Vector2> {
  static constexpr int dims = 2;
  static Values To(Vector2 v) { return {v.x, v.y, 0, 0}; }
  static Vector2 From(const Values& v) { return {v[0], v[1]}; }
};
template <>
struct ValueTraits<Vector3> {
  static constexpr int dims = 3;
  static Values To(Vector3 v) { return {v.x, v.y, v.z, 0}; }
  static Vector3 From(const Values& v) { return {v[0], v[1], v[2]}; }
};
template <>
struct ValueTraits<Color> {
  static constexpr int dims = 4;
  static Values To(Color c) { return {c.r, c.g, c.b, c.a}; }
  static Color From(const Values& v) { return {v[0], v[1], v[2], v[3]}; }
};

template <typename Get>
using GetterValue = std::decay_t<std::invoke_result_t<Get&>>;

/// Transform properties animated without getter and setter calls.
enum class Property : uint8_t { Custom, Position, LocalPosition, LocalScale, Rotation, LocalRotation };

TweenId CreateCustom(int dims, Getter getter, Setter setter, const Values& end, float duration, const Object* target);
TweenId CreateProperty(Property property, Transform* transform, const Values& end, float duration);

}  // namespace tween_detail

/// The types Tween::To can animate (component-wise, unclamped, so overshooting
/// curves overshoot the value too).
template <typename T>
concept TweenValue = requires {
  tween_detail::ValueTraits<T>::dims;
};

// ---- plain tweens -------------------------------------------------------------

class Tween final : public TweenOptions<Tween> {
 public:
  using TweenOptions::TweenOptions;

  /// Animates any float, Vector2, Vector3 or Color from the getter's value
  /// (read when the tween starts) to `end` over `duration` seconds; the
  /// setter gets every new value. With no target nothing guards the captures:
  /// prefer the form with a target when they point into an object.
  template <typename Get, typename Set>
  requires TweenValue<tween_detail::GetterValue<Get>>
  static Tween To(Get getter, Set setter, tween_detail::GetterValue<Get> end, float duration) {
    return To(nullptr, std::move(getter), std::move(setter), end, duration);
  }

  /// The same, owned by `target`: killed by Tweens::Kill(target), and it stops
  /// silently (the getter and setter are no longer called) once the target is
  /// destroyed.
  template <typename Get, typename Set>
  requires TweenValue<tween_detail::GetterValue<Get>>
  static Tween To(const Object* target, Get getter, Set setter, tween_detail::GetterValue<Get> end, float duration) {
    using T = tween_detail::GetterValue<Get>;
    using Traits = tween_detail::ValueTraits<T>;
    tween_detail::Getter get = [g = std::move(getter)]() mutable { return Traits::To(g()); };
    tween_detail::Setter set = [s = std::move(setter)](const tween_detail::Values& v) mutable { s(Traits::From(v)); };
    return Tween(
        tween_detail::CreateCustom(Traits::dims, std::move(get), std::move(set), Traits::To(end), duration, target));
  }
};

// ---- operations by target ----------------------------------------------------

/// The tween runner. It registers itself with the engine the first time a
/// tween is created; Install() does it up front (the app calls it at start-up).
/// Engine::Reset() kills every tween without callbacks. Operations by target
/// apply to top-level tweens and sequences whose target is `target`, not to
/// tweens nested in a sequence.
class Tweens {
 public:
  /// Registers the runner with the engine (idempotent).
  static void Install();

  /// Kills the target's tweens; with `complete` each first jumps to its end
  /// and fires OnComplete. Returns how many were killed.
  static int Kill(const Object* target, bool complete = false);
  /// Completes the target's tweens (see TweenHandle::Complete). Returns how many.
  static int Complete(const Object* target);
  /// Rewinds (and pauses) the target's tweens. Returns how many.
  static int Rewind(const Object* target);
  static int Pause(const Object* target);
  static int Play(const Object* target);
  /// True when the target has a tween that is alive and playing.
  static bool IsTweening(const Object* target);

  /// Kills every tween, optionally completing each first.
  static void KillAll(bool complete = false);
  /// Alive top-level tweens and sequences.
  static int ActiveCount();
  /// Pooled tween records (live and free): stops growing in steady state.
  static size_t PoolSize();
};

}  // namespace sw
