/*
 * Predicts how many members a crowd has left after a road's steps, and sets a boss's hit points
 * from that. Apply, Survivors and the hazard functions each give the outcome of one step for one
 * count. Solve runs them over every count still possible, step by step, and returns a Forecast
 * with the best result and the spread of random play. BossHpFor turns that forecast into hit
 * points, and RetryBossHp lowers them after lost tries.
 */
#include "game/road/road_solver.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace road_solver {

// Works in 64 bits so a large product cannot overflow before it is clamped to 0..cap. Division
// drops the remainder (7 / 2 gives 3), and dividing by 0 leaves nobody.
int Apply(const Gate& gate, int count, int cap) {
  int64_t target = count;
  switch (gate.op) {
    case GateOp::Add:
      target = static_cast<int64_t>(count) + gate.value;
      break;
    case GateOp::Subtract:
      target = static_cast<int64_t>(count) - gate.value;
      break;
    case GateOp::Multiply:
      target = static_cast<int64_t>(count) * gate.value;
      break;
    case GateOp::Divide:
      target = gate.value == 0 ? 0 : static_cast<int64_t>(count) / gate.value;
      break;
  }
  return static_cast<int>(std::clamp<int64_t>(target, 0, std::max(cap, 0)));
}

// Plays the fight in rounds. With 10 members, 12 hit points, 2 soldiers and walk, delay and period
// all 1 s, round 0 has 2 shots fired, so 8 members hit and 4 points remain; by round 1 it is 4
// shots, and the 6 left finish it.
int Survivors(const Barricade& b, int count) {
  int hp = b.hp;
  if (count <= 0) return 0;
  if (hp <= 0) return count;
  const float period = std::max(b.shotPeriodS, 0.05f);
  const float delay = std::max(b.attackDelayS, 0.05f);
  // Every round of hits takes at least one hit point, so hp rounds at most.
  for (int round = 0; round <= b.hp; ++round) {
    const float t = b.walkS + delay * static_cast<float>(round);
    // Shots are the total since the walk began, not this round's, so they are taken from the full
    // count each time.
    const int64_t shots = static_cast<int64_t>(std::max(b.soldiers, 0)) * static_cast<int64_t>(std::floor(t / period));
    const int64_t left = static_cast<int64_t>(count) - shots;
    if (left <= 0) return 0;
    hp -= static_cast<int>(std::min<int64_t>(left, hp));
    if (hp <= 0) return static_cast<int>(left);
  }
  return 0;
}

float CrowdWidth(int count) { return kCrowdWidthPerRootMember * std::sqrt(static_cast<float>(std::max(count, 0))); }

int HazardSurvivors(float laneM, int count) {
  if (count <= 0) return 0;
  const float width = CrowdWidth(count);
  const float lane = std::max(laneM, 0.0f);
  if (width <= lane) return count;
  // The toll falls on the part of the crowd that sticks out of the lane: with a lane half as wide
  // as the crowd, half of kHazardToll is lost. The width is above the lane here, so it is not
  // zero.
  const double lost = static_cast<double>(count) * kHazardToll * (1.0 - lane / width);
  return std::clamp(count - static_cast<int>(std::lround(lost)), 0, count);
}

int RandomHazardSurvivors(float laneM, int count) {
  const double clear = std::clamp(static_cast<double>(laneM) / kRoadWidthM, 0.0, 1.0);
  // The smaller of the two, so a random line never does better than a good one.
  return std::min(HazardSurvivors(laneM, count), static_cast<int>(std::lround(static_cast<double>(count) * clear)));
}

std::string Plan::Describe() const {
  std::string out;
  for (const Step& step : steps) {
    if (!out.empty()) out += " ; ";
    if (step.kind == Step::Kind::Barricade) {
      out += "[" + std::to_string(step.barricade.hp) + "]";
      continue;
    }
    if (step.kind == Step::Kind::Hazard) {
      // Rounded to tenths before splitting, so 1.96 carries over and prints as 2.0.
      const int tenths = static_cast<int>(std::lround(std::max(step.laneM, 0.0f) * 10.0f));
      out += "!" + std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
      continue;
    }
    if (step.kind == Step::Kind::LoneGate) out += "?";
    for (size_t i = 0; i < step.gates.size(); ++i) {
      const Gate& g = step.gates[i];
      // Indexed by the value of GateOp, so the signs have to stay in that enum's order.
      static const char* kSigns[] = {"+", "-", "x", "/"};
      out += (i ? "|" : "") + std::string(kSigns[static_cast<int>(g.op)]) + std::to_string(g.value);
    }
  }
  return out;
}

