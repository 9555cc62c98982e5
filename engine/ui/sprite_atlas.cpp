/*
 * Packs painted pictures into one fixed-width RGBA image using shelves: rows filled left to right,
 * each as tall as its tallest picture. Add paints into a scratch canvas, gets a spot from Reserve,
 * then copies the pixels in with premultiplied alpha and raises the version. A Sprite is just an
 * index into the entry list, so entries are appended and never reordered or removed. Icons are
 * looked up by name through the same list.
 */
#include "engine/ui/sprite_atlas.h"

#include <algorithm>
#include <cassert>

namespace sw {

namespace {
constexpr int kAtlasWidth = 1024;
constexpr int kGutter = 2;  // empty texels around each picture so filtering never bleeds
}  // namespace

SpriteAtlas& SpriteAtlas::Get() {
  static SpriteAtlas* atlas = [] {
    auto* a = new SpriteAtlas();  // lives for the program: the renderer may read it at exit
    // Takes the atlas by reference because calling Get() here would re-enter the static that is
    // still being initialised.
    PaintBuiltinIcons(*a);
    return a;
  }();
  return *atlas;
}

SpriteAtlas::SpriteAtlas() {
  image_.width = kAtlasWidth;
  image_.height = 256;
  image_.rgba.assign(static_cast<size_t>(image_.width) * image_.height * 4, 0);
}

const char* SpriteAtlas::IconName(Icon icon) {
  // Must stay in the order of the Icon enum. The assert below catches a wrong count but not two
  // swapped names.
  static const char* const kNames[] = {
      "coin",  "gem",         "star",       "lock",     "sound_on",   "sound_off",  "vibration_on", "vibration_off",
      "play",  "arrow_right", "arrow_left", "settings", "close",      "check",      "refresh",      "snowflake",
      "video", "trophy",      "skin_basic", "skin_cap", "skin_crown", "skin_horns", "skin_bunny",   "wheel"};
  static_assert(sizeof kNames / sizeof kNames[0] == static_cast<size_t>(Icon::Count));
  int i = static_cast<int>(icon);
  return i >= 0 && i < static_cast<int>(Icon::Count) ? kNames[i] : "";
}

bool SpriteAtlas::Reserve(int width, int height, int& x, int& y) {
  int w = width + 2 * kGutter, h = height + 2 * kGutter;
  if (w > image_.width) return false;
  // Starts a new shelf when the row is full. A 64-texel picture takes 68 with its gutters, so
  // fifteen fill 1020 of 1024 and the sixteenth wraps.
  if (shelfX_ + w > image_.width) {
    shelfY_ += shelfHeight_;
    shelfX_ = 0;
    shelfHeight_ = 0;
  }
  int newHeight = image_.height;
  while (shelfY_ + h > newHeight) newHeight *= 2;
  if (newHeight > 8192) return false;
  if (newHeight != image_.height) {
    // The width never changes, so existing rows keep their offsets and the new ones are simply
    // added, transparent, at the end.
    image_.rgba.resize(static_cast<size_t>(image_.width) * newHeight * 4, 0);
    image_.height = newHeight;
    // UVs are fractions of the image size, so doubling the height halves the v of each stored
    // entry.
    for (Entry& e : entries_)
      e.uv = {e.x / float(image_.width), e.y / float(image_.height), e.width / float(image_.width),
              e.height / float(image_.height)};
  }
  x = shelfX_ + kGutter;
  y = shelfY_ + kGutter;
  shelfX_ += w;
  shelfHeight_ = std::max(shelfHeight_, h);
  return true;
}

Sprite SpriteAtlas::Add(std::string name, int width, int height, const Painter& paint) {
  if (width <= 0 || height <= 0) return {};
  Image canvas;
  canvas.width = width;
  canvas.height = height;
  canvas.rgba.assign(static_cast<size_t>(width) * height * 4, 0);
  if (paint) paint(canvas);

  int index = -1;
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].name == name && entries_[i].width == width && entries_[i].height == height)
      index = static_cast<int>(i);
  if (index < 0) {
    int x = 0, y = 0;
    if (!Reserve(width, height, x, y)) return {};
    Entry e;
    e.name = std::move(name);
    e.x = x;
    e.y = y;
    e.width = width;
    e.height = height;
    e.uv = {x / float(image_.width), y / float(image_.height), width / float(image_.width),
            height / float(image_.height)};
    // Ids are positions, so new pictures go at the end; Find prefers the newest.
    entries_.push_back(std::move(e));
    index = static_cast<int>(entries_.size()) - 1;
  }
  const Entry& e = entries_[index];
  for (int row = 0; row < height; ++row) {
    for (int col = 0; col < width; ++col) {
      const uint8_t* src = &canvas.rgba[(static_cast<size_t>(row) * width + col) * 4];
      uint8_t* dst = &image_.rgba[(static_cast<size_t>(e.y + row) * image_.width + e.x + col) * 4];
      int a = src[3];
      // Adding 127 rounds to nearest instead of down: colour 200 at alpha 128 gives 25727 / 255 =
      // 100, and full alpha leaves the colour unchanged.
      dst[0] = static_cast<uint8_t>((src[0] * a + 127) / 255);
      dst[1] = static_cast<uint8_t>((src[1] * a + 127) / 255);
      dst[2] = static_cast<uint8_t>((src[2] * a + 127) / 255);
      dst[3] = static_cast<uint8_t>(a);
    }
  }
  ++version_;
  return Sprite{index};
}

Sprite SpriteAtlas::Find(std::string_view name) const {
  for (size_t i = entries_.size(); i-- > 0;)
    if (entries_[i].name == name) return Sprite{static_cast<int32_t>(i)};
  return {};
}

Sprite SpriteAtlas::Get(Icon icon) const {
  int i = static_cast<int>(icon);
  if (i < 0 || i >= static_cast<int>(Icon::Count)) return {};
  return Find(IconName(icon));
}

const SpriteAtlas::Entry* SpriteAtlas::Info(Sprite sprite) const {
  if (sprite.id < 0 || sprite.id >= static_cast<int32_t>(entries_.size())) return nullptr;
  return &entries_[sprite.id];
}

float SpriteAtlas::Aspect(Sprite sprite) const {
  const Entry* e = Info(sprite);
  return e && e->height > 0 ? static_cast<float>(e->width) / e->height : 1.0f;
}

}  // namespace sw
