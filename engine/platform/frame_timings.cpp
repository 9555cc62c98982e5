/*
 * Turns the recorded frame samples into per-column statistics. Each sample is split into one list
 * per column, and each list is then reduced to median, 99th percentile, worst and mean; the
 * reduction sorts the list in place, so frame order is lost there but not in the samples.
 */
#include "engine/platform/frame_timings.h"

#include <algorithm>

namespace sw {

namespace {

TimingStat Stat(std::vector<float>& values) {
  TimingStat s;
  if (values.empty()) return s;
  double sum = 0;
  for (float v : values) sum += v;
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  s.median = n % 2 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
  // Nearest rank: the smallest value with at least 99 % of the frames at or below it.
  const size_t rank = (n * 99 + 99) / 100;
  // With 200 frames the rank is 198, so index 197 is read; with 50 it is 50, the worst frame.
  s.p99 = values[std::clamp<size_t>(rank, 1, n) - 1];
  s.worst = values.back();
  s.mean = sum / static_cast<double>(n);
  return s;
}

}  // namespace

FrameTimingsSummary FrameTimings::Summarise(bool countedOnly) const {
  FrameTimingsSummary out;
  std::vector<float> main, drawList, gl, swap, interval, game;
  double seconds = 0;
  constexpr float kRefreshMs = 1000.0f / 60.0f + 1.0f;
  for (const FrameSample& s : samples_) {
    if (countedOnly && !s.counted) continue;
    main.push_back(s.mainMs);
    drawList.push_back(s.drawListMs);
    gl.push_back(s.glMs);
    swap.push_back(s.swapMs);
    interval.push_back(s.intervalMs);
    // Clamped because separately measured parts can add up to slightly more than the whole.
    game.push_back(std::max(0.0f, s.mainMs - s.drawListMs - s.glMs));
    seconds += s.intervalMs / 1000.0;
    if (s.intervalMs > kRefreshMs) ++out.over60;
  }
  out.frames = static_cast<int>(main.size());
  out.fps = seconds > 0 ? out.frames / seconds : 0;
  out.main = Stat(main);
  out.drawList = Stat(drawList);
  out.gl = Stat(gl);
  out.swap = Stat(swap);
  out.interval = Stat(interval);
  out.game = Stat(game);
  return out;
}

}  // namespace sw
