// Templates of the two finales and of the end segments carrying them.
//
// The boss: a hulking purple brute with horns, four and a half times a
// member's height, on a glowing red arena at the end of the road, its hit
// points on a red bar over its head. Its attack clip lifts both fists and
// slams them down; the "Blow" event marks the slam.
//
// The walls: a row of thick concrete slabs across the road, each with its
// value in big figures on the face the ball meets, which burst into tumbling
// chunks when broken.
//
// End segments run along their local -x like every road segment.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace sw {
class AnimatorController;
class GameObject;
class Transform;
}  // namespace sw

namespace content {

/// The boss's states; each is entered by the trigger of the same name.
inline constexpr const char* kBossIdle = "Idle";
inline constexpr const char* kBossAttack = "Attack";  // the slam, looping; raises "Blow"
inline constexpr const char* kBossDeath = "Death";    // staggers, falls and stays down

struct BossData {
  std::string name = "EndBoss_20";
  int hp = 20;
  float blowPeriodS = 1.8f;  // one blow per cycle of the attack clip
  float height = 4.5f;
};

/// The boss's controller: idle, the slam cycle of `blowPeriodS` seconds, the death.
std::shared_ptr<const sw::AnimatorController> BossController(float blowPeriodS = 1.8f);
/// The boss facing the arriving crowd (+x), with its health bar.
sw::GameObject* BuildEndBoss(sw::Transform* parent, const BossData& data);

struct BossSegmentData {
  std::string name = "Segment_End_Boss";
  BossData boss;
  float length = 80.0f;
  float width = 10.0f;
};
sw::GameObject* BuildBossEndSegment(sw::Transform* parent, const BossSegmentData& data);

struct WallData {
  std::string name = "Wall_Concrete";
  float thickness = 1.2f;  // the slab along the road
  float spacing = 3.0f;    // the row's step (the wall's size along x)
  float height = 3.2f;
  float width = 10.0f;
  float destroyDelayS = 1.5f;
  int look = 0;  // 0 grey concrete, 1 red brick, 2 sandstone
};
/// One wall: its front face toward +x, the slab's middle at the origin.
sw::GameObject* BuildDestroyableWall(sw::Transform* parent, const WallData& data);
/// The chunks of a broken wall, flying apart down the road.
sw::GameObject* BuildWallPieces(sw::Transform* parent, const WallData& data);

struct WallSegmentData {
  std::string name = "Segment_End_Walls";
  // With the player's speed of 10 the walls 1 to 10 break and 11 stops the
  // ball: ten walls, a score in line with a crowd reaching a plain finish.
  int startSpeed = 1;
  int speedIncrease = 1;
  int startWallsBuffor = 10;
  float length = 80.0f;
  float width = 10.0f;
};
sw::GameObject* BuildWallEndSegment(sw::Transform* parent, const WallSegmentData& data);

/// A finale segment's name with its length in road units (80 m each).
struct FinaleSegmentInfo {
  std::string name;
  int roadUnits = 1;
};
/// The end segments RegisterFinalesContent adds: the walls, then the bosses
/// weakest first.
const std::vector<FinaleSegmentInfo>& FinaleSegments();

/// Registers the bosses, walls, wall pieces and the finale end segments
/// ("Segment_End_Walls", "Segment_End_Boss", ...) (idempotent).
void RegisterFinalesContent();

}  // namespace content
