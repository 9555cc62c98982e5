// Easing curves: map the linear progress of a tween (0..1) to the progress
// of its value. Every curve gives 0 at 0 and 1 at 1; Back and Elastic curves
// leave 0..1 in between (overshoot), so values may pass their end briefly.
#pragma once

namespace sw {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

/// The curve every tween uses unless it sets its own.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

/// Eased progress for linear progress `t`; `t` is clamped to 0..1 first.
float Evaluate(Ease ease, float t);

}  // namespace sw
