// The turning wheel of the spin-wheel popup. It turns at `playbackSpeed`
// times its base rate (the popup's view sets the speed; 0 stands still) and,
// each time a segment boundary passes the pointer at the top, reports the
// prize of the segment now under the pointer to the popup's model, as a
// keyed rotation animation would. Segments are laid out clockwise from the
// top, the first one centred under the pointer when the wheel is at rest.
#pragma once

#include <vector>
#include "engine/ui/rect_transform.h"

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/rewards/spin_reward.h"

namespace sw {
class RectTransform;
}
class SpinWheelPopUpModel;

class SpinWheel : public sw::Component {
 public:
  // Template data.
  sw::Ref<SpinWheelPopUpModel> wheelModel;
  sw::Ref<sw::RectTransform> wheelRect;  // the disc that turns (its z rotation)
  std::vector<SpinReward> segments;      // clockwise from the top
  float degreesPerSecond = 54.0f;        // turning rate at playback speed 1

  /// The rotation's playback-speed multiplier (never below 0).
  float PlaybackSpeed() const { return playbackSpeed_; }
  void SetPlaybackSpeed(float speed);
  /// Degrees turned clockwise since the start, from the rest position.
  float Angle() const { return angle_; }

  /// Called at every segment boundary with the prize of the segment under
  /// the pointer; hands it to the model.
  void SetWheelRewardState(SpinReward reward);

  /// The segment under the pointer at `angle` degrees turned clockwise.
  int SegmentAt(float angle) const;
  int SegmentUnderPointer() const { return SegmentAt(angle_); }
  float SegmentDegrees() const;

  /// Turns the wheel by `deltaS` seconds at the current speed, reporting
  /// every boundary it crosses (Update calls it with the frame time).
  void Advance(float deltaS);

 protected:
  void Update() override;

 private:
  void ApplyRotation();
  float playbackSpeed_ = 0.0f;
  float angle_ = 0.0f;
};