double Forecast::RandomReaches(int hp) const {
  double p = 0.0;
  for (size_t c = static_cast<size_t>(std::max(hp, 0)); c < randomDistribution.size(); ++c) p += randomDistribution[c];
  return p;
}

Forecast Solve(const Plan& plan, int startUnits, int cap) {
  cap = std::max(cap, 0);
  const size_t size = static_cast<size_t>(cap) + 1;
  const int start = std::clamp(startUnits, 0, cap);
  // Every count some choice on a good line can reach, and the random
  // choices' distribution (which may hold counts a good line never sees: a
  // random line runs into hazards).
  std::vector<char> reach(size, 0), nextReach(size);
  std::vector<double> p(size, 0.0), nextP(size);
  reach[static_cast<size_t>(start)] = 1;
  p[static_cast<size_t>(start)] = 1.0;
  for (const Step& step : plan.steps) {
    std::fill(nextReach.begin(), nextReach.end(), 0);
    std::fill(nextP.begin(), nextP.end(), 0.0);
    for (size_t c = 0; c < size; ++c) {
      // A count that neither a good line nor a random one can have adds nothing to the next step.
      if (!reach[c] && p[c] == 0.0) continue;
      const int count = static_cast<int>(c);
      auto add = [&](int to, double share) {
        if (reach[c]) nextReach[static_cast<size_t>(to)] = 1;
        nextP[static_cast<size_t>(to)] += p[c] * share;
      };
      switch (step.kind) {
        case Step::Kind::Barricade:
          add(std::min(Survivors(step.barricade, count), cap), 1.0);
          break;
        case Step::Kind::Hazard:
          // Written out instead of using `add`, because here the good line and the random one end
          // at different counts.
          if (reach[c]) nextReach[static_cast<size_t>(HazardSurvivors(step.laneM, count))] = 1;
          nextP[static_cast<size_t>(RandomHazardSurvivors(step.laneM, count))] += p[c];
          break;
        case Step::Kind::LoneGate:
          if (step.gates.empty()) {
            add(count, 1.0);
          } else {
            // A lone gate can be passed by or walked through, each taken as equally likely.
            add(count, 0.5);
            add(Apply(step.gates.front(), count, cap), 0.5);
          }
          break;
        case Step::Kind::Row:
          if (step.gates.empty()) {
            add(count, 1.0);
          } else {
            const double share = 1.0 / static_cast<double>(step.gates.size());
            for (const Gate& gate : step.gates) add(Apply(gate, count, cap), share);
          }
          break;
      }
    }
    reach.swap(nextReach);
    p.swap(nextP);
  }
  Forecast f;
  for (size_t c = 0; c < size; ++c)
    if (reach[c]) f.best = static_cast<int>(c);
  double mean = 0.0, square = 0.0;
  for (size_t c = 0; c < size; ++c) {
    mean += p[c] * static_cast<double>(c);
    square += p[c] * static_cast<double>(c) * static_cast<double>(c);
  }
  f.randomMean = mean;
  // Rounding can push the variance slightly below zero, which the square root would turn into NaN.
  f.randomSpread = std::sqrt(std::max(0.0, square - mean * mean));
  f.randomDistribution = std::move(p);
  return f;
}

int BossHpFor(const Forecast& forecast, int strengthPercent, int minHp) {
  int wanted = static_cast<int>(std::lround(forecast.best * static_cast<double>(strengthPercent) / 100.0));
  // Random choices beat it at most a third of the time where the road allows.
  double above = 1.0;
  // At each c, `above` is the chance that random play ends with c or more. The first c where it is
  // low enough becomes the least hit points wanted; the small margin absorbs rounding in the sum.
  for (size_t c = 0; c < forecast.randomDistribution.size(); ++c) {
    if (above <= kRandomWinsAtMost + 1e-9) {
      wanted = std::max(wanted, static_cast<int>(c));
      break;
    }
    above -= forecast.randomDistribution[c];
  }
  // The best line keeps at least a tenth of its crowd (one member) in hand.
  const int ceiling = forecast.best - std::max(1, forecast.best / 10);
  // The ceiling wins over minHp: with a best of 5 and a minimum of 10 the boss gets 4. A best of 0
  // or 1 still gives 1.
  return std::max(1, std::min(ceiling, std::max(minHp, wanted)));
}

int RetryBossHp(int hp, int retries) {
  // The share falls in a straight line from the hit points passed in, down to kRetryFloor, so pass
  // the full value and not one already lowered.
  const double share = std::max(kRetryFloor, 1.0 - kRetryShare * static_cast<double>(std::max(retries, 0)));
  return std::max(1, static_cast<int>(std::lround(static_cast<double>(hp) * share)));
}

}  // namespace road_solver
