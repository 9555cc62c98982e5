// Where a windowed frame's time goes, frame by frame: the main thread's
// share (the game's phases, building the draw list, the GL calls that hand
// it to the driver) and the swap, which with a software rasteriser
// (llvmpipe) is where the main thread waits for the driver's threads to
// finish the frame's pixels and copies them to the window.
//
//   FrameTimings timings;
//   timings.Reserve(36000);                    // no growth in the frame loop
//   run.frameTimings = &timings;               // SdlApp::Run fills it
//   FrameTimingsSummary s = timings.Summarise(/*countedOnly=*/true);
//
// Times are wall-clock milliseconds of the main thread.
#pragma once

#include <cstddef>
#include <vector>

namespace sw {

struct FrameSample {
  float mainMs = 0;      ///< events, the engine's phases and rendering, up to the swap
  float drawListMs = 0;  ///< of mainMs: gathering the scene into the draw list
  float glMs = 0;        ///< of mainMs: the renderer's GL calls (vertex work and binning under llvmpipe)
  float swapMs = 0;      ///< the buffer swap (waiting for the rasteriser, presenting)
  float intervalMs = 0;  ///< from this frame's start to the next one's, pacing included
  bool counted = true;   ///< the frame belongs to what is measured (a level being played)
};

/// Median, 99th percentile, worst and mean of one column.
struct TimingStat {
  double median = 0, p99 = 0, worst = 0, mean = 0;
};

struct FrameTimingsSummary {
  int frames = 0;  ///< frames summarised
  double fps = 0;  ///< frames over the sum of their intervals
  int over60 = 0;  ///< frames whose interval missed a 60 Hz refresh (over 1/60 s plus 1 ms of slack)
  TimingStat main, drawList, gl, swap, interval;
  /// main minus draw list and GL: the game's phases and the frame's events.
  TimingStat game;
};

class FrameTimings {
 public:
  void Reserve(size_t frames) { samples_.reserve(frames); }
  void Add(const FrameSample& sample) { samples_.push_back(sample); }
  void Clear() { samples_.clear(); }
  size_t Count() const { return samples_.size(); }
  const std::vector<FrameSample>& Samples() const { return samples_; }
  /// Over every frame, or only those marked counted. Zeros with none.
  FrameTimingsSummary Summarise(bool countedOnly) const;

 private:
  std::vector<FrameSample> samples_;
};

}  // namespace sw
