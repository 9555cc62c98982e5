#include "game/rewards/spin_wheel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"
#include "game/rewards/spin_wheel_pop_up.h"

void SpinWheel::SetPlaybackSpeed(float speed) { playbackSpeed_ = std::max(0.0f, speed); }

void SpinWheel::SetWheelRewardState(SpinReward reward) {
  if (wheelModel) wheelModel->SetCurrentReward(reward);
}

float SpinWheel::SegmentDegrees() const {
  return segments.empty() ? 360.0f : 360.0f / static_cast<float>(segments.size());
}

int SpinWheel::SegmentAt(float angle) const {
  if (segments.empty()) return -1;
  // Turning clockwise by `angle` brings the wheel's point at -angle (measured
  // clockwise from the top) under the pointer; segment 0 is centred at 0.
  const float s = SegmentDegrees();
  const float local = std::fmod(-angle + s * 0.5f, 360.0f);
  const float wrapped = local < 0.0f ? local + 360.0f : local;
  const int n = static_cast<int>(segments.size());
  return std::clamp(static_cast<int>(std::floor(wrapped / s)), 0, n - 1);
}

void SpinWheel::Advance(float deltaS) {
  if (deltaS <= 0.0f || playbackSpeed_ <= 0.0f) return;
  const float s = SegmentDegrees();
  const float from = angle_;
  angle_ += playbackSpeed_ * degreesPerSecond * deltaS;
  // Boundaries sit half a segment either side of each segment's centre.
  const double firstCrossed = std::floor((from + s * 0.5f) / s);
  const double lastCrossed = std::floor((angle_ + s * 0.5f) / s);
  ApplyRotation();
  if (segments.empty()) return;
  for (double k = firstCrossed + 1; k <= lastCrossed; k += 1) {
    const float at = static_cast<float>(k * s);  // the centre of the segment just arrived
    SetWheelRewardState(segments[static_cast<size_t>(SegmentAt(at))]);
  }
}

void SpinWheel::Update() { Advance(sw::Time::unscaledDeltaTime()); }

void SpinWheel::ApplyRotation() {
  if (!wheelRect) return;
  // Clockwise on screen is a negative rotation about z.
  const float degrees = std::fmod(angle_, 360.0f);
  wheelRect->transform()->SetLocalEulerAngles({0, 0, -degrees});
}
