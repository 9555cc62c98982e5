// The window's multisampling: off on Mesa's software rasterisers, 4x on a
// GPU, and what --msaa forces whatever the renderer.
#include "engine/platform/window_samples.h"

#include <gtest/gtest.h>

namespace sw::test {
namespace {

// Names match whatever their case, as llvmpipe and LLVMPIPE show. The word LLVM alone is no sign
// of a software renderer, because the AMD driver puts its LLVM version in the name too.
TEST(WindowSamplesTest, SoftwareRenderersAreToldFromGpus) {
  struct Case {
    const char* renderer;
    bool software;
  };
  const Case cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"LLVMPIPE (LLVM 12.0.0, 128 bits)", true},
      {"softpipe", true},
      {"Software Rasterizer", true},  // classic swrast
      {"Mesa swrast", true},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
      {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-18-amd64)", false},  // LLVM, yet a GPU
      {"Apple M1", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsSoftwareRenderer(c.renderer), c.software) << "'" << c.renderer << "'";
}

TEST(WindowSamplesTest, ChoiceFollowsTheRendererUnlessForced) {
  struct Case {
    // 0 is a request of its own, for no multisampling, so kSamplesByRenderer has to be a different
    // value. A forced count beats the renderer's name: 4 on llvmpipe stays 4 and 0 on the GeForce
    // stays 0, where the name alone would give 0 and 4.
    int asked;
    const char* renderer;
    int samples;
    const char* says;  // part of the log line
  };
  const Case cases[] = {
      {kSamplesByRenderer, "llvmpipe (LLVM 15.0.6, 256 bits)", 0, "software renderer"},
      {kSamplesByRenderer, "softpipe", 0, "software renderer"},
      {kSamplesByRenderer, "NVIDIA GeForce RTX 3060/PCIe/SSE2", 4, "4x multisampling on NVIDIA"},
      {kSamplesByRenderer, "", 4, "unknown"},
      {4, "llvmpipe (LLVM 15.0.6, 256 bits)", 4, "--msaa 4"},
      {0, "NVIDIA GeForce RTX 3060/PCIe/SSE2", 0, "--msaa 0"},
      {0, "softpipe", 0, "--msaa 0"},
  };
  for (const Case& c : cases) {
    SamplesChoice choice = ChooseWindowSamples(c.asked, c.renderer);
    EXPECT_EQ(choice.samples, c.samples) << c.asked << " on '" << c.renderer << "'";
    EXPECT_NE(choice.why.find(c.says), std::string::npos) << choice.why;
    // The reason goes into a single log line, so it must not contain a line break.
    EXPECT_EQ(choice.why.find('\n'), std::string::npos) << choice.why;
  }
}

}  // namespace
}  // namespace sw::test
