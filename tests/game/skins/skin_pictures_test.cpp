// The skins' pictures: painted for every skin of the shipped catalogue,
// different from skin to skin, and the three special-skin pictures lining up
// (dark silhouette, coloured fill, contour). SWARMWAY_SCREENSHOT_DIR=dir
// keeps a contact sheet (skin_pictures.png) of them on a road-coloured
// background for a look: the icons, then each special skin filled to 0 %,
// 35 %, 70 % and 100 %.
#include "game/skins/skin_pictures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/resources.h"
#include "engine/render/image.h"
#include "engine/ui/sprite_atlas.h"
#include "game/skins/units_settings.h"

namespace {

using skin_pictures::Style;

// All bytes zero means transparent black, so whatever coverage is measured later comes from the
// painter. The cast to size_t comes first so that the whole product is computed in that type.
sw::Image Blank(int size) {
  sw::Image image;
  image.width = size;
  image.height = size;
  image.rgba.assign(static_cast<size_t>(size) * size * 4, 0);
  return image;
}

sw::Image Paint(const sw::HumanoidLook& look, Style style, int size = 128) {
  sw::Image image = Blank(size);
  skin_pictures::PaintCharacter(image, look, style);
  return image;
}

/// The texels of a sprite as the atlas holds them (premultiplied).
sw::Image Crop(const sw::SpriteAtlas& atlas, sw::Sprite sprite) {
  sw::Image out;
  const sw::SpriteAtlas::Entry* e = atlas.Info(sprite);
  // A sprite the atlas does not know gives an empty image, which CoveredShare counts as 0 and
  // Difference as 1.
  if (!e) return out;
  out = Blank(e->width);
  // Blank made a square of the entry's width; height and bytes are now set to the entry's own
  // size.
  out.height = e->height;
  out.rgba.resize(static_cast<size_t>(e->width) * e->height * 4);
  // Copies row by row, because the entry's rows lie a whole atlas width apart. For an entry at
  // (10, 20), its first texel is read from byte (20 * atlas width + 10) * 4.
  for (int y = 0; y < e->height; ++y)
    for (int x = 0; x < e->width; ++x)
      for (int c = 0; c < 4; ++c)
        out.rgba[(static_cast<size_t>(y) * e->width + x) * 4 + c] =
            atlas.image().rgba[(static_cast<size_t>(e->y + y) * atlas.image().width + e->x + x) * 4 + c];
  return out;
}

// Alpha is the fourth byte of a texel. Against the 0.5 used below, 128 counts as covered (0.502)
// and 127 does not (0.498).
float Alpha(const sw::Image& image, size_t texel) { return image.rgba[texel * 4 + 3] / 255.0f; }

float CoveredShare(const sw::Image& image) {
  size_t covered = 0, count = image.rgba.size() / 4;
  for (size_t i = 0; i < count; ++i) covered += Alpha(image, i) > 0.5f;
  return count ? static_cast<float>(covered) / count : 0.0f;
}

// Mean difference of the premultiplied colours, 0 (same) to 1.
float Difference(const sw::Image& a, const sw::Image& b) {
  // Pictures of different sizes, or two empty ones, count as wholly different. This also keeps the
  // indexing of b in range and the division from meeting zero.
  if (a.rgba.size() != b.rgba.size() || a.rgba.empty()) return 1.0f;
  double sum = 0;
  for (size_t i = 0; i < a.rgba.size(); ++i) sum += std::abs(int(a.rgba[i]) - int(b.rgba[i]));
  // 255 per byte is the largest possible sum, which brings the result to between 0 and 1. If one
  // channel in four differs by 51 throughout, the result is 51 / 4 / 255 = 0.05.
  return static_cast<float>(sum / (255.0 * a.rgba.size()));
}

// ---- painting a look -------------------------------------------------------------

TEST(SkinPicturesTest, EveryPartOfTheLookShowsInThePicture) {
  const sw::HumanoidLook base;
  const sw::Image plain = Paint(base, Style::Icon);
  EXPECT_GT(CoveredShare(plain), 0.12f) << "the character fills a good part of the picture";
  EXPECT_EQ(Alpha(plain, 0), 0.0f) << "transparent around it";

  struct Change {
    const char* name;
    sw::HumanoidLook look;
  };
  std::vector<Change> changes;
  // Each change edits a fresh copy of the base look, so the edits do not add up and a failure
  // points at one part.
  auto change = [&](const char* name, auto edit) {
    sw::HumanoidLook look = base;
    edit(look);
    changes.push_back({name, look});
  };
  change("Body", [](sw::HumanoidLook& l) { l.body = sw::Color::FromHex(0xE83F8C); });
  change("Head", [](sw::HumanoidLook& l) { l.head = sw::Color::FromHex(0x7FD4FF); });
  change("Arms", [](sw::HumanoidLook& l) { l.arms = sw::Color::FromHex(0xE83F8C); });
  change("Legs", [](sw::HumanoidLook& l) { l.legs = sw::Color::FromHex(0xFFFFFF); });
  change("Eyes", [](sw::HumanoidLook& l) { l.eyes = sw::Color::FromHex(0xFFFFFF); });
  change("BoxHead", [](sw::HumanoidLook& l) { l.headShape = sw::HeadShape::Box; });
  change("CapsuleHead", [](sw::HumanoidLook& l) { l.headShape = sw::HeadShape::Capsule; });
  change("Wide", [](sw::HumanoidLook& l) { l.bodyWidth = 1.3f; });
  change("BigHead", [](sw::HumanoidLook& l) { l.headScale = 1.3f; });
  change("Tall", [](sw::HumanoidLook& l) { l.height = 1.25f; });
  // The ten changes above take indices 0 to 9, so each accessory gets an even index from 10 in its
  // default colour and the odd one after it in blue: Cap 10 and 11, Halo 20 and 21. The pair loop
  // at the end starts at 10 and steps by two to compare the default-coloured ones, so adding a
  // change above means moving its start.
  for (sw::Accessory kind : {sw::Accessory::Cap, sw::Accessory::Crown, sw::Accessory::Horns, sw::Accessory::Backpack,
                             sw::Accessory::Antenna, sw::Accessory::Halo}) {
    sw::HumanoidLook look = base;
    look.accessoryKind = kind;
    changes.push_back({"Accessory", look});
    look.accessory = sw::Color::FromHex(0x2F80ED);
    changes.push_back({"AccessoryColour", look});
  }
  std::vector<sw::Image> pictures;
  for (const Change& c : changes) {
    pictures.push_back(Paint(c.look, Style::Icon));
    // The limit is low because a part such as the eyes may alter few texels: at 128 by 128 it asks
    // for a total of about 5,000 byte steps out of 16.7 million. The number printed tells apart
    // the accessories, which share their names.
    EXPECT_GT(Difference(pictures.back(), plain), 0.0003f) << c.name << " " << pictures.size();
  }
  // No two accessories draw the same picture.
  for (size_t i = 10; i < pictures.size(); i += 2)
    for (size_t j = i + 2; j < pictures.size(); j += 2)
      EXPECT_GT(Difference(pictures[i], pictures[j]), 0.002f) << "accessories " << i << " and " << j;
}

TEST(SkinPicturesTest, PaintingIsDeterministic) {
  sw::HumanoidLook look;
  look.accessoryKind = sw::Accessory::Halo;
  EXPECT_EQ(Paint(look, Style::Icon).rgba, Paint(look, Style::Icon).rgba);
}

TEST(SkinPicturesTest, ShadowAndOutlineLineUpWithTheColouredPicture) {
  sw::HumanoidLook look;
  look.accessoryKind = sw::Accessory::Crown;
  const int size = 160;
  const sw::Image colored = Paint(look, Style::Colored, size);
  const sw::Image shadow = Paint(look, Style::Shadow, size);
  const sw::Image outline = Paint(look, Style::Outline, size);

  // `both` and `either` are the overlap and the union of the coloured and shadow silhouettes;
  // their ratio is 1 when they match exactly and falls if one is shifted or larger.
  size_t coloredCount = 0, both = 0, either = 0, brightShadow = 0, outlineCount = 0, outlineOffEdge = 0;
  for (size_t i = 0; i < static_cast<size_t>(size) * size; ++i) {
    bool c = Alpha(colored, i) > 0.5f, s = Alpha(shadow, i) > 0.5f;
    coloredCount += c;
    both += c && s;
    either += c || s;
    if (s) {
      const uint8_t* t = &shadow.rgba[i * 4];
      // The usual luma weights, which add up to 1, applied to the premultiplied bytes. A grey of
      // 63 gives 0.247 and passes as dark, 64 gives 0.251 and counts as bright.
      float luminance = (0.299f * t[0] + 0.587f * t[1] + 0.114f * t[2]) / 255.0f;
      brightShadow += luminance >= 0.25f;
    }
    if (Alpha(outline, i) > 0.5f) {
      ++outlineCount;
      // The contour hugs the silhouette from outside: off the coloured
      // picture, with some of it within 4 texels.
      int x = static_cast<int>(i % size), y = static_cast<int>(i / size);
      bool near = false;
      for (int dy = -4; dy <= 4; ++dy)
        for (int dx = -4; dx <= 4; ++dx) near = near || colored.Pixel(x + dx, y + dy).a > 0.5f;
      // One counter takes both faults: a contour texel lying on the coloured picture, and one with
      // no coloured texel in the 9 by 9 square around it.
      outlineOffEdge += Alpha(colored, i) > 0.5f || !near;
    }
  }
  // Some coloured texels also mean that `either` is not zero, so the division below is sound.
  ASSERT_GT(coloredCount, 0u);
  EXPECT_GT(static_cast<float>(both) / either, 0.98f) << "the silhouettes cover the same texels";
  EXPECT_EQ(brightShadow, 0u) << "the shadow is dark everywhere";
  EXPECT_GT(outlineCount, coloredCount / 20) << "the contour is drawn";
  // With 6,000 coloured texels the contour must have more than 300 and fewer than 3,000; a filled
  // silhouette would have about 6,000 and fail.
  EXPECT_LT(outlineCount, coloredCount / 2) << "only the contour, not the inside";
  EXPECT_EQ(outlineOffEdge, 0u);
}

// ---- the shipped catalogue's pictures in the atlas ---------------------------------

class CataloguePicturesTest : public ::testing::Test {
 protected:
  // Runs once for the suite. The cache is dropped after the root is set, so the next Instance call
  // loads the catalogue from these assets and not one kept from an earlier suite.
  static void SetUpTestSuite() {
    sw::Resources::SetRoot(std::filesystem::path(SWARMWAY_SOURCE_DIR) / "assets");
    UnitsSettings::ResetCache();
  }
  static void TearDownTestSuite() { UnitsSettings::ResetCache(); }

