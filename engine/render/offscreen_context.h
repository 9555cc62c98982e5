// A GL context without a window: EGL on Mesa's surfaceless platform. There is
// no default framebuffer, so the GL renderer draws into its own (offscreen =
// true). Works with no display and no GPU (llvmpipe).
#pragma once

#include <memory>
#include <string>

namespace sw {

class OffscreenContext {
 public:
  /// Makes a desktop GL 3.3 core context, or GLES 3.0 when desktop GL is not
  /// offered, and makes it current. Null with a message in `error` when EGL
  /// or Mesa is missing.
  static std::unique_ptr<OffscreenContext> Create(std::string* error);
  ~OffscreenContext();
  OffscreenContext(const OffscreenContext&) = delete;
  OffscreenContext& operator=(const OffscreenContext&) = delete;

  bool MakeCurrent();
  bool IsGles() const { return gles_; }
  /// "OpenGL 4.5 (Core Profile) Mesa ... llvmpipe" and the like.
  const std::string& Description() const { return description_; }

 private:
  OffscreenContext() = default;
  void* display_ = nullptr;
  void* context_ = nullptr;
  bool gles_ = false;
  std::string description_;
};

}  // namespace sw

#include "engine/render/renderer.h"

namespace sw {

/// A GL renderer on its own EGL surfaceless context (which it keeps alive):
/// screenshots of headless runs, tests and benchmarks. Null with a message
/// in `error` when EGL or the renderer cannot be made.
std::unique_ptr<Renderer> CreateOffscreenRenderer(GlRendererOptions options, std::string* error);

}  // namespace sw
