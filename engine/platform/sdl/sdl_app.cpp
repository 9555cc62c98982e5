/*
 * Runs the game in an SDL window with an OpenGL 3.3 context. Open() builds things in order of
 * need: video, window, context, renderer, audio, controllers, and then the input source. Run()
 * repeats one cycle: take the queued events, check for a quit, run one engine frame, swap the
 * buffers and, where pacing applies, wait. Window events set the flags in Impl that decide whether
 * the game is paused. Close() saves the window's place and takes things down; the destructor calls
 * it too.
 */
#include "engine/platform/sdl/sdl_app.h"
#include "engine/platform/app_loop.h"
#include "engine/platform/quit_signals.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/core/engine.h"
#include "engine/core/engine_internal.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/desktop_input.h"
#include "engine/input/sdl_gamepads.h"
#include "engine/input/sdl_input.h"
#include "engine/platform/preferences.h"
#include "engine/platform/window_state.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"

namespace sw {

struct SdlApp::Impl {
  WindowOptions options;
  SDL_Window* window = nullptr;
  SDL_GLContext gl = nullptr;
  std::unique_ptr<RenderSystem> renderSystem;
  // Order matters here: `layer` takes the address of `input`, and `gamepads` is built from
  // `layer`, so each must be declared before the one that uses it.
  SdlInput input;
  DesktopInput layer{&input};
  SdlGamepads gamepads{layer.gamepads()};
  bool controllersUp = false;
  WindowState windowed;          // the window's size and place out of fullscreen
  bool swallowReturnUp = false;  // the Enter of an Alt+Enter: its release is not the game's either
  bool paused = false;
  bool minimised = false, focused = true;
  int appliedVsync = -2;

