// What the effects manager needs of the game camera: the two effect objects
// it carries. The camera implements this (it lives in a folder above the
// effects); the manager finds it through the list of instances.
#pragma once

#include "engine/core/listed.h"

class ICameraEffectsHost : public sw::Listed<ICameraEffectsHost> {
 public:
  virtual ~ICameraEffectsHost() = default;
  /// The confetti effect riding on the camera, or null when it has none.
  virtual sw::GameObject* ConfettiVfx() const = 0;
  /// The success effect riding on the camera, or null when it has none.
  virtual sw::GameObject* SuccessVfx() const = 0;
};
