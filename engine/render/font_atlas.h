// Font atlas: one TrueType font baked at start into a signed-distance-field
// texture (one byte per texel), so the same glyphs stay sharp at any size
// and get an outline for free. Used by world labels and the UI toolkit.
//
// Sizes: `size` arguments are the line height in whatever unit the caller
// draws in (screen pixels for UI, metres for world labels); a string's
// height is size x lines, its width scales with size.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/vector.h"

namespace sw {

enum class TextAlign { Left, Center, Right };
enum class TextVAlign { Top, Middle, Baseline, Bottom };

/// One glyph quad of a laid-out string. Positions are relative to the layout
/// origin, x right and y up, in the caller's unit; uv in 0..1, v down.
struct GlyphQuad {
  float x0, y0, x1, y1;
  float u0, v0, u1, v1;
};

/// Reads the next code point of UTF-8 text at `index` and advances it.
/// Malformed bytes give U+FFFD and skip one byte, so bad text never loops.
uint32_t DecodeUtf8(std::string_view text, size_t& index);

class FontAtlas {
 public:
  struct Glyph {
    uint32_t codepoint = 0;
    int glyphIndex = 0;
    float advance = 0;                     // bake pixels
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // bake pixels from the pen, y up
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  };

  FontAtlas();
  ~FontAtlas();
  FontAtlas(const FontAtlas&) = delete;
  FontAtlas& operator=(const FontAtlas&) = delete;

  /// Code points every atlas bakes: ASCII, Latin-1 (German, French, « », ÷),
  /// Latin Extended-A (Polish, œ Œ Ÿ), the capital ẞ and common typographic
  /// punctuation: every letter of the game's languages, baked up front.
  static const std::vector<uint32_t>& DefaultCharacters();
  /// Path of the bold DejaVu Sans on this machine (SWARMWAY_FONT overrides),
  /// or empty when none of the usual places has it.
  static std::string FindDefaultFontPath();
  /// The program's font, baked on first use. When the font is missing it logs
  /// one clear error and stays empty: text measures zero and draws nothing.
  static FontAtlas& Get();

  /// Bakes the font at `path`. False with a message in `error` when the file
  /// is missing or not a font.
  bool Load(const std::string& path, std::string* error, float bakePixels = 40.0f);
  bool IsLoaded() const { return loaded_; }

  /// The glyph of a code point, or of '?' when the font lacks it.
  const Glyph* Find(uint32_t codepoint) const;
  bool HasGlyph(uint32_t codepoint) const;

  /// Width and height of `text` drawn at line height `size`.
  Vector2 Measure(std::string_view text, float size) const;
  /// Lays `text` out at line height `size`, appending quads to `out`.
  /// Returns the size of the laid-out block. Lines break at '\n' only.
  Vector2 Layout(std::string_view text, float size, TextAlign align, TextVAlign valign,
                 std::vector<GlyphQuad>& out) const;

  int AtlasWidth() const { return atlasWidth_; }
  int AtlasHeight() const { return atlasHeight_; }
  /// Distance field, row 0 at the top; 128 is the glyph edge.
  const std::vector<uint8_t>& AtlasPixels() const { return pixels_; }
  /// How far in atlas texels the field runs from edge 128 to 0 or 255.
  float SdfSpread() const { return spread_; }
  /// Line height in atlas texels.
  float BakePixels() const { return bakePixels_; }
  /// Height of the tallest letters above the baseline, in atlas texels.
  float Ascent() const { return ascent_; }
  /// Kerning between two glyphs in atlas texels (added to the first's advance).
  float Kerning(const Glyph& first, const Glyph& second) const;
  /// Changes each time the atlas is rebaked (renderers re-upload).
  uint32_t Version() const { return version_; }
  const std::string& Path() const { return path_; }

 private:
  struct Impl;
  float LineWidth(std::string_view line, float scale) const;

  std::unique_ptr<Impl> impl_;
  bool loaded_ = false;
  std::string path_;
  std::vector<Glyph> glyphs_;  // sorted by code point
  float bakePixels_ = 0;
  float ascent_ = 0, descent_ = 0;  // bake pixels, descent negative
  int atlasWidth_ = 0, atlasHeight_ = 0;
  std::vector<uint8_t> pixels_;
  float spread_ = 0;
  uint32_t version_ = 0;
};

}  // namespace sw
