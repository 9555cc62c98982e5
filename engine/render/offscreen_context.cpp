/*
 * Creates a GL context without a window, through EGL's surfaceless platform, and wraps a GL
 * renderer so that both live and die together. Creation tries desktop GL first and GLES second,
 * makes the context current, and only then builds the renderer, which is told which kind it got.
 * Teardown runs the other way: the renderer's objects go while the context is current, then the
 * context, and the display last. The count of live contexts decides when the display may go.
 */
#include "engine/render/offscreen_context.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <cstdio>

namespace sw {

namespace {

// The surfaceless display is one per process: terminate it only when the
// last context made on it goes.
int liveContexts = 0;

// eglGetError also resets the stored error, so this must be called right after the failing call
// and only once for it.
std::string EglErrorText() {
  char buf[32];
  std::snprintf(buf, sizeof buf, "EGL error 0x%04x", static_cast<unsigned>(eglGetError()));
  return buf;
}

}  // namespace

std::unique_ptr<OffscreenContext> OffscreenContext::Create(std::string* error) {
  auto fail = [&](const std::string& message) -> std::unique_ptr<OffscreenContext> {
    if (error) *error = message;
    return nullptr;
  };
  // Asked before any other EGL call, because libepoxy loads the library on demand and cannot
  // resolve entry points from one that is absent.
  if (!epoxy_has_egl()) return fail("off-screen rendering needs EGL (libegl1 and libegl-mesa0)");
  const char* clientExts = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (!clientExts || !epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless"))
    return fail("off-screen rendering needs Mesa's EGL surfaceless platform (libegl-mesa0)");

  // The EXT entry point: libepoxy only offers the EGL 1.5 one once a
  // display exists to report its version.
  EGLDisplay display = EGL_NO_DISPLAY;
  if (epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_EXT_platform_base"))
    display = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (display == EGL_NO_DISPLAY) return fail("no surfaceless EGL display: " + EglErrorText());
  EGLint major = 0, minor = 0;
  if (!eglInitialize(display, &major, &minor)) return fail("eglInitialize failed: " + EglErrorText());

  auto ctx = std::unique_ptr<OffscreenContext>(new OffscreenContext());
  ctx->display_ = display;
  // Counted as soon as the object holds a display. Every later failure return destroys ctx, and
  // its destructor takes the count back, so the two stay balanced.
  ++liveContexts;

  const EGLint configAttribs[] = {EGL_SURFACE_TYPE,
                                  EGL_PBUFFER_BIT,
                                  EGL_RED_SIZE,
                                  8,
                                  EGL_GREEN_SIZE,
                                  8,
                                  EGL_BLUE_SIZE,
                                  8,
                                  EGL_ALPHA_SIZE,
                                  8,
                                  EGL_DEPTH_SIZE,
                                  24,
                                  EGL_RENDERABLE_TYPE,
                                  EGL_OPENGL_BIT | EGL_OPENGL_ES3_BIT,
                                  EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  // A successful call may still match nothing, hence the test of the count as well.
  bool haveConfig = eglChooseConfig(display, configAttribs, &config, 1, &count) && count > 0;
  // Surfaceless contexts do not need a config at all (EGL_KHR_no_config_context).
  if (!haveConfig) config = EGL_NO_CONFIG_KHR;

  EGLContext context = EGL_NO_CONTEXT;
  if (eglBindAPI(EGL_OPENGL_API)) {
    const EGLint attribs[] = {
        EGL_CONTEXT_MAJOR_VERSION,           3,       EGL_CONTEXT_MINOR_VERSION, 3, EGL_CONTEXT_OPENGL_PROFILE_MASK,
        EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    context = eglCreateContext(display, config, EGL_NO_CONTEXT, attribs);
  }
  // eglBindAPI selects which kind of context the next eglCreateContext makes, so it has to precede
  // each attempt.
  if (context == EGL_NO_CONTEXT && eglBindAPI(EGL_OPENGL_ES_API)) {
    const EGLint attribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    context = eglCreateContext(display, config, EGL_NO_CONTEXT, attribs);
    ctx->gles_ = context != EGL_NO_CONTEXT;
  }
  // The message is built before ctx is destroyed, so the EGL calls in its destructor cannot
  // replace the error being reported.
  if (context == EGL_NO_CONTEXT) return fail("cannot create a GL 3.3 or GLES 3.0 context: " + EglErrorText());
  ctx->context_ = context;
  // glGetString below needs a current context. It also stays current on return, which the creation
  // of the renderer relies on.
  if (!ctx->MakeCurrent()) return fail("eglMakeCurrent failed: " + EglErrorText());

  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  ctx->description_ = std::string(version ? version : "?") + " on " + (renderer ? renderer : "?");
  return ctx;
}

bool OffscreenContext::MakeCurrent() {
  return eglMakeCurrent(static_cast<EGLDisplay>(display_), EGL_NO_SURFACE, EGL_NO_SURFACE,
                        static_cast<EGLContext>(context_)) == EGL_TRUE;
}

OffscreenContext::~OffscreenContext() {
  EGLDisplay display = static_cast<EGLDisplay>(display_);
  // Without a display nothing was counted, so the counter must not be lowered.
  if (!display) return;
  // Released first, because EGL puts off destroying a context for as long as it is current.
  eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (context_) eglDestroyContext(display, static_cast<EGLContext>(context_));
  // Terminating the display invalidates the contexts still living on it, so all but the last stop
  // here.
  if (--liveContexts > 0) return;
#if !defined(__SANITIZE_ADDRESS__)
  // Under AddressSanitizer Mesa unloads its driver here and LeakSanitizer
  // then reports its allocations as leaks; the process is ending anyway.
  eglTerminate(display);
#endif
}

}  // namespace sw

namespace sw {

namespace {

// Owns the context first so it is destroyed after the renderer's GL objects.
class OffscreenRenderer final : public Renderer {
 public:
  OffscreenRenderer(std::unique_ptr<OffscreenContext> context, std::unique_ptr<Renderer> inner)
      : context_(std::move(context)), inner_(std::move(inner)) {}
  ~OffscreenRenderer() override {
    // GL deletes names in whichever context is current. If another one had been made current
    // since, the renderer would delete that one's objects instead of its own.
    context_->MakeCurrent();
    inner_.reset();
  }
  // The calls are forwarded without making the context current, so it must already be current on
  // the calling thread.
  void Render(const DrawList& list) override { inner_->Render(list); }
  int Width() const override { return inner_->Width(); }
  int Height() const override { return inner_->Height(); }
  void Resize(int width, int height) override { inner_->Resize(width, height); }
  bool ReadPixels(Image& out) override { return inner_->ReadPixels(out); }
  RenderStats LastStats() const override { return inner_->LastStats(); }
  void Finish() override { inner_->Finish(); }

 private:
  std::unique_ptr<OffscreenContext> context_;
  std::unique_ptr<Renderer> inner_;
};

}  // namespace

std::unique_ptr<Renderer> CreateOffscreenRenderer(GlRendererOptions options, std::string* error) {
  auto context = OffscreenContext::Create(error);
  if (!context) return nullptr;
  // `options` is a copy, so the caller's settings stay as they were.
  options.offscreen = true;
  options.gles = context->IsGles();
  auto inner = CreateGlRenderer(options, error);
  // The local context is released on this path, so a failed renderer leaves no context behind.
  if (!inner) return nullptr;
  return std::make_unique<OffscreenRenderer>(std::move(context), std::move(inner));
}

}  // namespace sw