  // The pointers are borrowed from the settings, so they must not be used after a ResetCache.
  // Regular skins come first, then the special-only ones.
  static std::vector<const UnitSkinDefinition*> AllSkins(const UnitsSettings& settings) {
    std::vector<const UnitSkinDefinition*> skins;
    for (const UnitSkinDefinition& skin : settings.unitSkinsCollection) skins.push_back(&skin);
    for (const UnitSkinDefinition& skin : settings.SpecialOnlySkins()) skins.push_back(&skin);
    return skins;
  }
};

TEST_F(CataloguePicturesTest, EverySkinHasItsOwnIcon) {
  const UnitsSettings* settings = UnitsSettings::Instance();
  const sw::SpriteAtlas& atlas = sw::SpriteAtlas::Get();
  std::vector<const UnitSkinDefinition*> skins = AllSkins(*settings);
  ASSERT_GE(skins.size(), 16u);
  std::vector<sw::Image> icons;
  for (const UnitSkinDefinition* skin : skins) {
    ASSERT_TRUE(skin->SkinImage()) << skin->Name();
    const sw::SpriteAtlas::Entry* entry = atlas.Info(skin->SkinImage());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->width, UnitsSettings::kSkinImageSize);
    EXPECT_EQ(entry->height, UnitsSettings::kSkinImageSize);
    icons.push_back(Crop(atlas, skin->SkinImage()));
    EXPECT_GT(CoveredShare(icons.back()), 0.12f) << skin->Name();
  }
  // Starting j at i + 1 compares each pair once and no icon with itself; 16 skins make 120 pairs.
  for (size_t i = 0; i < icons.size(); ++i)
    for (size_t j = i + 1; j < icons.size(); ++j)
      EXPECT_GT(Difference(icons[i], icons[j]), 0.01f) << skins[i]->Name() << " and " << skins[j]->Name();
}

