// DestroyableWall: one breakable wall of the wall finale, its value written
// on it. When the player ball's own body runs into it, a ball at least as
// fast as the value breaks it (the solid look gives way to flying pieces,
// the ball passes); a slower ball is stopped and the spawner reports the
// finale's end. Crowd members never touch the walls: only the ball counts.
//
// standing -> broken (pieces shown, collider off) -> destroyed after
// destroyDelayS; or standing for good when it stopped the ball.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/templates.h"
#include "engine/core/transform.h"
#include "engine/math/vector.h"
#include "engine/routines/routine.h"

namespace sw {
class Collider;
class GameObject;
class TextLabel;
}  // namespace sw
class PlayerBall;
class WallSpawner;

class DestroyableWall : public sw::Component {
 public:
  // ---- template fields ----
  sw::Ref<sw::GameObject> solidWallObject;
  sw::Ref<sw::Collider> collider;
  sw::Ref<sw::Transform> breakWallParent;
  std::vector<sw::Template> breakWalls;
  sw::Vector3 size{1.0f, 1.0f, 1.0f};  // its x is the spacing of the row
  float destroyDelayS = 1.5f;
  sw::Ref<sw::TextLabel> valueText;

  int TargetSpeed() const { return targetSpeed_; }
  WallSpawner* CachedWallSpawned() const;
  bool IsBroken() const { return isBroken_; }
  sw::Vector3 Size() const { return size; }

  /// Remembers the spawner and shows the value.
  void Init(int targetSpeed, WallSpawner* spawner);
  /// The ball ran into the wall: breaks it when fast enough, else stops there.
  void OnBallHit(const PlayerBall& ball);

 protected:
  void OnCollisionEnter(const sw::Collision& collision) override;

 private:
  void BreakWall();
  sw::Routine DestroyAfterDelay(float delayS);

  int targetSpeed_ = 0;
  sw::Ref<WallSpawner> cachedWallSpawned_;
  bool isBroken_ = false;
};
