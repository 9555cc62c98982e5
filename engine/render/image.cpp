#include "engine/render/image.h"

#include <stb/stb_image_write.h>

#include <cerrno>
#include <cstring>

namespace sw {

Color Image::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return Color::clear();
  const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

bool WritePng(const std::string& path, const Image& image, std::string* error) {
  if (image.IsEmpty() || image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
    if (error) *error = "nothing to write to " + path + ": the image is empty";
    return false;
  }
  errno = 0;
  if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
    if (error) *error = "cannot write " + path + (errno ? std::string(": ") + std::strerror(errno) : "");
    return false;
  }
  return true;
}

}  // namespace sw
