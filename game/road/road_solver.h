// The road solver: what a road can make of a crowd. A road is read as the
// steps the crowd meets in order (a row of gates it picks one of, a lone
// gate it may take or pass, a police barricade it has to beat down) and the
// solver answers two questions about the crowd at the finale:
//   best   the choice at every row that leaves the most members;
//   random a uniformly random gate at every row (a lone gate taken half the
//          time) on a line that meets hazards anywhere: the whole distribution, its mean and spread, and the
//          chance that it reaches a given boss.
// Counts stay within 0..cap at every step, as the player ball clamps them.
// A hazard (spikes, a hole, a moving bar) leaves a clear lane across the
// road; on a good line a crowd narrower than the lane passes untouched, a
// wider one loses the members that run over the hazard (HazardSurvivors); a
// random line loses more (RandomHazardSurvivors).
//
// Pure arithmetic, no scene: the table's generator and the tests ask it
// about roads described by hand or read off a built road (content's
// RoadSurvey does that).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace road_solver {

enum class GateOp { Add, Subtract, Multiply, Divide };

struct Gate {
  GateOp op = GateOp::Add;
  int value = 0;
};

/// The count a gate leaves: the game's gate arithmetic (division by zero
/// and negative results give 0), clamped to 0..cap.
int Apply(const Gate& gate, int count, int cap);

/// What a barricade costs a crowd of `count`: its members hit together,
/// one hit point each, at once and then every `attackDelayS`, while each
/// soldier shoots one of them every `shotPeriodS`, from the moment the crowd
/// engages (it walks `walkS` before the first hits land). The members left
/// when the barricade falls, or 0.
struct Barricade {
  int hp = 10;
  int soldiers = 2;
  float shotPeriodS = 1.2f;
  float attackDelayS = 1.5f;
  float walkS = 2.0f;
};
int Survivors(const Barricade& barricade, int count);

/// How wide a crowd of `count` runs (metres): its members spread over a
/// disc whose area goes with their number.
inline constexpr float kCrowdWidthPerRootMember = 0.57f;
float CrowdWidth(int count);
/// The share of the members beyond the clear lane that a hazard takes. The
/// crowd squeezes a little into the lane, but members trailing behind and the
/// swerve to the lane cost about as much again: the played runs (scripts/
/// balance) lose about the whole overhang.
inline constexpr float kHazardToll = 1.0f;
/// The members of `count` left after a hazard with `laneM` metres clear.
int HazardSurvivors(float laneM, int count);
/// A random line runs anywhere across the road (kRoadWidthM): on average it
/// keeps the clear share of the road, and never more than a good line.
inline constexpr float kRoadWidthM = 10.0f;
int RandomHazardSurvivors(float laneM, int count);

struct Step {
  enum class Kind { Row, LoneGate, Barricade, Hazard };
  Kind kind = Kind::Row;
  std::vector<Gate> gates;  // a row: one of them; a lone gate: the first, or none
  Barricade barricade;
  float laneM = 10.0f;  // a hazard: the widest stretch across the road it leaves clear
};

struct Plan {
  std::vector<Step> steps;
  /// "+10|x2 ; x3 ; [25] ; !4.8": one line for logs and the table's tool
  /// (a hazard shows its clear lane in metres).
  std::string Describe() const;
};

struct Forecast {
  int best = 0;                            // members at the finale after the best choices
  double randomMean = 0.0;                 // of the random choices
  double randomSpread = 0.0;               // standard deviation of the random choices
  std::vector<double> randomDistribution;  // probability of each count 0..cap
  /// The chance that random choices leave at least `hp` members.
  double RandomReaches(int hp) const;
};

Forecast Solve(const Plan& plan, int startUnits, int cap);

/// The largest share of random choices a boss should lose to.
inline constexpr double kRandomWinsAtMost = 1.0 / 3.0;

/// The boss a road gets: `strengthPercent` of the best crowd, at least
/// `minHp` and at least what random choices reach with a chance of
/// kRandomWinsAtMost, but always leaving the best line a tenth of its crowd (at least
/// one member) in hand: a road that only makes a handful still has a boss
/// it can beat. At least 1.
int BossHpFor(const Forecast& forecast, int strengthPercent, int minHp);

/// A boss met again after `retries` lost tries at the same road is weaker by
/// kRetryShare of its hit points a try, down to kRetryFloor of them: a
/// player stuck on a level gets through it within a few tries. At least 1.
inline constexpr double kRetryShare = 0.45;
inline constexpr double kRetryFloor = 0.1;
int RetryBossHp(int hp, int retries);

}  // namespace road_solver
