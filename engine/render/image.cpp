/*
 * Reads and blends single pixels of an RGBA8 image and saves whole images as PNG files. Pixels are
 * found by row, then column, four bytes each, and colours pass between bytes and 0..1 floats on
 * the way. Saving goes through memory: the picture is encoded completely before the file is
 * opened, so an encoding failure leaves an existing file alone.
 */
#include "engine/render/image.h"

#include <stb/stb_image_write.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace sw {

Color Image::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return Color::clear();
  const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

bool WritePng(const std::string& path, const Image& image, std::string* error) {
  // The size check also keeps the encoder from reading past the buffer when width and height do
  // not match the bytes held.
  if (image.IsEmpty() || image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
    if (error) *error = "nothing to write to " + path + ": the image is empty";
    return false;
  }
  // Encoded in memory first: the library's own file writing does not look
  // at what the writes return, so a full disk gave an empty picture and success.
  std::string png;
  auto append = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
  };
  if (!stbi_write_png_to_func(append, &png, image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
    if (error) *error = "cannot encode " + path + " as PNG";
    return false;
  }
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    if (error) *error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  // Cleared so that an error left over from earlier calls is not reported as the cause.
  errno = 0;
  bool ok = std::fwrite(png.data(), 1, png.size(), file) == png.size();
  // The flush stands first in the condition so that it runs even after a short write.
  ok = std::fflush(file) == 0 && ok;
  // Saved at once, because fstat and fclose may overwrite errno. It stays 0 when only the close
  // fails, and the message then falls back to EIO.
  const int why = errno;
  struct stat info {};
  const bool regular = ::fstat(::fileno(file), &info) == 0 && S_ISREG(info.st_mode);
  ok = std::fclose(file) == 0 && ok;
  if (!ok) {
    if (error) *error = "cannot write " + path + ": " + std::strerror(why ? why : EIO);
    // A cut picture is no picture; a device given as the path stays.
    if (regular) std::remove(path.c_str());
    return false;
  }
  return true;
}

void Image::BlendPixel(int x, int y, Color c, float a) {
  if (a <= 0) return;
  uint8_t* d = &rgba[(static_cast<size_t>(y) * width + x) * 4];
  const float da = d[3] / 255.0f;
  // Over a fully clear pixel oa equals a and the colour comes out as the source, undimmed. Black
  // at 0.5 over opaque white gives oa = 1 and 0.5 per channel, stored as 128.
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
