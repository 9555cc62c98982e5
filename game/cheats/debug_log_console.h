// The on-screen log viewer of debug builds: the last lines of the log in a
// window over the game, coloured by level, with a filter. It opens on its
// gesture (a swipe down from the top edge of the screen, or the Backquote
// key) while the gesture is enabled; the cheat ToggleShowDebugConsole flips that.
#pragma once

#include <deque>
#include <string>

#include "engine/core/component.h"
#include "engine/core/log.h"

class DebugLogConsole : public sw::Component {
 public:
  static constexpr size_t kCapacity = 500;     // lines kept
  static constexpr float kEdgeShare = 0.08f;   // the top edge a swipe starts in, share of the height
  static constexpr float kSwipeShare = 0.25f;  // how far down it goes, share of the height

  static bool IsGestureEnabled();
  static void SetGestureEnabled(bool enabled);

  bool IsOpen() const { return open_; }
  void SetOpen(bool open) { open_ = open; }
  const std::deque<sw::LogEntry>& Lines() const { return lines_; }
  void Clear() { lines_.clear(); }
  /// Keeps `entry`, dropping the oldest line beyond kCapacity.
  void Keep(const sw::LogEntry& entry);

 protected:
  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  void LateUpdate() override;

 private:
  void ListenToLog();
  void Draw();

  std::deque<sw::LogEntry> lines_;
  sw::LogSink* sink_ = nullptr;
  bool open_ = false;
  bool swipeFromTop_ = false;
  float swipeStartY_ = 0.0f;
  std::string filter_;
};
