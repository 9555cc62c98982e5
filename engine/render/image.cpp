/*
 * Reads, blends and saves pixels of an RGBA8 image, converting between bytes 0..255 and floats
 * 0..1.
 */
#include "engine/render/image.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace sw {

Color Image::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return Color::clear();
  const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

bool WritePng(const std::string& path, const Image& image, std::string* error) {
  // A buffer that disagrees with the dimensions is refused too, because the encoder gets only a
  // raw pointer and trusts the sizes.
  if (image.IsEmpty() || image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
    if (error) *error = "nothing to write to " + path + ": the image is empty";
    return false;
  }
  // Cleared so that the message cannot report an errno left by an earlier call.
  errno = 0;
  if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
    if (error) *error = "cannot write " + path + (errno ? std::string(": ") + std::strerror(errno) : "");
    return false;
  }
  return true;
}

void Image::BlendPixel(int x, int y, Color c, float a) {
  if (a <= 0) return;
  uint8_t* d = &rgba[(static_cast<size_t>(y) * width + x) * 4];
  const float da = d[3] / 255.0f;
  // White at a = 0.5 over opaque black gives oa = 0.5 + 1 * 0.5 = 1 and channels of 0.5, stored as
  // 128. Over a fully clear pixel oa equals a, so the division gives back the source colour.
  const float oa = a + da * (1 - a);
  auto mix = [&](int i, float src) {
    const float dst = d[i] / 255.0f;
    const float v = oa > 0 ? (src * a + dst * da * (1 - a)) / oa : 0;
    d[i] = static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
  };
  mix(0, c.r);
  mix(1, c.g);
  mix(2, c.b);
  d[3] = static_cast<uint8_t>(std::lround(std::clamp(oa, 0.0f, 1.0f) * 255));
}

}  // namespace sw