  void UpdateSizes() {
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GL_GetDrawableSize(window, &pw, &ph);
    input.SetWindowSize(ww, wh, pw, ph);
    Screen::SetSize(pw, ph);
  }
  bool IsFullscreen() const {
    return window && (SDL_GetWindowFlags(window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
  }
  void RememberWindowed() {
    if (!window || IsFullscreen()) return;
    const Uint32 flags = SDL_GetWindowFlags(window);
    if (flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)) return;  // not a size anybody chose
    SDL_GetWindowSize(window, &windowed.width, &windowed.height);
    SDL_GetWindowPosition(window, &windowed.x, &windowed.y);
    windowed.placed = true;
  }
  void SetFullscreen(bool full) {
    if (!window || full == IsFullscreen()) return;
    // Taken while still windowed: after the switch the size would be the display's, and
    // RememberWindowed() does nothing in fullscreen.
    if (full) RememberWindowed();
    SDL_SetWindowFullscreen(window, full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    UpdateSizes();
  }
  static std::vector<DisplayArea> Displays() {
    std::vector<DisplayArea> out;
    for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
      SDL_Rect r;
      // The usable area leaves out taskbars and docks; the full bounds serve when it cannot be
      // had. A display that answers neither is left out.
      if (SDL_GetDisplayUsableBounds(i, &r) == 0 || SDL_GetDisplayBounds(i, &r) == 0)
        out.push_back({r.x, r.y, r.w, r.h});
    }
    return out;
  }
  // Alt+Enter is the window's: neither its press nor its release reaches the game.
  bool TakeWindowKey(const SDL_Event& e) {
    const bool enter = (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) &&
                       (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER);
    if (!enter || !options.altEnterFullscreen) return false;
    if (e.type == SDL_KEYUP) {
      // A release whose press went to the game must reach it too, or the key would seem held.
      if (!swallowReturnUp) return false;
      swallowReturnUp = false;
      return true;
    }
    if (!(e.key.keysym.mod & KMOD_ALT)) return false;
    // Holding the keys sends repeats, which are swallowed but must not flip the window back and
    // forth.
    if (!e.key.repeat) SetFullscreen(!IsFullscreen());
    swallowReturnUp = true;
    return true;
  }
  // Acts on a change only, so the engine gets one message per transition however many window
  // events arrive.
  void SetPaused(bool p) {
    if (p == paused) return;
    paused = p;
    if (AudioDevice* d = Audio::device()) d->SetPaused(p);
    Engine::Get().SendApplicationPause(p);
  }
  void HandleWindowEvent(const SDL_WindowEvent& w) {
    switch (w.event) {
      case SDL_WINDOWEVENT_MINIMIZED:
        minimised = true;
        break;
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_MAXIMIZED:
        minimised = false;
        break;
      case SDL_WINDOWEVENT_FOCUS_LOST:
        focused = false;
        break;
      case SDL_WINDOWEVENT_FOCUS_GAINED:
        focused = true;
        // A window with the focus is not minimised, so this also covers a RESTORED event that does
        // not come.
        minimised = false;
        break;
      case SDL_WINDOWEVENT_SIZE_CHANGED:
        UpdateSizes();
        RememberWindowed();
        break;
      case SDL_WINDOWEVENT_MOVED:
        RememberWindowed();
        return;
      default:
        return;
    }
    if (followFocus) SetPaused(minimised || !focused);
  }
  // Copied from RunOptions by Run(). When false, focus and minimising are still tracked but do not
  // pause the game.
  bool followFocus = true;
};

SdlApp::SdlApp() : impl_(std::make_unique<Impl>()) {}
SdlApp::~SdlApp() { Close(); }
bool SdlApp::IsOpen() const { return impl_->window != nullptr; }
DesktopInput& SdlApp::input() { return impl_->layer; }
void SdlApp::SetFullscreen(bool fullscreen) { impl_->SetFullscreen(fullscreen); }

// Feeds a made-up key through SDL's queue, so Run() treats it like a real one. No modifier is set,
// so a pushed Return cannot toggle fullscreen. False for a key without a mapping, with no window,
// or when SDL does not queue the event.
bool SdlApp::PushKey(Key key, bool down) {
  SDL_Keycode code = SDLK_UNKNOWN;
  switch (key) {
    case Key::Left:
      code = SDLK_LEFT;
      break;
    case Key::Right:
      code = SDLK_RIGHT;
      break;
    case Key::Up:
      code = SDLK_UP;
      break;
    case Key::Down:
      code = SDLK_DOWN;
      break;
    case Key::Return:
      code = SDLK_RETURN;
      break;
    case Key::Space:
      code = SDLK_SPACE;
      break;
    case Key::Escape:
      code = SDLK_ESCAPE;
      break;
    default:
      return false;
  }
  if (!impl_->window) return false;
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.windowID = SDL_GetWindowID(impl_->window);
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = code;
  e.key.keysym.scancode = SDL_GetScancodeFromKey(code);
  return SDL_PushEvent(&e) == 1;
}

bool SdlApp::PushPointer(Vector2 at, bool down) {
  if (!impl_->window) return false;
  int ww = 0, wh = 0, pw = 0, ph = 0;
  SDL_GetWindowSize(impl_->window, &ww, &wh);
  SDL_GL_GetDrawableSize(impl_->window, &pw, &ph);
  if (pw <= 0 || ph <= 0) return false;
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.windowID = SDL_GetWindowID(impl_->window);
  e.button.which = 0;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = 1;
  // `at` is in drawable pixels with y up; SDL wants window units with y down. With a 1000x500
  // window and a 2000x1000 drawable, (500, 900) becomes x = 500 * 1000 / 2000 = 250 and y = (1000
  // - 900) * 500 / 1000 = 50.
  e.button.x = static_cast<Sint32>(at.x * ww / pw);
  e.button.y = static_cast<Sint32>((ph - at.y) * wh / ph);
  return SDL_PushEvent(&e) == 1;
}
bool SdlApp::IsFullscreen() const { return impl_->IsFullscreen(); }

bool SdlApp::Open(const WindowOptions& options, std::string* whyNot) {
  Impl& s = *impl_;
  s.options = options;
  auto noWindow = [whyNot](const std::string& reason) {
    if (whyNot)
      *whyNot = reason;
    else
      Log::Warning("No display available (" + reason + "), running headless");
    return false;
  };
  // Our own quit-signal handlers (QuitSignals) end the loop with the saves;
  // SDL's would only post a quit event, and none for SIGHUP.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
#if defined(__linux__)
  // No X or Wayland display named and no driver asked for: nothing to open.
  if (!SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY") && !SDL_getenv("SDL_VIDEODRIVER"))
    return noWindow("neither DISPLAY nor WAYLAND_DISPLAY is set");
#endif
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return noWindow(SDL_GetError());
  // Without a display SDL falls back to drivers that show nothing; a window
  // nobody can see is no window. (Asking for one by SDL_VIDEODRIVER still works.)
  const char* driver = SDL_GetCurrentVideoDriver();
  std::string chosen = driver ? driver : "";
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if ((chosen == "offscreen" || chosen == "dummy" || chosen == "evdev") && !(asked && chosen == asked)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return noWindow("only SDL's '" + chosen + "' video driver");
  }
  // SDL uses these attributes when it creates the window and the context, so they must be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  if (options.samples > 1) {
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, options.samples);
  }
  // The size from the options is the default for a first start; a remembered state is fitted to
  // the displays present now, since a monitor may be gone.
  WindowState start;
  start.width = options.width;
  start.height = options.height;
  if (options.rememberIn) start = FitToDisplays(LoadWindowState(*options.rememberIn, start), Impl::Displays());
  if (options.fullscreen) start.fullscreen = true;
  // `windowed` describes the window out of fullscreen, so its own flag stays false; Close() puts
  // the real one in a copy.
  s.windowed = start;
  s.windowed.fullscreen = false;
  const int x = start.placed ? start.x : static_cast<int>(SDL_WINDOWPOS_CENTERED);
  const int y = start.placed ? start.y : static_cast<int>(SDL_WINDOWPOS_CENTERED);
  Uint32 flags = SDL_WINDOW_OPENGL | (options.resizable ? SDL_WINDOW_RESIZABLE : 0) |
                 (options.highDpi ? SDL_WINDOW_ALLOW_HIGHDPI : 0) |
                 (start.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  s.window = SDL_CreateWindow(options.title.c_str(), x, y, start.width, start.height, flags);
  if (!s.window && options.samples > 1) {  // no multisampled visual: try without
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
    s.window = SDL_CreateWindow(options.title.c_str(), x, y, start.width, start.height, flags);
  }
  if (s.window) s.gl = SDL_GL_CreateContext(s.window);
  if (!s.window || !s.gl) {
    // Read before Close(), whose own SDL calls may replace the error text.
    std::string reason = std::string("no window with OpenGL 3.3: ") + SDL_GetError();
    Close();
    return noWindow(reason);
  }
  SDL_GL_MakeCurrent(s.window, s.gl);
  // Needed before the renderer is made, as its size below comes from Screen.
  s.UpdateSizes();
  GlRendererOptions ro;
  ro.offscreen = false;
  ro.width = Screen::width();
  ro.height = Screen::height();
  std::string error;
  auto renderer = CreateGlRenderer(ro, &error);
  if (!renderer) {
    Close();
    return noWindow("renderer: " + error);
  }
  s.renderSystem = std::make_unique<RenderSystem>(std::move(renderer));
  Audio::Init();
  // Controllers are welcome, not needed: without the subsystem the keyboard still steers.
  s.controllersUp = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!s.controllersUp) Log::Warning(std::string("[INPUT] No game controller support: ") + SDL_GetError());
  // Installed late, so the failures above return without having set it.
  Input::SetSource(&s.layer);
  EngineInternal::SetHeadless(false);
  SDL_StartTextInput();
  return true;
}

int SdlApp::Run(const RunOptions& run) {
  Impl& s = *impl_;
  if (!s.window) return 1;
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  bool shotTaken = false;
  s.followFocus = run.followFocus;
  for (int frame = 0; run.frames < 0 || frame < run.frames; ++frame) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) Application::Quit();
      if (e.type == SDL_WINDOWEVENT) s.HandleWindowEvent(e.window);
      if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat && s.options.f11Fullscreen)
        s.SetFullscreen(!s.IsFullscreen());
      // Comes before the input handlers, so the game does not see an Alt+Enter. F11 is not taken
      // and still goes on to them.
      if (s.TakeWindowKey(e)) continue;
      s.gamepads.HandleEvent(&e);
      s.input.HandleEvent(&e);
    }
    // Tested once the queue is empty, so a quit found there ends the run before another frame is
    // simulated.
    if (QuitSignals::QuitOnSignal() || Application::quitRequested()) break;
    int vsync = Application::vSyncCount();
    if (vsync != s.appliedVsync) {
      // Any positive count gives an interval of 1. If the driver refuses it, vsync is turned off
      // explicitly.
      if (SDL_GL_SetSwapInterval(vsync > 0 ? 1 : 0) != 0 && vsync > 0) SDL_GL_SetSwapInterval(0);
      s.appliedVsync = vsync;
    }
    bool last_frame = run.frames >= 0 && frame == run.frames - 1;
    // Asked for before the frame, so that frame's rendering can write it. With 3 frames the last
    // is number 2.
    if (last_frame && !run.screenshot.empty()) s.renderSystem->RequestScreenshot(run.screenshot);

    auto now = Clock::now();
    // Measured from one frame's start to the next, so it includes the wait at the end of the loop;
    // frameSeconds may replace it.
    double dt = std::chrono::duration<double>(now - last).count();
    last = now;
    if (run.frameSeconds) dt = run.frameSeconds(dt);
    AppLoop::Frame(dt);  // main-thread queue, input, the engine's phases
    SDL_GL_SwapWindow(s.window);
    if (s.renderSystem->screenshotWritten() && last_frame) shotTaken = true;
    if (Application::quitRequested()) break;

    // Frame pacing: sleep to the target rate when vsync is off (and always
    // while paused, so a minimised game does not spin).
    int fps = s.paused ? 10 : Application::targetFrameRate();
    // The deadline counts from the frame's start, so the work done is part of it: at 50 fps a
    // frame that took 5 ms leaves 15 ms, of which about 14 are slept and the rest spent yielding,
    // since a sleep can overrun. While paused the rate is 10, or 100 ms a frame.
    if (fps > 0 && (vsync <= 0 || s.paused)) {
      auto next = now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
      auto remaining = next - Clock::now();
      if (remaining > std::chrono::milliseconds(2))
        std::this_thread::sleep_for(remaining - std::chrono::milliseconds(1));
      while (Clock::now() < next) std::this_thread::yield();
    }
  }
  if (!run.screenshot.empty() && !shotTaken) {
    // The run ended before its last counted frame (quit, window closed, a
    // signal): the picture is of the scene as the last frame left it.
    s.renderSystem->RequestScreenshot(run.screenshot);
    // Draws without AppLoop::Frame(), so no further game step is run for the picture.
    s.renderSystem->Render();
    shotTaken = s.renderSystem->screenshotWritten();
  }
  if (!run.screenshot.empty() && !shotTaken) return 1;
  return 0;
}

