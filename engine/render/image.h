// RGBA8 images (row 0 at the top) and PNG writing for screenshots.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/color.h"

namespace sw {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4

  bool IsEmpty() const { return width <= 0 || height <= 0; }
  /// Pixel at (x, y), y down from the top; clear black outside the image.
  Color Pixel(int x, int y) const;
  /// Paints `c` at opacity `a` over the pixel at (x, y) (straight alpha
  /// "over", as painters of pictures need); (x, y) must be inside.
  void BlendPixel(int x, int y, Color c, float a);
};

/// Writes `image` as a PNG. False with a message in `error` when the image is
/// empty or the file cannot be written.
bool WritePng(const std::string& path, const Image& image, std::string* error);

}  // namespace sw
