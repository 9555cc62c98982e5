/*
 * Picks the window's sample count and a log line explaining it: a forced count wins, otherwise the
 * renderer's name decides.
 */
#include "engine/platform/window_samples.h"

#include <algorithm>
#include <cctype>

namespace sw {

namespace {
bool Contains(std::string_view text, std::string_view word) {
  // tolower is undefined for negative values, so bytes above 127 go through unsigned char first.
  auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
  auto it = std::search(text.begin(), text.end(), word.begin(), word.end(),
                        [&](char a, char b) { return lower(a) == lower(b); });
  return it != text.end();
}
}  // namespace

bool IsSoftwareRenderer(std::string_view glRenderer) {
  for (std::string_view name : {"llvmpipe", "softpipe", "swrast", "software rasterizer"})
    if (Contains(glRenderer, name)) return true;
  return false;
}

SamplesChoice ChooseWindowSamples(int asked, std::string_view glRenderer) {
  // Only the log text gets "unknown"; an empty name matches no software renderer below and so gets
  // the GPU count.
  const std::string renderer = glRenderer.empty() ? std::string("unknown") : std::string(glRenderer);
  SamplesChoice c;
  if (asked >= 0) {
    // One sample is the same as none, so asking for 1 gives 0 and is logged as --msaa 0.
    c.samples = asked > 1 ? asked : 0;
    c.why = c.samples > 0 ? std::to_string(c.samples) + "x multisampling (--msaa " + std::to_string(c.samples) +
                                "), renderer " + renderer
                          : "no multisampling (--msaa 0), renderer " + renderer;
    return c;
  }
  if (IsSoftwareRenderer(glRenderer)) {
    c.samples = 0;
    c.why = "no multisampling: " + renderer + " is a software renderer (--msaa 4 turns it on)";
  } else {
    c.samples = kGpuWindowSamples;
    c.why = std::to_string(kGpuWindowSamples) + "x multisampling on " + renderer + " (--msaa 0 turns it off)";
  }
  return c;
}

}  // namespace sw
