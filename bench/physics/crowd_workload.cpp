/*
 * Supplies what the crowd runs of different engines have in common: the same start and pull for
 * the members, the timing and allocation counting of steps, and the measure of how far members
 * overlap. A run brackets each step with Begin and End, in step order from 0, since the allocation
 * counts open and close at fixed step numbers. Near the end it also passes places to Shape, and
 * Finish turns the sums into one result. The process memory readings at the bottom stand apart
 * from the recorder.
 */
#include "bench/physics/crowd_workload.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <malloc.h>

#include "bench/support/alloc_counter.h"
#include "engine/math/random.h"

namespace sw::bench {

std::vector<float> CrowdWorkload::StartPositions() const {
  Random random(0xc0ffee);
  // Solves members * radius^2 / discRadius^2 = packing: 200 members of radius 0.25 at 0.7 give a
  // disc of about 4.23.
  const float discRadius = radius * std::sqrt(static_cast<float>(members) / packing);
  std::vector<float> xz;
  xz.reserve(static_cast<size_t>(members) * 2);
  for (int i = 0; i < members; ++i) {
    // The square root spreads members evenly by area; a plain uniform radius would bunch them at
    // the centre.
    float r = discRadius * std::sqrt(random.Range(0.0f, 1.0f));
    float a = random.Range(0.0f, 6.2831853f);
    xz.push_back(r * std::cos(a));
    xz.push_back(r * std::sin(a));
  }
  return xz;
}

void CrowdWorkload::Pull(float& x, float& z, float centreZ) const {
  const float dx = -x, dz = centreZ - z;
  const float d = std::sqrt(dx * dx + dz * dz);
  const float step = pullSpeed * dt;
  // Landing on the centre when it is within one step (0.2 at the defaults) prevents overshoot, and
  // the zero test keeps the division below from 0 / 0 when step is not positive.
  if (d <= step || d == 0.0f) {
    x = 0.0f;
    z = centreZ;
  } else {
    x += dx / d * step;
    z += dz / d * step;
  }
}

namespace {
using Clock = std::chrono::steady_clock;
uint64_t Now() {
  return static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count());
}
}  // namespace

void StepRecorder::Begin(int step) {
  // Taken before this step runs, so the counts cover steps warmupSteps to steps - 1, and before
  // the clock starts, so reading them is not timed.
  if (step == workload_.warmupSteps) {
    heapAtWarmup_ = HeapAllocations();
    newAtWarmup_ = AllocationCount();
  }
  startTicks_ = Now();
}

void StepRecorder::End(int step) {
  uint64_t end = Now();
  times_.push_back(static_cast<double>(end - startTicks_) * 1e-6);  // ms
  if (step == workload_.steps - 1) {
    heapAtEnd_ = HeapAllocations();
    newAtEnd_ = AllocationCount();
  }
}

void StepRecorder::Shape() {
  // The measure's own allocations are left out of the steps' counts (the
  // places list was reserved up front and allocates nothing).
  const uint64_t heap = HeapAllocations(), made = AllocationCount();
  overlapSum_ += MeasureCrowd(places_, workload_.radius).meanOverlap;
  ++shapes_;
  if (heapAtEnd_ == 0) {  // the last step's measure comes after the count closed
    measureHeap_ += HeapAllocations() - heap;
    measureNew_ += AllocationCount() - made;
  }
}

