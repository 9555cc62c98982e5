// Sequence: a timeline of tweens, intervals and callbacks, played as one tween.
//
//   Sequence s = Sequence::Create();
//   s.Append(DOScale(t, 1.2f, 0.1f)).Append(DOScale(t, 1.0f, 0.1f))
//    .Join(DOFade(group, 1.0f, 0.1f)).AppendInterval(0.5f).AppendCallback(done);
//
// Items are added before the sequence first plays (it is refused afterwards).
// A tween put into a sequence leaves the runner's list: the sequence drives it,
// its own delay and loops count inside its slot (infinite loops play once),
// and its start value is read when the timeline first reaches it. Callbacks
// fire when the timeline passes them going forward (once per loop). Restart
// loops put every item back to its start before the next loop; Yoyo loops play
// the timeline backwards. The settings of TweenOptions apply to the whole
// sequence; its default ease is Linear.
#pragma once

#include <functional>

#include "engine/tween/tween.h"

namespace sw {

class Sequence final : public TweenOptions<Sequence> {
 public:
  using TweenOptions::TweenOptions;

  /// An empty sequence, playing (it starts on the next tween phase).
  static Sequence Create();

  /// Adds the tween at the end of the timeline.
  Sequence& Append(const TweenHandle& tween);
  /// Adds the tween at the start of the item appended or inserted last.
  Sequence& Join(const TweenHandle& tween);
  /// Adds the tween at `seconds` from the start of the timeline.
  Sequence& Insert(float seconds, const TweenHandle& tween);
  /// Lengthens the timeline by `seconds`.
  Sequence& AppendInterval(float seconds);
  /// Calls `fn` when the timeline reaches its current end.
  Sequence& AppendCallback(std::function<void()> fn);
  /// Calls `fn` when the timeline reaches `seconds`.
  Sequence& InsertCallback(float seconds, std::function<void()> fn);
};

}  // namespace sw
