/*
 * Carries a window's size, place and fullscreen flag through the preference store and adjusts them
 * to the displays present. Loading starts from the fallback and replaces the size pair, the place
 * pair and the flag separately, so one bad group does not spoil the others. Fitting then picks a
 * display, shrinks, centres if unplaced, and clamps, in that order, because each step relies on
 * the size or display settled before it.
 */
#include "engine/platform/window_state.h"

#include <algorithm>
#include <cstdint>

#include "engine/platform/preferences.h"

namespace sw {

namespace {
constexpr const char* kWidth = "window.width";
constexpr const char* kHeight = "window.height";
constexpr const char* kX = "window.x";
constexpr const char* kY = "window.y";
constexpr const char* kFullscreen = "window.fullscreen";

// A window larger than any screen is a corrupt value; it is fitted anyway.
constexpr int kMaxWindowSide = 1 << 15;

// Shared area in square units, summed in 64 bits because a stored x or y can be near the int
// limit. Each side is floored at zero before multiplying: gaps of -10 and -20 would otherwise give
// an area of 200.
int64_t Overlap(const WindowState& w, const DisplayArea& d) {
  const int64_t left = std::max<int64_t>(w.x, d.x);
  const int64_t right = std::min<int64_t>(int64_t{w.x} + w.width, int64_t{d.x} + d.width);
  const int64_t top = std::max<int64_t>(w.y, d.y);
  const int64_t bottom = std::min<int64_t>(int64_t{w.y} + w.height, int64_t{d.y} + d.height);
  return std::max<int64_t>(0, right - left) * std::max<int64_t>(0, bottom - top);
}
}  // namespace

WindowState LoadWindowState(Preferences& store, const WindowState& fallback) {
  WindowState s = fallback;
  const int w = store.GetInt(kWidth, -1), h = store.GetInt(kHeight, -1);
  if (w >= kMinWindowSide && h >= kMinWindowSide && w <= kMaxWindowSide && h <= kMaxWindowSide) {
    s.width = w;
    s.height = h;
  }
  // A place is only used whole: half of one is no place.
  if (store.HasKey(kX) && store.HasKey(kY)) {
    // Negative coordinates are real desktop places, so -1 cannot mark a missing value here as it
    // does for sizes.
    const int x = store.GetInt(kX, INT32_MIN), y = store.GetInt(kY, INT32_MIN);
    if (x != INT32_MIN && y != INT32_MIN) {
      s.placed = true;
      s.x = x;
      s.y = y;
    }
  }
  s.fullscreen = store.GetInt(kFullscreen, fallback.fullscreen ? 1 : 0) == 1;
  return s;
}

void SaveWindowState(Preferences& store, const WindowState& state) {
  store.SetInt(kWidth, state.width);
  store.SetInt(kHeight, state.height);
  if (state.placed) {
    store.SetInt(kX, state.x);
    store.SetInt(kY, state.y);
  } else {
    // Stale keys would make the next load report the old place as known.
    store.DeleteKey(kX);
    store.DeleteKey(kY);
  }
  store.SetInt(kFullscreen, state.fullscreen ? 1 : 0);
}

WindowState FitToDisplays(const WindowState& state, const std::vector<DisplayArea>& displays) {
  std::vector<DisplayArea> usable;
  for (const DisplayArea& d : displays)
    if (d.width > 0 && d.height > 0) usable.push_back(d);
  if (usable.empty()) return state;
  WindowState s = state;
  // Also keeps both sides above zero for the divisions below.
  s.width = std::clamp(s.width, kMinWindowSide, kMaxWindowSide);
  s.height = std::clamp(s.height, kMinWindowSide, kMaxWindowSide);

  const DisplayArea* best = &usable.front();
  if (s.placed) {
    int64_t bestOverlap = 0;
    // The strict comparison keeps the earlier display on a tie.
    for (const DisplayArea& d : usable)
      if (int64_t o = Overlap(s, d); o > bestOverlap) bestOverlap = o, best = &d;
    if (bestOverlap == 0) s.placed = false;  // on a display that is gone
  }
  const DisplayArea& d = *best;
  // Shrink to the display keeping the shape (a portrait window stays portrait).
  if (s.width > d.width || s.height > d.height) {
    // The tighter side decides: 540x960 on a 1280x720 display scales by 0.75 to 405x720. The
    // result may fall below kMinWindowSide.
    const double scale = std::min(static_cast<double>(d.width) / s.width, static_cast<double>(d.height) / s.height);
    s.width = std::max(1, std::min(d.width, static_cast<int>(s.width * scale)));
    s.height = std::max(1, std::min(d.height, static_cast<int>(s.height * scale)));
  }
  if (!s.placed) {
    s.x = d.x + (d.width - s.width) / 2;
    s.y = d.y + (d.height - s.height) / 2;
    s.placed = true;
  }
  // The upper bound is never below the lower one, since the size already fits the display.
  s.x = std::clamp(s.x, d.x, d.x + d.width - s.width);
  s.y = std::clamp(s.y, d.y, d.y + d.height - s.height);
  return s;
}

}  // namespace sw
