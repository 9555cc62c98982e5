// The workloads of crowd_bench, each a frame function timed one call at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace crowd_bench {

/// Start disc and destinations shared by every engine: members stand packed
/// in a disc at the origin; each is sent to its own point of a disc 20 units
/// ahead along -x (the way the crowd runs).
struct FightLayout {
  std::vector<float> startXZ;   // pairs
  std::vector<float> targetXZ;  // pairs
};
FightLayout MakeFightLayout(int members, uint64_t seed = 7);
inline constexpr float kMemberRadius = 0.25f;
inline constexpr float kFrameS = 0.02f;  // one physics step per frame: the heavier frame

/// One workload: Frame() advances it by kFrameS.
class Workload {
 public:
  virtual ~Workload() = default;
  virtual void Frame() = 0;
  /// Touching pairs and contact events of the last physics step (-1: not known).
  virtual int Contacts() const { return -1; }
  virtual int ContactEvents() const { return -1; }
};

/// The running crowd of the game: player ball, formation, bodies, bounds.
std::unique_ptr<Workload> MakeRunWorkload(int members);
/// The fighting crowd: every member flocks toward its own destination.
std::unique_ptr<Workload> MakeFightWorkload(int members);
/// The fight's steering alone: members of a capsule, a body and a boid
/// (no character, animation or game logic), sent as in the fight.
std::unique_ptr<Workload> MakeSteerWorkload(int members);
/// DetourCrowd agents seeking the same destinations on a flat navmesh;
/// `avoidance` adds its velocity-sampling obstacle avoidance.
std::unique_ptr<Workload> MakeDetourWorkload(int members, bool avoidance);

}  // namespace crowd_bench
