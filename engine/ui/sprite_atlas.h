// SpriteAtlas: the pictures the UI draws, painted by code at start into one
// RGBA texture (premultiplied alpha). The built-in icons (coins, gem, star,
// lock, sound, vibration, buttons, skins...) are painted on first use; a game
// adds its own pictures with Add and a painter.
//
// Icons meant to be tinted (lock, sound, arrows, cog, close, skins) are
// white; the rest carry their own colours (the coin is gold) and are drawn
// with a white Image colour.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/image.h"
#include "engine/ui/rect_transform.h"

namespace sw {

/// A picture in the atlas; null (id -1) means none.
struct Sprite {
  int32_t id = -1;
  explicit operator bool() const { return id >= 0; }
  bool operator==(const Sprite&) const = default;
};

enum class Icon {
  Coin,
  Gem,
  Star,
  Lock,
  SoundOn,
  SoundOff,
  VibrationOn,
  VibrationOff,
  Play,
  ArrowRight,
  ArrowLeft,
  Settings,
  Close,
  Check,
  Refresh,
  Snowflake,
  Video,
  Trophy,
  SkinBasic,
  SkinCap,
  SkinCrown,
  SkinHorns,
  SkinBunny,
  Wheel,
  Count
};

class SpriteAtlas {
 public:
  struct Entry {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;  // texels
    Rect uv;                                  // u0, v0 (top-left) and size
  };
  /// Paints straight (not premultiplied) RGBA into an image of the asked size.
  using Painter = std::function<void(Image& canvas)>;

  /// The program's atlas with the built-in icons.
  static SpriteAtlas& Get();

  SpriteAtlas();
  /// Adds a picture painted now; a name already present is replaced in place
  /// when the size matches, else added anew (the old sprite keeps its pixels).
  Sprite Add(std::string name, int width, int height, const Painter& paint);
  /// A picture by name, or null.
  Sprite Find(std::string_view name) const;
  Sprite Get(Icon icon) const;
  static const char* IconName(Icon icon);
  const Entry* Info(Sprite sprite) const;
  /// Width / height of a sprite (1 when unknown).
  float Aspect(Sprite sprite) const;

  const Image& image() const { return image_; }
  /// Changes each time pixels change (renderers re-upload).
  uint32_t version() const { return version_; }

 private:
  bool Reserve(int width, int height, int& x, int& y);
  Image image_;
  std::vector<Entry> entries_;
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
  uint32_t version_ = 1;
};

/// Paints the built-in icons into `atlas` (done once by Get()).
void PaintBuiltinIcons(SpriteAtlas& atlas);

}  // namespace sw
