// A small headless showcase of the engine: objects updating, a routine that
// drives a background scene switch with held activation, a tween, and a
// short report at the end. It doubles as the smoke test of the frame loop.
#pragma once

#include <string>

namespace swarmway {

struct DemoReport {
  int frames = 0;
  float gameSeconds = 0.0f;
  int scenesLoaded = 0;
  std::string lastScene;
  int memberUpdates = 0;
  int routineSteps = 0;
  float tweenedScale = 0.0f;
};

/// Registers the demo scenes (build indices 0 and 1) and loads the first.
void SetUpEngineDemo();
/// What the demo did so far.
const DemoReport& EngineDemoReport();
std::string FormatDemoReport(const DemoReport& report);

}  // namespace swarmway
