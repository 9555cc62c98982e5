// How many samples the window's framebuffer gets. On a GPU 4x multisampling
// smooths the edges for next to nothing; on a software rasteriser (Mesa's
// llvmpipe, softpipe, swrast) the samples cost more than the rest of the
// frame, so the window there is single-sampled unless asked otherwise.
#pragma once

#include <string>
#include <string_view>

namespace sw {

/// The samples asked for when nothing was: chosen from the GL renderer.
constexpr int kSamplesByRenderer = -1;
/// What a GPU's window gets when nothing was asked for.
constexpr int kGpuWindowSamples = 4;

/// True when the GL_RENDERER string names one of Mesa's software
/// rasterisers ("llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe",
/// "Software Rasterizer" of swrast), in any case.
bool IsSoftwareRenderer(std::string_view glRenderer);

struct SamplesChoice {
  int samples = 0;  // 0: single-sampled
  std::string why;  // one line for the log
};

/// `asked` is kSamplesByRenderer, or a count forced by the player (0 for
/// none). `glRenderer` is the GL_RENDERER of the context.
SamplesChoice ChooseWindowSamples(int asked, std::string_view glRenderer);

}  // namespace sw
