// The window's place, size and fullscreen state, remembered in the
// preference store between runs and fitted to the displays there are now
// (a monitor unplugged since, a smaller screen, a resolution changed).
// Sizes and places are in the desktop's window units.
#pragma once

#include <vector>

namespace sw {

class Preferences;

struct DisplayArea {
  int x = 0, y = 0, width = 0, height = 0;  // usable bounds on the desktop
};

struct WindowState {
  int width = 540;  // of the window when not fullscreen
  int height = 960;
  bool placed = false;      // x and y are known; else the first display centres it
  int x = 0, y = 0;         // top-left corner when not fullscreen
  bool fullscreen = false;  // borderless, on the display the window is on
};

/// Smallest window kept: a saved size below it is a mistake, not a choice.
constexpr int kMinWindowSide = 160;

/// The state saved by SaveWindowState, or `fallback` for the parts missing
/// or malformed in the store.
WindowState LoadWindowState(Preferences& store, const WindowState& fallback);
/// Writes the state into the store (it reaches its file at the store's Save()).
void SaveWindowState(Preferences& store, const WindowState& state);

/// `state` moved onto a display that is there: the one it overlaps most (the
/// first display when it overlaps none, or has no place), shrunk to fit that
/// display and moved wholly inside it. Fullscreen is kept. With no display
/// known, `state` is returned as it is.
WindowState FitToDisplays(const WindowState& state, const std::vector<DisplayArea>& displays);

}  // namespace sw
