// Renderer backends. A renderer draws a DrawList into its target: the window's
// framebuffer, an off-screen framebuffer (tests, screenshots) or nothing at all
// (the null renderer of headless runs).
#pragma once

#include <memory>
#include <string>

#include "engine/render/draw_list.h"
#include "engine/render/image.h"

namespace sw {

struct RenderStats {
  int drawCalls = 0;
  int instances = 0;  // mesh instances drawn
  int triangles = 0;
  int labels = 0;
  int particles = 0;
  int uiTriangles = 0;
  int postPasses = 0;  // full-screen material passes (0 or 1)
};

class Renderer {
 public:
  virtual ~Renderer() = default;
  /// Draws one frame. The GL renderer needs its context current.
  virtual void Render(const DrawList& list) = 0;
  /// Size of the target in pixels.
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  /// Changes the target size (the window was resized).
  virtual void Resize(int width, int height) = 0;
  /// The last frame's pixels, row 0 at the top. False when there is nothing
  /// to read (null renderer).
  virtual bool ReadPixels(Image& out) = 0;
  virtual RenderStats LastStats() const = 0;
  virtual bool IsNull() const { return false; }
  /// Waits until the GPU has finished the frame (benchmarks).
  virtual void Finish() {}
};

/// Draws nothing; counts what it was given so headless runs can still report.
class NullRenderer final : public Renderer {
 public:
  NullRenderer(int width = 540, int height = 960) : width_(width), height_(height) {}
  void Render(const DrawList& list) override;
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  void Resize(int width, int height) override {
    width_ = width;
    height_ = height;
  }
  bool ReadPixels(Image&) override { return false; }
  RenderStats LastStats() const override { return stats_; }
  bool IsNull() const override { return true; }

 private:
  int width_, height_;
  RenderStats stats_;
};

struct GlRendererOptions {
  int width = 540;
  int height = 960;
  /// Draw into an own framebuffer instead of the window's (there is no
  /// window framebuffer with EGL surfaceless).
  bool offscreen = true;
  /// Multisample count of the off-screen target (0 or 1: none).
  int samples = 4;
  /// The context is OpenGL ES 3.0 rather than desktop GL 3.3 core.
  bool gles = false;
};

/// A renderer on the current GL context. Null with a message in `error`
/// when shaders or framebuffers cannot be made.
std::unique_ptr<Renderer> CreateGlRenderer(const GlRendererOptions& options, std::string* error);

/// Something drawn over every frame a GL renderer finishes (the debug GUI).
/// Paint runs with the frame's target bound and the renderer's context
/// current; GL objects it makes belong to `renderer` and are dropped in
/// Forget, which that renderer calls as it goes (its context still current).
class OverlayPainter {
 public:
  virtual ~OverlayPainter() = default;
  virtual void Paint(const void* renderer, int width, int height, bool gles) = 0;
  virtual void Forget(const void* renderer) = 0;
};
/// One painter at most; null removes it. Not owned.
void SetOverlayPainter(OverlayPainter* painter);
OverlayPainter* GetOverlayPainter();

}  // namespace sw
