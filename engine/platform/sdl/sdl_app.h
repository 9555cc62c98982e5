// The windowed runtime: an SDL window with a GL 3.3 core context, the GL
// renderer, the SDL input source, and the engine's frame loop driven by the
// real clock. No SDL type appears here.
//
//   SdlApp app;
//   if (!app.Open({})) { ...run headless... }   // one line says why
//   BuildDemoScene();  // engine/showcase/demo_scene.h
//   app.Run({});
//   Engine::Get().Shutdown();
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace sw {

class DesktopInput;
class Preferences;
struct Vector2;
enum class Key;

struct WindowOptions {
  int width = 540;  // window size in screen units
  int height = 960;
  std::string title = "Swarmway";
  bool resizable = true;
  bool highDpi = true;
  bool f11Fullscreen = true;       // F11 toggles desktop fullscreen (the key still reaches the game)
  bool altEnterFullscreen = true;  // Alt+Enter toggles it (the key does not reach the game)
  bool fullscreen = false;         // start borderless fullscreen, whatever was remembered
  /// Where the window's size, place and fullscreen state are kept between
  /// runs (restored at Open, fitted to the displays there are; written at
  /// Close, the store saved). Null: not kept. Not owned.
  Preferences* rememberIn = nullptr;
  int samples = 4;  // multisampling of the window, 0 for none
};

struct RunOptions {
  int frames = -1;         // stop after this many frames, -1: until quit
  std::string screenshot;  // PNG of the last frame, however the run ends, when set
  /// The length each frame is given, from the measured one (a replay plays
  /// its recorded lengths). Empty: the measured length.
  std::function<double(double measured)> frameSeconds;
  /// Focus and minimising pause the game (false for a replay, whose pauses
  /// are in the recording).
  bool followFocus = true;
};

class SdlApp {
 public:
  SdlApp();
  ~SdlApp();
  SdlApp(const SdlApp&) = delete;
  SdlApp& operator=(const SdlApp&) = delete;

  /// Opens the window, the GL context, the renderer and the audio device,
  /// and installs the input source. False when there is no display (or no
  /// GL 3.3) and nothing is left open: the reason goes to `whyNot` when
  /// given (the caller says it in its own line), else one line is logged.
  bool Open(const WindowOptions& options, std::string* whyNot = nullptr);
  bool IsOpen() const;
  /// The input source installed by Open: the window's pointer and keys,
  /// keyboard and controller steering, the menu actions.
  DesktopInput& input();
  /// Puts a key press or release in the window's event queue, as the
  /// keyboard would (the automatic player's keys-only mode): the game reads
  /// it in the next frame through the same path. Left, Right, Up, Down,
  /// Enter, Space and Escape; false for any other key or without a window.
  bool PushKey(Key key, bool down);
  /// The same for the mouse's left button at a screen point (pixels, origin bottom-left).
  bool PushPointer(Vector2 at, bool down);
  /// Borderless fullscreen on the window's display, or back to the window.
  void SetFullscreen(bool fullscreen);
  bool IsFullscreen() const;
  /// Runs frames until the game quits, the window closes, a quit signal
  /// arrives (QuitSignals: SIGTERM, SIGINT, SIGHUP) or `frames` ran.
  /// Window minimised or focus lost pauses the application (and the sound);
  /// the matching restore resumes it. Returns the process exit code.
  int Run(const RunOptions& options);
  void Close();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace sw