TEST_F(CataloguePicturesTest, EverySpecialSkinHasItsThreePicturesOfOneSize) {
  const UnitsSettings* settings = UnitsSettings::Instance();
  const sw::SpriteAtlas& atlas = sw::SpriteAtlas::Get();
  ASSERT_FALSE(settings->specialSkinsCollection.empty());
  for (const UnlockSkinData& special : settings->specialSkinsCollection) {
    for (sw::Sprite sprite : {special.coloredSkinSprite, special.shadowSkinSprite, special.outlineSkinSprite}) {
      ASSERT_TRUE(sprite) << special.ID();
      const sw::SpriteAtlas::Entry* entry = atlas.Info(sprite);
      ASSERT_NE(entry, nullptr);
      EXPECT_EQ(entry->width, UnitsSettings::kSpecialPictureSize);
      EXPECT_EQ(entry->height, UnitsSettings::kSpecialPictureSize);
    }
    // The atlas holds what the painter paints for the special skin's look.
    sw::Image shadow = Crop(atlas, special.shadowSkinSprite);
    // Painted at the atlas size so that both pictures share texel indices. Alpha alone is
    // compared, with one step of rounding allowed.
    sw::Image painted = Paint(special.SkinToUnlock()->InGameLook(), Style::Shadow, UnitsSettings::kSpecialPictureSize);
    for (size_t i = 0; i < shadow.rgba.size() / 4; ++i)
      ASSERT_NEAR(shadow.rgba[i * 4 + 3], painted.rgba[i * 4 + 3], 1) << "texel " << i;
  }
}

