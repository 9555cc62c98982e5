// The crowd workload shared by every engine in physics_bench.
//
// N upright capsules (radius 0.25, height 1; circles for Box2D) start packed
// at random in a disc and are pulled every step toward a centre that runs
// along +z at 5 units per second: each member moves toward it by at most
// 10 units/s x 0.02 s, as the crowd formation does, and the engine pushes
// them apart. A wide trigger (20 x 2 x 2) stands across the road at z = 30,
// so the crowd crosses it during the run. Each step is timed (pull + engine
// step); contacts and heap allocations are counted per step.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sw::bench {

struct CrowdWorkload {
  int members = 200;
  int steps = 600;
  int warmupSteps = 60;  // allocations are counted after these
  float dt = 0.02f;
  float radius = 0.25f;
  float height = 1.0f;
  float pullSpeed = 10.0f;   // units per second toward the centre
  float centreSpeed = 5.0f;  // the centre's run along +z
  float packing = 0.7f;      // share of the start disc covered by members
  float triggerZ = 30.0f;
  float triggerWidth = 20.0f, triggerDepth = 2.0f, triggerHeight = 2.0f;
  int solverIterations = 0;  // our world's separation passes (0: its default)

  /// Start positions (x, z pairs), the same for every engine.
  std::vector<float> StartPositions() const;
  float CentreZ(int step) const { return centreSpeed * dt * static_cast<float>(step + 1); }
  /// Where a member at (x, z) is pulled to in one step toward (0, centreZ).
  void Pull(float& x, float& z, float centreZ) const;
};

struct CrowdResult {
  std::string engine;
  int members = 0;
  int solverIterations = 0;  // ours only: separation passes
  double meanMs = 0, p99Ms = 0, totalSeconds = 0;
  double medianMs = 0;            // median step after the warm-up
  double contacts = 0;            // mean touching pairs per step
  double allocationsPerStep = 0;  // heap allocations per step after warm-up
  double newPerStep = 0;          // of which through operator new (-1: not known)
  double maxOverlap = 0;          // deepest member overlap at the end, units
  double meanOverlap = 0;         // mean overlap of overlapping member pairs over the last steps
  double density = 0;             // crowd area share covered by members at the end (hex packing: 0.91)
};

/// Collects step times and counts; fills a result.
class StepRecorder {
 public:
  explicit StepRecorder(const CrowdWorkload& w) : workload_(w) {
    times_.reserve(static_cast<size_t>(w.steps));
    places_.reserve(static_cast<size_t>(w.members) * 2);
  }
  void Begin(int step);
  /// Stops the step's clock (counting contacts afterwards is not timed).
  void End(int step);
  void Contacts(int contacts) { contactSum_ += contacts; }
  /// The overlap is averaged over the last kShapeSteps steps (one end state
  /// has too few overlapping pairs to be a steady figure): true when `step`
  /// is one of them: the caller fills Places() (x, z pairs; cleared here)
  /// and calls Shape().
  static constexpr int kShapeSteps = 30;
  bool Measuring(int step) const { return step >= workload_.steps - kShapeSteps; }
  std::vector<float>& Places() {
    places_.clear();
    return places_;
  }
  void Shape();
  CrowdResult Finish(const std::string& engine, const std::vector<float>& finalXz);

 private:
  const CrowdWorkload& workload_;
  std::vector<double> times_;
  double contactSum_ = 0;
  double overlapSum_ = 0;
  int shapes_ = 0;
  uint64_t measureHeap_ = 0, measureNew_ = 0;
  std::vector<float> places_;
  uint64_t startTicks_ = 0;
  uint64_t heapAtWarmup_ = 0, heapAtEnd_ = 0, newAtWarmup_ = 0, newAtEnd_ = 0;
};

/// Heap allocations (malloc, calloc, realloc) made so far by this process.
uint64_t HeapAllocations();

/// Deepest overlap among members given their planar positions (x, z pairs).
struct CrowdShape {
  double maxOverlap = 0, meanOverlap = 0, density = 0;
};
/// Overlaps and packing of members given their planar positions (x, z pairs).
CrowdShape MeasureCrowd(const std::vector<float>& xz, float radius);

/// A dense spawn: every member placed at once within `spread` of the
/// centre, as the game places new members, then pulled as in the crowd
/// workload. Per-step figures show how the pile is resolved.
struct PileResult {
  int members = 0;
  double firstMs = 0, medianMs = 0, worstMs = 0;  // the spawn step, the steady median, the worst step
  int worstStep = 0;
  double peakGrowthMb = 0;      // peak resident memory over the run, above the start
  int mostSolverPairs = 0;      // most pairs the separation held in one step
  double overlapAfter[4] = {};  // mean overlap after 1, 5, 20 steps and at the end
};
PileResult RunOursPile(const CrowdWorkload& w, float spread);

/// Peak resident memory: restart the count, and read it (MB).
void ResetPeakMemory();
double PeakMemoryMb();
double ResidentMemoryMb();

CrowdResult RunOurs(const CrowdWorkload& w);
CrowdResult RunBox2D(const CrowdWorkload& w);
CrowdResult RunBullet(const CrowdWorkload& w);

}  // namespace sw::bench
