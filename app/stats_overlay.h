// The stats overlay (F3): frames per second, frame time, the crowd's size,
// the renderer's draw calls and a graph of the last seconds' frame times,
// drawn over everything with the engine's UI. The app builds it; the crowd
// size comes through a hook the app sets, so nothing here names the game.
#pragma once

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace sw {
class Canvas;
class Text;
}  // namespace sw

/// The frame times of the last few seconds, oldest first, and what is read
/// off them. Times are real seconds per frame.
class FrameStats {
 public:
  static constexpr int kCapacity = 240;  // four seconds at 60 fps

  void Add(float seconds);
  int Count() const { return count_; }
  /// The i-th kept frame time, 0 the oldest.
  float At(int i) const;
  /// Over the frames of the last second (all kept frames when there are
  /// fewer): frames per second, mean and longest frame time in milliseconds.
  /// Zero with no frame.
  float FramesPerSecond() const;
  float MeanMilliseconds() const;
  float LongestMilliseconds() const;

 private:
  int RecentCount() const;  // frames within the last second, newest first

  float samples_[kCapacity] = {};
  int next_ = 0;
  int count_ = 0;
};

class StatsOverlay : public sw::Component {
 public:
  /// The crowd's size now; negative when there is no crowd. Null: not shown.
  std::function<int()> crowdSize;
  /// F3 shows and hides it (with --stats in every build; in debug builds always).
  bool toggleWithF3 = true;

  bool IsShown() const { return shown_; }
  void SetShown(bool shown);
  const FrameStats& Stats() const { return stats_; }
  /// The lines shown now.
  std::string Summary() const;

  /// The overlay on an object of its own, kept across scenes.
  static StatsOverlay* Create(bool shown);

 protected:
  void Awake() override;
  void Update() override;

 private:
  FrameStats stats_;
  sw::Ref<sw::Canvas> canvas_;
  sw::Ref<sw::Text> text_;
  bool shown_ = false;
  float sinceText_ = 1e9f;
};
