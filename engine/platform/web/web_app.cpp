#include "engine/platform/web/web_app.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/audio_device.h"
#include "engine/core/engine.h"
#include "engine/core/engine_internal.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/desktop_input.h"
#include "engine/platform/app_loop.h"
#include "engine/platform/web/web_input.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"

namespace sw {

namespace {

// The canvas's place on the page, in CSS pixels: events come with page
// (client) coordinates, the input wants them from the canvas's top left.
// JavaScript inside: laid out by hand.
// clang-format off
EM_JS(void, sw_canvas_rect, (const char* selector, double* out), {
  var canvas = document.querySelector(UTF8ToString(selector));
  var r = canvas ? canvas.getBoundingClientRect() : {left: 0, top: 0, width: 0, height: 0};
  HEAPF64[(out >> 3) + 0] = r.left;
  HEAPF64[(out >> 3) + 1] = r.top;
  HEAPF64[(out >> 3) + 2] = r.width;
  HEAPF64[(out >> 3) + 3] = r.height;
});
// clang-format on

// Tells the page the first frame is drawn (it takes the loading note away)
// and that the game runs, for the page's own tests.
// JavaScript inside: laid out by hand.
// clang-format off
EM_JS(void, sw_first_frame, (), {
  if (typeof Module['swFirstFrame'] === 'function') Module['swFirstFrame']();
});
// clang-format on

// Keys the page keeps for itself when the game has no use for them (reload,
// the developer tools, zoom): only keys the game knows are taken.
bool GameKey(const char* code) { return WebInput::KeyFromCode(code) != Key::None; }

}  // namespace

struct WebApp::Impl {
  WebAppOptions options;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE gl = 0;
  std::unique_ptr<RenderSystem> renderSystem;
  WebInput input;
  DesktopInput layer{&input};
  double left = 0, top = 0;  // the canvas on the page
  double lastMs = 0;
  bool paused = false;
  bool firstFrameShown = false;

  void UpdateSizes() {
    double rect[4];
    sw_canvas_rect(options.canvas.c_str(), rect);
    left = rect[0];
    top = rect[1];
    const double cssW = std::max(1.0, rect[2]), cssH = std::max(1.0, rect[3]);
    const double ratio = std::clamp(emscripten_get_device_pixel_ratio(), 1.0, options.maxPixelRatio);
    const int pw = std::max(1, static_cast<int>(std::lround(cssW * ratio)));
    const int ph = std::max(1, static_cast<int>(std::lround(cssH * ratio)));
    int cw = 0, ch = 0;
    emscripten_get_canvas_element_size(options.canvas.c_str(), &cw, &ch);
    if (cw != pw || ch != ph) emscripten_set_canvas_element_size(options.canvas.c_str(), pw, ph);
    input.SetCanvasSize(cssW, cssH, pw, ph);
    Screen::SetSize(pw, ph);
  }

  void SetPaused(bool p) {
    if (p == paused) return;
    paused = p;
    if (AudioDevice* d = Audio::device()) d->SetPaused(p);
    Engine::Get().SendApplicationPause(p);
  }

  void Frame() {
    if (Application::quitRequested()) {
      // A page cannot close itself: the game ends as a quitting player's
      // would (its saves run) and the last picture stays.
      emscripten_cancel_main_loop();
      Engine::Get().Shutdown();
      return;
    }
    UpdateSizes();
    const double now = emscripten_get_now();
    // The first frame and a frame after the tab slept get the usual length.
    double dt = lastMs > 0 ? (now - lastMs) / 1000.0 : 1.0 / 60.0;
    if (dt <= 0 || dt > 0.25) dt = 1.0 / 60.0;
    lastMs = now;
    AppLoop::Frame(dt);  // main-thread queue, input, the engine's phases, the picture
    if (!firstFrameShown) {
      firstFrameShown = true;
      sw_first_frame();
    }
  }

