// Templates of the police barricade and of road segments carrying one.
//
// A barricade stands across the road: two striped red and white barriers
// in front, a police car with a flashing light bar and a stack of sandbags
// behind, two to four police soldiers in dark blue between them, and a red
// health bar with the hit points over it all. Its fight area is a strip just
// in front of the barriers; the approach trigger reaches far enough up the
// road that the crowd has room to stop before the strip.
//
// Barricades face the run direction: the crowd runs along the local -x.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/math/vector.h"

namespace sw {
class AnimatorController;
class GameObject;
class Transform;
}  // namespace sw
class HealthBar;

namespace content {

inline constexpr const char* kBarricadeBreakVFXName = "BarricadeBreakVFX";
/// The soldier's states; each is entered by the trigger of the same name.
inline constexpr const char* kSoldierShoot = "Shoot";  // the shot cycle, looping; raises "Shot"
inline constexpr const char* kSoldierDeath = "Death";  // falls back and shrinks, once
/// The barricade's states: the light bar flashing, then the destruction
/// that raises "DestroyObject" when it has played.
inline constexpr const char* kBarricadeIdle = "Idle";
inline constexpr const char* kBarricadeDestroy = "Destroy";

struct BarricadeData {
  std::string name = "Barricade_10";
  int hp = 10;
  int soldiers = 2;            // 1..4, spread across the road
  float shotPeriodS = 1.6f;    // one shot of a soldier per cycle of its shot clip
  float destroyDelayS = 0.3f;  // the wreck stays that long once the crowd runs on
  float roadWidth = 10.0f;
};

/// A world-space bar of hit points with the number above it, facing a camera
/// that looks down the road (barricades, bosses).
struct HealthBarLook {
  float width = 3.8f;  // metres across the road
  float height = 0.5f;
  float frame = 0.16f;      // how much the dark frame is larger than the bar
  float labelLift = 0.85f;  // the number's height above the bar's middle
  float labelSize = 1.2f;
};
HealthBar* BuildHealthBar(sw::Transform* parent, sw::Vector3 at, const HealthBarLook& look);

/// The soldier's controller: the shot cycle of `shotPeriodS` seconds (the
/// "Shot" event a third of the way in), and the death.
std::shared_ptr<const sw::AnimatorController> SoldierController(float shotPeriodS = 1.6f);
/// The barricade's controller (light bar, destruction).
std::shared_ptr<const sw::AnimatorController> BarricadeController();

/// One police soldier facing the arriving crowd (+x), `index` staggering its shots.
sw::GameObject* BuildSoldier(sw::Transform* parent, float shotPeriodS = 1.6f, int index = 0);
/// A barricade under `parent`, its barriers across the local origin.
sw::GameObject* BuildBarricade(sw::Transform* parent, const BarricadeData& data);

struct BarricadeSegmentData {
  std::string name = "Segment_Barricade_10";
  BarricadeData barricade;
  float length = 80.0f;
  float width = 10.0f;
};
/// A straight segment with the barricade 60 % of the way along.
sw::GameObject* BuildBarricadeSegment(sw::Transform* parent, const BarricadeSegmentData& data);

/// Registers the barricades ("Barricade_10" ...), the segments carrying them
/// ("Segment_Barricade_10" ...) and their break effect (idempotent).
void RegisterBarricadeContent();

}  // namespace content
