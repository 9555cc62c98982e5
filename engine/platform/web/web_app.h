// The browser runtime: the page's canvas with a WebGL 2 context and the GL
// renderer on it (its GLES 3 shaders), the page's mouse, touch and keys as
// the input source, Web Audio, and the engine's frame loop driven by the
// browser's animation frames. No emscripten type appears here.
//
//   WebApp app;
//   if (!app.Open({})) return 1;          // one line says why
//   ...build the first scene...
//   app.Run();                             // hands the loop to the browser
//
// Run does not return: the page keeps calling the frame until it is closed,
// and whatever the caller's stack holds (the scene's systems) stays alive.
// The page being hidden pauses the application and its sound (the game
// saves as on a phone going to the background); shown again, it resumes.
#pragma once

#include <memory>
#include <string>

namespace sw {

class DesktopInput;
class WebInput;

struct WebAppOptions {
  std::string canvas = "#canvas";  // CSS selector of the page's canvas
  /// Drawable pixels per CSS pixel at most: a phone's 3x costs more to draw
  /// than it shows.
  double maxPixelRatio = 2.0;
};

class WebApp {
 public:
  WebApp();
  ~WebApp();
  WebApp(const WebApp&) = delete;
  WebApp& operator=(const WebApp&) = delete;

  /// Makes the WebGL 2 context, the renderer and the audio output, and
  /// installs the input source. False when the browser has no WebGL 2 or
  /// the renderer cannot start; the reason goes to `whyNot` when given,
  /// else one line is logged as an error.
  bool Open(const WebAppOptions& options, std::string* whyNot = nullptr);
  bool IsOpen() const;
  /// The input layer installed by Open: the page's pointer and keys plus
  /// keyboard steering and the menu actions.
  DesktopInput& input();
  /// Runs frames from the browser's animation frames; never returns.
  [[noreturn]] void Run();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace sw