  // ---- the page's events ----
  static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* user) {
    auto* s = static_cast<Impl*>(user);
    const double x = e->clientX - s->left, y = e->clientY - s->top;
    switch (type) {
      case EMSCRIPTEN_EVENT_MOUSEDOWN:
        if (e->button == 0) s->input.MouseDown(x, y);
        return EM_TRUE;
      case EMSCRIPTEN_EVENT_MOUSEUP:
        if (e->button == 0) s->input.MouseUp(x, y);
        return EM_FALSE;
      case EMSCRIPTEN_EVENT_MOUSEMOVE:
        s->input.MouseMove(x, y);
        return EM_FALSE;
      default:
        return EM_FALSE;
    }
  }
  static EM_BOOL OnWheel(int, const EmscriptenWheelEvent* e, void* user) {
    auto* s = static_cast<Impl*>(user);
    // Lines and pages in pixels, roughly as a browser scrolls them.
    const double unit = e->deltaMode == DOM_DELTA_LINE ? 40.0 : e->deltaMode == DOM_DELTA_PAGE ? 800.0 : 1.0;
    s->input.Wheel(e->deltaX * unit, e->deltaY * unit);
    return EM_TRUE;
  }
  static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* user) {
    auto* s = static_cast<Impl*>(user);
    for (int i = 0; i < e->numTouches; ++i) {
      const EmscriptenTouchPoint& t = e->touches[i];
      if (!t.isChanged) continue;
      const double x = t.clientX - s->left, y = t.clientY - s->top;
      switch (type) {
        case EMSCRIPTEN_EVENT_TOUCHSTART:
          s->input.TouchStart(t.identifier, x, y);
          break;
        case EMSCRIPTEN_EVENT_TOUCHMOVE:
          s->input.TouchMove(t.identifier, x, y);
          break;
        default:
          s->input.TouchEnd(t.identifier, x, y);
          break;  // end or cancel
      }
    }
    return EM_TRUE;  // no scrolling, no zoom, no mouse events made up from the touch
  }
  static EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* user) {
    auto* s = static_cast<Impl*>(user);
    if (e->ctrlKey || e->metaKey || e->altKey) return EM_FALSE;  // the browser's shortcuts
    if (type == EMSCRIPTEN_EVENT_KEYDOWN) {
      s->input.KeyDown(e->code, e->repeat);
      // One printable character: typed text (the key name is longer otherwise).
      const unsigned char lead = static_cast<unsigned char>(e->key[0]);
      const size_t len = std::strlen(e->key);
      const size_t charLen = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
      if (len > 0 && len == charLen && lead >= 0x20) s->input.Text(e->key);
    } else {
      s->input.KeyUp(e->code);
    }
    return GameKey(e->code) ? EM_TRUE : EM_FALSE;
  }
  static EM_BOOL OnFocus(int type, const EmscriptenFocusEvent*, void* user) {
    // Nobody sees the releases once the page is left.
    if (type == EMSCRIPTEN_EVENT_BLUR) static_cast<Impl*>(user)->input.ReleaseAll();
    return EM_FALSE;
  }
  static EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
    auto* s = static_cast<Impl*>(user);
    if (e->hidden) s->input.ReleaseAll();
    s->SetPaused(e->hidden != 0);
    return EM_FALSE;
  }
  static const char* OnUnload(int, const void*, void* user) {
    // Leaving the page is a phone's app going away: the game saves now.
    static_cast<Impl*>(user)->SetPaused(true);
    return nullptr;
  }

  void InstallEvents() {
    const char* canvas = options.canvas.c_str();
    emscripten_set_mousedown_callback(canvas, this, EM_TRUE, &OnMouse);
    // Up and move on the whole page: a drag that leaves the canvas still ends.
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, &OnMouse);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, &OnMouse);
    emscripten_set_wheel_callback(canvas, this, EM_TRUE, &OnWheel);
    emscripten_set_touchstart_callback(canvas, this, EM_TRUE, &OnTouch);
    emscripten_set_touchmove_callback(canvas, this, EM_TRUE, &OnTouch);
    emscripten_set_touchend_callback(canvas, this, EM_TRUE, &OnTouch);
    emscripten_set_touchcancel_callback(canvas, this, EM_TRUE, &OnTouch);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &OnKey);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &OnFocus);
    emscripten_set_visibilitychange_callback(this, EM_TRUE, &OnVisibility);
    emscripten_set_beforeunload_callback(this, &OnUnload);
  }
};

WebApp::WebApp() : impl_(std::make_unique<Impl>()) {}
WebApp::~WebApp() = default;
bool WebApp::IsOpen() const { return impl_->renderSystem != nullptr; }
DesktopInput& WebApp::input() { return impl_->layer; }

bool WebApp::Open(const WebAppOptions& options, std::string* whyNot) {
  Impl& s = *impl_;
  s.options = options;
  auto fail = [whyNot](const std::string& reason) {
    if (whyNot)
      *whyNot = reason;
    else
      Log::Error("The game cannot start in this browser: " + reason);
    return false;
  };
  EmscriptenWebGLContextAttributes attrs;
  emscripten_webgl_init_context_attributes(&attrs);
  attrs.majorVersion = 2;
  attrs.minorVersion = 0;
  attrs.alpha = EM_FALSE;
  attrs.depth = EM_TRUE;
  attrs.stencil = EM_FALSE;
  attrs.antialias = EM_TRUE;
  attrs.premultipliedAlpha = EM_FALSE;
  attrs.preserveDrawingBuffer = EM_FALSE;
  attrs.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
  s.gl = emscripten_webgl_create_context(options.canvas.c_str(), &attrs);
  if (s.gl <= 0) return fail("no WebGL 2 (" + std::to_string(s.gl) + ")");
  emscripten_webgl_make_context_current(s.gl);
  s.UpdateSizes();
  GlRendererOptions ro;
  ro.offscreen = false;
  ro.gles = true;
  ro.width = Screen::width();
  ro.height = Screen::height();
  std::string error;
  auto renderer = CreateGlRenderer(ro, &error);
  if (!renderer) {
    emscripten_webgl_destroy_context(s.gl);
    s.gl = 0;
    return fail("renderer: " + error);
  }
  s.renderSystem = std::make_unique<RenderSystem>(std::move(renderer));
  Audio::Init();
  Input::SetSource(&s.layer);
  EngineInternal::SetHeadless(false);
  s.InstallEvents();
  return true;
}

void WebApp::Run() {
  emscripten_set_main_loop_arg([](void* user) { static_cast<Impl*>(user)->Frame(); }, impl_.get(), 0, EM_TRUE);
  __builtin_unreachable();
}

}  // namespace sw