// The pass count is not filled in here: solverIterations stays 0 unless the caller sets it.
CrowdResult StepRecorder::Finish(const std::string& engine, const std::vector<float>& finalXz) {
  CrowdResult r;
  r.engine = engine;
  r.members = workload_.members;
  const double n = static_cast<double>(times_.size());
  for (double t : times_) r.totalSeconds += t * 1e-3;
  r.meanMs = r.totalSeconds * 1e3 / n;
  std::vector<double> sorted = times_;
  std::sort(sorted.begin(), sorted.end());
  // Nearest rank, counted from 1 and then shifted to an index: 150 steps give ceil(148.5) - 1 =
  // 148.
  r.p99Ms = sorted[std::min(sorted.size() - 1, static_cast<size_t>(std::ceil(0.99 * n)) - 1)];
  if (times_.size() > static_cast<size_t>(workload_.warmupSteps)) {
    std::vector<double> warm(times_.begin() + workload_.warmupSteps, times_.end());
    // Only the middle element has to be in place, so a full sort is not needed; an even count
    // yields the upper of the two middle values.
    std::nth_element(warm.begin(), warm.begin() + static_cast<long>(warm.size() / 2), warm.end());
    r.medianMs = warm[warm.size() / 2];
  }
  r.contacts = contactSum_ / n;
  const int counted = workload_.steps - workload_.warmupSteps;
  const double measured = static_cast<double>(measureHeap_);
  const double measuredNew = static_cast<double>(measureNew_);
  r.allocationsPerStep = counted > 0 ? (static_cast<double>(heapAtEnd_ - heapAtWarmup_) - measured) / counted : 0.0;
  r.newPerStep = counted > 0 ? (static_cast<double>(newAtEnd_ - newAtWarmup_) - measuredNew) / counted : 0.0;
  const CrowdShape shape = MeasureCrowd(finalXz, workload_.radius);
  r.maxOverlap = shape.maxOverlap;
  // Averaged over the Shape calls; without any, the final places alone decide.
  r.meanOverlap = shapes_ > 0 ? overlapSum_ / shapes_ : shape.meanOverlap;
  r.density = shape.density;
  return r;
}

CrowdShape MeasureCrowd(const std::vector<float>& xz, float radius) {
  // Sort by x to skip far pairs.
  const size_t n = xz.size() / 2;
  std::vector<size_t> order(n);
  for (size_t i = 0; i < n; ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return xz[2 * a] < xz[2 * b]; });
  CrowdShape shape;
  double sum = 0;
  int overlapping = 0;
  for (size_t i = 0; i < n; ++i) {
    for (size_t j = i + 1; j < n; ++j) {
      const float dx = xz[2 * order[j]] - xz[2 * order[i]];
      // Later members in the order lie at least as far away in x, so none of them can touch this
      // one.
      if (dx >= 2 * radius) break;
      const float dz = xz[2 * order[j] + 1] - xz[2 * order[i] + 1];
      const double overlap = 2.0 * radius - std::sqrt(dx * dx + dz * dz);
      // Pairs that barely touch stay out of the mean, which they would dilute; the maximum still
      // considers them.
      if (overlap > 1e-3) {
        sum += overlap;
        ++overlapping;
      }
      shape.maxOverlap = std::max(shape.maxOverlap, overlap);
    }
  }
  shape.meanOverlap = overlapping ? sum / overlapping : 0.0;
  // Density from the mean square distance to the centroid: a uniform disc of
  // radius R has R^2 = 2 * mean square distance.
  double cx = 0, cz = 0;
  for (size_t i = 0; i < n; ++i) {
    cx += xz[2 * i];
    cz += xz[2 * i + 1];
  }
  cx /= static_cast<double>(n);
  cz /= static_cast<double>(n);
  double ms = 0;
  for (size_t i = 0; i < n; ++i)
    ms += (xz[2 * i] - cx) * (xz[2 * i] - cx) + (xz[2 * i + 1] - cz) * (xz[2 * i + 1] - cz);
  ms /= static_cast<double>(n);
  // Members' area over the disc's, with pi cancelled: 200 members of radius 0.25 and ms = 8.93
  // give 12.5 / 17.86 = 0.70. Members all on one point give 0.
  shape.density = ms > 0 ? static_cast<double>(n) * radius * radius / (2.0 * ms) : 0.0;
  return shape;
}

namespace {
// A "Vm...:" line of /proc/self/status, in MB (0 where there is none).
double StatusMb(const char* key) {
  std::FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return 0.0;
  char line[256];
  double mb = 0.0;
  const size_t n = std::strlen(key);
  while (std::fgets(line, sizeof line, f)) {
    if (std::strncmp(line, key, n) == 0) {
      mb = std::atof(line + n) / 1024.0;  // kB
      break;
    }
  }
  std::fclose(f);
  return mb;
}
}  // namespace

void ResetPeakMemory() {
  // Memory freed by earlier cases goes back first, or the peak would count it.
  malloc_trim(0);
  // Linux: writing 5 restarts the peak resident set count.
  if (std::FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
    std::fputs("5", f);
    std::fclose(f);
  }
}
double PeakMemoryMb() { return StatusMb("VmHWM:"); }
double ResidentMemoryMb() { return StatusMb("VmRSS:"); }

}  // namespace sw::bench
