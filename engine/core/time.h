// Game time. Scaled time drives gameplay; unscaled time drives UI and real
// waits. timeScale 0 pauses game time only. During a physics step deltaTime
// reads the fixed step, as hooks expect.
#pragma once

#include <cstdint>

namespace sw {

class Object;

class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  static float fixedDeltaTime();
  static void SetFixedDeltaTime(float seconds);
  static float timeScale();
  static void SetTimeScale(float scale);
  /// Game seconds since start (scaled).
  static float time();
  static float fixedTime();
  static float unscaledTime();
  /// Real seconds since start, as the clock driving the loop reports them.
  static double realtimeSinceStartup();
  static int64_t frameCount();
  static bool inFixedTimeStep();
  /// Longest game time one frame may cover (limits physics steps per frame).
  static float maximumDeltaTime();
  static void SetMaximumDeltaTime(float seconds);

  /// Whether tweens and routine waits of this object (a component or a game
  /// object) count real time. The UI layer installs the rule (everything on
  /// a canvas), so screens, buttons and toasts still move and answer while
  /// the game is paused or an ad stops it. False without a rule.
  static bool RunsOnRealTime(const Object* object);
  static void SetRealTimeRule(bool (*rule)(const Object* object));
};

/// What the window and the loop are asked for; the platform applies it.
class Application {
 public:
  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);  // -1: as fast as possible
  static int vSyncCount();
  static void SetVSyncCount(int count);  // 0: off
  static bool isHeadless();
  static bool isPlaying();
  static void Quit();  // the loop ends after this frame
  static bool quitRequested();
};

/// Size of the drawing surface in pixels.
class Screen {
 public:
  static int width();
  static int height();
  static float dpi();
  static void SetSize(int width, int height);
};

}  // namespace sw