void SdlApp::Close() {
  Impl& s = *impl_;
  // Done first, since Input would otherwise keep a pointer into an Impl that may soon be gone.
  if (Input::source() == &s.layer || Input::source() == &s.input) Input::SetSource(nullptr);
  if (s.window && s.options.rememberIn) {
    // Must come before the window is destroyed, as size, position and fullscreen are read from it.
    // In fullscreen RememberWindowed() changes nothing, and the last windowed place is saved.
    s.RememberWindowed();
    WindowState kept = s.windowed;
    kept.fullscreen = s.IsFullscreen();
    SaveWindowState(*s.options.rememberIn, kept);
    s.options.rememberIn->Save();
  }
  s.gamepads.CloseAll();
  if (s.controllersUp) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  s.controllersUp = false;
  // The renderer goes before the context, with that context current, so that what it frees in GL
  // still exists.
  if (s.gl && s.window) SDL_GL_MakeCurrent(s.window, s.gl);
  s.renderSystem.reset();
  if (s.gl) SDL_GL_DeleteContext(s.gl);
  if (s.window) SDL_DestroyWindow(s.window);
  if (s.window || s.gl) Audio::Shutdown();
  // Cleared so that a second Close(), such as the destructor's, does not save or destroy the
  // window again.
  s.gl = nullptr;
  s.window = nullptr;
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

}  // namespace sw
