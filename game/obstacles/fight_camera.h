// What a fight on the road asks of the game camera: slide forward along the
// run axis to frame the fight, and follow the crowd again afterwards. The
// game camera (a folder above this one) implements it; barricades and the
// boss finale find it through the list of instances, so they never name the
// camera itself.
#pragma once

#include "engine/core/listed.h"
#include "engine/math/vector.h"

class IFightCamera : public sw::Listed<IFightCamera> {
 public:
  virtual ~IFightCamera() = default;
  /// Slides toward the run coordinate of endTargetPosition (see the camera
  /// for the exact rule); following stops until SetIsFollowObject(true).
  virtual void DoZoomAnimation(sw::Vector3 startPosition, sw::Vector3 endTargetPosition, float zoomNormalized,
                               float speed) = 0;
  virtual void SetIsFollowObject(bool isFollow) = 0;

  /// The active camera that frames fights, or null.
  static IFightCamera* Find() { return FirstActive(); }
};
