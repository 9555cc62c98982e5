// What a fight on the road asks of the game camera: slide forward along the
// run axis to frame the fight, and follow the crowd again afterwards. The
// game camera (a folder above this one) implements it; barricades and the
// boss finale find it through the list of instances, so they never name the
// camera itself.
#pragma once

#include "engine/core/listed.h"
#include "engine/math/vector.h"
#include "engine/tween/ease.h"

class IFightCamera : public sw::Listed<IFightCamera> {
 public:
  virtual ~IFightCamera() = default;
  /// Slides toward the run coordinate of endTargetPosition (see the camera
  /// for the exact rule); following stops until SetIsFollowObject(true). A
  /// slide that moves with the crowd asks for a Linear ease to keep pace.
  virtual void DoZoomAnimation(sw::Vector3 startPosition, sw::Vector3 endTargetPosition, float zoomNormalized,
                               float speed, sw::Ease ease = sw::kDefaultEase) = 0;
  virtual void SetIsFollowObject(bool isFollow) = 0;
  /// How far behind the crowd the camera rides while it follows (metres
  /// along the run), so a fight can be framed with the crowd still in view.
  virtual float FollowDistance() const { return 0.0f; }

  /// The active camera that frames fights, or null.
  static IFightCamera* Find() { return FirstActive(); }
};
