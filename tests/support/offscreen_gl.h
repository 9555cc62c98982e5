// One off-screen GL context and renderer for a whole test suite; the suite
// skips (with the reason) where the machine cannot render off-screen.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/render/offscreen_context.h"
#include "engine/render/renderer.h"

namespace sw::test {

class OffscreenGl {
 public:
  /// Call from SetUpTestSuite.
  static void Open() {
    std::string error;
    context_ = OffscreenContext::Create(&error).release();
    if (!context_) {
      skipReason_ = "no off-screen GL: " + error;
      return;
    }
    GlRendererOptions options;
    options.gles = context_->IsGles();
    renderer_ = CreateGlRenderer(options, &error).release();
    if (!renderer_) skipReason_ = "no GL renderer: " + error;
  }
  /// Call from TearDownTestSuite.
  static void Close() {
    delete renderer_;
    renderer_ = nullptr;
    delete context_;
    context_ = nullptr;
  }
  static Renderer* renderer() { return renderer_; }
  static OffscreenContext* context() { return context_; }
  static const std::string& skipReason() { return skipReason_; }

 private:
  static inline OffscreenContext* context_ = nullptr;
  static inline Renderer* renderer_ = nullptr;
  static inline std::string skipReason_;
};

/// A fixture whose suite shares one off-screen renderer: derive from
/// OffscreenGlSuite<> (or OffscreenGlSuite<OtherFixture>); every test skips
/// with the reason where there is none.
template <typename Base = ::testing::Test>
class OffscreenGlSuite : public Base {
 protected:
  static void SetUpTestSuite() { OffscreenGl::Open(); }
  static void TearDownTestSuite() { OffscreenGl::Close(); }
  void SetUp() override {
    Base::SetUp();
    if (!OffscreenGl::renderer()) GTEST_SKIP() << OffscreenGl::skipReason();
  }
  static Renderer* renderer() { return OffscreenGl::renderer(); }
};

}  // namespace sw::test