TEST_F(CataloguePicturesTest, PaintingAgainReplacesThePicturesInPlace) {
  const UnitsSettings* first = UnitsSettings::Instance();
  // The sprites are copied out before ResetCache, because `first` must not be used after it.
  const sw::Sprite icon = first->unitSkinsCollection.front().SkinImage();
  const sw::Sprite shadow = first->specialSkinsCollection.front().shadowSkinSprite;
  const size_t atlasBytes = sw::SpriteAtlas::Get().image().rgba.size();
  UnitsSettings::ResetCache();
  const UnitsSettings* again = UnitsSettings::Instance();
  EXPECT_EQ(again->unitSkinsCollection.front().SkinImage(), icon);
  EXPECT_EQ(again->specialSkinsCollection.front().shadowSkinSprite, shadow);
  // Pictures added beside the old ones, instead of over them, could make the atlas larger; the
  // same sprites and byte count show that the places were used again.
  EXPECT_EQ(sw::SpriteAtlas::Get().image().rgba.size(), atlasBytes) << "the atlas did not grow";
}

// A sheet of every picture on the road's blue-grey, for a look at them
// (into the test's temporary folder unless SWARMWAY_SCREENSHOT_DIR is set).
TEST_F(CataloguePicturesTest, ContactSheetIsWritten) {
  const char* kept = std::getenv("SWARMWAY_SCREENSHOT_DIR");
  const std::string dir = kept ? kept : ::testing::TempDir();
  const UnitsSettings* settings = UnitsSettings::Instance();
  std::vector<const UnitSkinDefinition*> skins = AllSkins(*settings);
  const int icon = UnitsSettings::kSkinImageSize, special = UnitsSettings::kSpecialPictureSize, gap = 12;
  const int columns = 6;
  // Rounds up, so a part-filled row gets its space: 18 skins take 3 rows, 19 take 4.
  const int iconRows = static_cast<int>((skins.size() + columns - 1) / columns);
  const int specials = static_cast<int>(settings->specialSkinsCollection.size());
  sw::Image sheet;
  sheet.width = columns * (icon + gap) + gap;
  // Each row brings the gap below it; the two extra gaps are the top margin and the space between
  // the icons and the special skins.
  sheet.height = iconRows * (icon + gap) + specials * (special + gap) + 2 * gap;
  sheet.rgba.resize(static_cast<size_t>(sheet.width) * sheet.height * 4);
  // The background is opaque, which is why draw can blend the three colours and leave the sheet's
  // alpha alone.
  for (size_t i = 0; i < sheet.rgba.size(); i += 4) {
    sheet.rgba[i] = 0x6B, sheet.rgba[i + 1] = 0x78, sheet.rgba[i + 2] = 0x8E, sheet.rgba[i + 3] = 0xFF;
  }
  // Draws a premultiplied picture over the sheet; `fill` keeps only its rows
  // from that share of the height up (the progress screen's fill).
  auto draw = [&](const sw::Image& picture, int left, int top, float fill = 1.0f) {
    // Nothing is clipped here, so the caller must place the picture wholly inside the sheet.
    for (int y = 0; y < picture.height; ++y) {
      // Row 0 is the top, so skipping the first rows fills from the bottom: half of a 100-row
      // picture skips rows 0 to 49. A fill of 0 skips all rows, and 1 skips none.
      if (y < picture.height * (1.0f - fill)) continue;
      for (int x = 0; x < picture.width; ++x) {
        const uint8_t* s = &picture.rgba[(static_cast<size_t>(y) * picture.width + x) * 4];
        uint8_t* d = &sheet.rgba[(static_cast<size_t>(top + y) * sheet.width + left + x) * 4];
        // Premultiplied colours are added as they are, over what the alpha lets through of the
        // sheet. For 100 at alpha 128 over 200 that is 100 + 200 * 127 / 255 = 199. The sum stays
        // within a byte as long as no colour exceeds its alpha.
        for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>(s[c] + d[c] * (255 - s[3]) / 255);
      }
    }
  };
  const sw::SpriteAtlas& atlas = sw::SpriteAtlas::Get();
  for (size_t i = 0; i < skins.size(); ++i) {
    // Fills the grid row by row: with 6 columns, skin 7 lands in column 1 of row 1.
    int col = static_cast<int>(i % columns), row = static_cast<int>(i / columns);
    draw(Crop(atlas, skins[i]->SkinImage()), gap + col * (icon + gap), gap + row * (icon + gap));
  }
  int top = gap + iconRows * (icon + gap) + gap;
  for (const UnlockSkinData& s : settings->specialSkinsCollection) {
    sw::Image colored = Crop(atlas, s.coloredSkinSprite), shadow = Crop(atlas, s.shadowSkinSprite),
              outline = Crop(atlas, s.outlineSkinSprite);
    const float fills[] = {0.0f, 0.35f, 0.7f, 1.0f};
    for (int k = 0; k < 4; ++k) {
      // The four steps stand half a gap apart. The sheet's width comes from the icon columns
      // alone, so larger special pictures must still fit within it.
      int left = gap + k * (special + gap / 2);
      // The order matters: the silhouette lies at the bottom, the colour covers its filled part,
      // and the contour goes on top so that the fill cannot hide it.
      draw(shadow, left, top);
      draw(colored, left, top, fills[k]);
      draw(outline, left, top);
    }
    top += special + gap;
  }
  std::string error;
  std::string path = (std::filesystem::path(dir) / "skin_pictures.png").string();
  ASSERT_TRUE(sw::WritePng(path, sheet, &error)) << error;
  EXPECT_GT(std::filesystem::file_size(path), 10000u);
  // Removed after its size has been read, and just when no folder was asked for.
  if (!kept) std::filesystem::remove(path);
}

}  // namespace
