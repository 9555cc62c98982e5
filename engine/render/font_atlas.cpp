/*
 * Bakes a TrueType font into one distance-field texture and turns UTF-8 text into textured quads.
 * Load passes the glyphs through BakeGlyphs, PackOnShelves and CopyIntoAtlas in that order, since
 * packing needs the bitmap sizes and copying needs the packed positions. Measure and Layout then
 * decode text, find glyphs by binary search in the sorted glyphs_ and scale their bake-pixel
 * metrics by size / bakePixels_. Kerning is still read from the font itself, so the font bytes are
 * kept after baking.
 */
#include "engine/render/font_atlas.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "engine/core/log.h"

namespace sw {

// info points into fontData rather than holding a copy, so the two live and are replaced together,
// and fontData must not be resized once stbtt_InitFont has run.
struct FontAtlas::Impl {
  std::vector<unsigned char> fontData;
  stbtt_fontinfo info{};
  float stbScale = 0;  // font units to bake pixels
};

// index must be below text.size() on entry, because the lead byte is read unchecked.
uint32_t DecodeUtf8(std::string_view text, size_t& index) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char c = byte(index);
  if (c < 0x80) {
    ++index;
    return c;
  }
  // Number of continuation bytes the lead byte announces: 0xE2 & 0xF0 is 0xE0, so 2. A stray
  // continuation byte such as 0x82 matches no pattern and gives -1.
  int extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
  if (extra < 0 || index + extra >= text.size()) {
    ++index;
    return 0xFFFD;
  }
  // Keeps the lead byte's payload bits: 5, 4 or 3 of them for extra 1, 2 or 3. For € (E2 82 AC) cp
  // starts at 2, becomes 0x82, then 0x20AC.
  uint32_t cp = c & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    unsigned char cc = byte(index + k);
    if ((cc & 0xC0) != 0x80) {
      // Only the lead byte is skipped, so the byte that broke the sequence is decoded by itself on
      // the next call.
      ++index;
      return 0xFFFD;
    }
    cp = (cp << 6) | (cc & 0x3F);
  }
  static constexpr uint32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
  // Rejects overlong forms, surrogates and values past Unicode's end. C0 AF, for example, decodes
  // to 0x2F, below the 0x80 minimum for two bytes.
  if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++index;
    return 0xFFFD;
  }
  index += extra + 1;
  return cp;
}

const std::vector<uint32_t>& FontAtlas::DefaultCharacters() {
  static const std::vector<uint32_t> chars = [] {
    std::vector<uint32_t> c;
    // Control characters are left out, so a tab is drawn as '?' through Find's fallback, which
    // itself relies on '?' being in this range.
    for (uint32_t cp = 0x20; cp <= 0x7E; ++cp) c.push_back(cp);
    for (uint32_t cp = 0xA0; cp <= 0xFF; ++cp) c.push_back(cp);    // German, French, ÷ ×
    for (uint32_t cp = 0x100; cp <= 0x17F; ++cp) c.push_back(cp);  // Polish, œ Ÿ
    c.push_back(0x1E9E);                                           // ẞ, for German texts in capitals
    for (uint32_t cp : {0x2013u, 0x2014u, 0x2018u, 0x2019u, 0x201Au, 0x201Cu, 0x201Du, 0x201Eu, 0x2022u, 0x2026u,
                        0x2039u, 0x203Au, 0x20ACu, 0x2122u, 0x2190u, 0x2192u, 0x2605u, 0x2665u})
      c.push_back(cp);
    return c;
  }();
  return chars;
}

std::string FontAtlas::FindDefaultFontPath() {
  auto exists = [](const std::string& p) {
    FILE* f = std::fopen(p.c_str(), "rb");
    if (f) std::fclose(f);
    return f != nullptr;
  };
  // A set, non-empty variable is final: if its file cannot be opened the result is empty and the
  // usual places are not tried.
  if (const char* env = std::getenv("SWARMWAY_FONT"); env && *env) return exists(env) ? env : "";
  static const char* const kCandidates[] = {
      "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",  "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf",
      "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf",           "/usr/local/share/fonts/DejaVuSans-Bold.ttf",
      SWARMWAY_SOURCE_DIR "/assets/Fonts/DejaVuSans-Bold.ttf",
  };
  for (const char* c : kCandidates)
    if (exists(c)) return c;
  return "";
}

FontAtlas& FontAtlas::Get() {
  static FontAtlas atlas;
  static bool tried = false;
  if (!tried) {
    // Set before loading, so a failure is logged once and not retried at every call.
    tried = true;
    std::string path = FindDefaultFontPath();
    std::string error;
    if (path.empty()) {
      Log::Error(
          "Font: DejaVuSans-Bold.ttf not found (install the fonts-dejavu-core package or set "
          "SWARMWAY_FONT to a .ttf file); text will not be drawn");
    } else if (!atlas.Load(path, &error)) {
      Log::Error("Font: " + error + "; text will not be drawn");
    }
  }
  return atlas;
}

FontAtlas::FontAtlas() : impl_(std::make_unique<Impl>()) {}
// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
FontAtlas::~FontAtlas() = default;

namespace {

struct BakedGlyph {
  FontAtlas::Glyph glyph;
  unsigned char* bitmap = nullptr;  // stb's distance field; freed once copied into the atlas
  int w = 0, h = 0;
};

// The distance field of every default character the font has, `padding`
// texels of field around each outline. The space has no bitmap.
std::vector<BakedGlyph> BakeGlyphs(const stbtt_fontinfo& info, float scale, int padding) {
  // Spreads 127 steps over the padding: with padding 8 a texel is worth 15.875, so the field falls
  // from 128 at the edge to 1 at 8 texels outside.
  const float distScale = 127.0f / static_cast<float>(padding);
  std::vector<BakedGlyph> baked;
  for (uint32_t cp : FontAtlas::DefaultCharacters()) {
    int gi = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
    // Index 0 means the font has no such character; leaving it out lets Find answer with '?'. The
    // space is kept regardless.
    if (gi == 0 && cp != ' ') continue;
    BakedGlyph b;
    b.glyph.codepoint = cp;
    b.glyph.glyphIndex = gi;
    int adv = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&info, gi, &adv, &lsb);
    b.glyph.advance = adv * scale;
    int xoff = 0, yoff = 0;
    // Null for a glyph without an outline. Its box then stays all zero, which Layout takes as
    // nothing to draw, while its advance still counts.
    b.bitmap = stbtt_GetGlyphSDF(&info, scale, gi, padding, 128, distScale, &b.w, &b.h, &xoff, &yoff);
    if (b.bitmap) {
      b.glyph.x0 = static_cast<float>(xoff);
      b.glyph.x1 = static_cast<float>(xoff + b.w);
      // stb measures y downwards from the baseline, the glyph box upwards. With yoff -30 and h 40
      // the box runs from y0 = -10 to y1 = 30.
      b.glyph.y1 = static_cast<float>(-yoff);
      b.glyph.y0 = static_cast<float>(-(yoff + b.h));
    }
    baked.push_back(b);
  }
  return baked;
}

// Places the bitmaps left to right on shelves `width` texels wide, a texel
// apart, keeping each one's texel corner in u0/v0 for now. Returns the atlas
// height: the shelves rounded up to a power of two.
int PackOnShelves(std::vector<BakedGlyph>& baked, int width) {
  // Starting at 1 keeps a blank texel at the left and top borders; shelf is the tallest bitmap on
  // the current shelf. width must be at least the widest bitmap plus 2.
  int x = 1, y = 1, shelf = 0;
  for (BakedGlyph& b : baked) {
    if (!b.bitmap) continue;
    // The extra 1 is the gap on the right: at x = 1000 a bitmap 30 wide would need 1031 of 1024
    // texels, so it opens a new shelf.
    if (x + b.w + 1 > width) {
      x = 1;
      y += shelf + 1;
      shelf = 0;
    }
    b.glyph.u0 = static_cast<float>(x);
    b.glyph.v0 = static_cast<float>(y);
    x += b.w + 1;
    shelf = std::max(shelf, b.h);
  }
  // Counts the last shelf and a blank row beneath it: y = 250 with shelf = 40 needs 291 rows,
  // giving 512.
  int height = 1;
  while (height < y + shelf + 1) height *= 2;
  return height;
}

// Copies the packed bitmaps into `pixels` (width x height) and frees them;
// returns the glyphs with their texture coordinates, sorted by code point.
std::vector<FontAtlas::Glyph> CopyIntoAtlas(std::vector<BakedGlyph>& baked, int width, int height,
                                            std::vector<uint8_t>& pixels) {
  std::vector<FontAtlas::Glyph> glyphs;
  for (BakedGlyph& b : baked) {
    FontAtlas::Glyph g = b.glyph;
    if (b.bitmap) {
      // Until here u0/v0 hold texel positions from PackOnShelves; they are read out before being
      // overwritten with 0..1 coordinates.
      int px = static_cast<int>(g.u0), py = static_cast<int>(g.v0);
      for (int row = 0; row < b.h; ++row)
        std::copy_n(b.bitmap + row * b.w, b.w, pixels.begin() + (static_cast<size_t>(py + row) * width + px));
      g.u0 = px / static_cast<float>(width);
      g.v0 = py / static_cast<float>(height);
      g.u1 = (px + b.w) / static_cast<float>(width);
      g.v1 = (py + b.h) / static_cast<float>(height);
      stbtt_FreeSDF(b.bitmap, nullptr);
      b.bitmap = nullptr;
    }
    glyphs.push_back(g);
  }
  // Find and HasGlyph search by bisection and depend on this order.
  std::sort(glyphs.begin(), glyphs.end(),
            [](const FontAtlas::Glyph& a, const FontAtlas::Glyph& b) { return a.codepoint < b.codepoint; });
  return glyphs;
}

}  // namespace

// Works in locals until the last check has passed, so a failed call leaves a previously loaded
// font usable. A successful one replaces glyphs_, so pointers obtained from Find do not survive
// it.
bool FontAtlas::Load(const std::string& path, std::string* error, float bakePixels) {
  auto fail = [&](std::string message) {
    if (error) *error = std::move(message);
    return false;
  };
  std::ifstream file(path, std::ios::binary);
  if (!file) return fail("cannot open font file " + path);
  std::vector<unsigned char> data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  auto impl = std::make_unique<Impl>();
  impl->fontData = std::move(data);
  // stb is given no length, so a file under 12 bytes is turned away before stb reads it. Index 0
  // picks the first font of a collection.
  int offset = impl->fontData.size() >= 12 ? stbtt_GetFontOffsetForIndex(impl->fontData.data(), 0) : -1;
  if (offset < 0 || !stbtt_InitFont(&impl->info, impl->fontData.data(), offset))
    return fail(path + " is not a TrueType font");
  // Scales so that ascent minus descent equals bakePixels, which makes bakePixels the line height
  // that text sizes are divided by.
  impl->stbScale = stbtt_ScaleForPixelHeight(&impl->info, bakePixels);

  int ascent = 0, descent = 0, lineGap = 0;
  stbtt_GetFontVMetrics(&impl->info, &ascent, &descent, &lineGap);

  // A fifth of the bake size, at least 4 texels: 40 gives 8, while 15 would give 3 and is raised
  // to 4.
  const int padding = std::max(4, static_cast<int>(bakePixels / 5));
  std::vector<BakedGlyph> baked = BakeGlyphs(impl->info, impl->stbScale, padding);
  if (baked.empty()) return fail(path + " has none of the needed characters");
  const int width = 1024;
  const int height = PackOnShelves(baked, width);
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height, 0);
  glyphs_ = CopyIntoAtlas(baked, width, height, pixels);

  // Must come before the ascent and descent lines, which read the scale through impl_; the local
  // impl is null from here on.
  impl_ = std::move(impl);
  loaded_ = true;
  path_ = path;
  bakePixels_ = bakePixels;
  ascent_ = ascent * impl_->stbScale;
  descent_ = descent * impl_->stbScale;
  atlasWidth_ = width;
  atlasHeight_ = height;
  pixels_ = std::move(pixels);
  spread_ = static_cast<float>(padding);
  ++version_;
  return true;
}

const FontAtlas::Glyph* FontAtlas::Find(uint32_t codepoint) const {
  auto it = std::lower_bound(glyphs_.begin(), glyphs_.end(), codepoint,
                             [](const Glyph& g, uint32_t cp) { return g.codepoint < cp; });
  if (it != glyphs_.end() && it->codepoint == codepoint) return &*it;
  // Recurses once at most; null is left for an atlas without '?', such as one that never loaded.
  if (codepoint != '?') return Find('?');
  return nullptr;
}

// Has no '?' fallback, so it tells whether the character itself was baked.
bool FontAtlas::HasGlyph(uint32_t codepoint) const {
  auto it = std::lower_bound(glyphs_.begin(), glyphs_.end(), codepoint,
                             [](const Glyph& g, uint32_t cp) { return g.codepoint < cp; });
  return it != glyphs_.end() && it->codepoint == codepoint;
}

float FontAtlas::Kerning(const Glyph& first, const Glyph& second) const {
  if (!loaded_) return 0;
  return stbtt_GetGlyphKernAdvance(&impl_->info, first.glyphIndex, second.glyphIndex) * impl_->stbScale;
}

float FontAtlas::LineWidth(std::string_view line, float scale) const {
  float w = 0;
  int prev = -1;
  // DecodeUtf8 advances i, so skipping a missing glyph below still moves on through the line.
  for (size_t i = 0; i < line.size();) {
    const Glyph* g = Find(DecodeUtf8(line, i));
    if (!g) continue;
    if (prev >= 0) w += stbtt_GetGlyphKernAdvance(&impl_->info, prev, g->glyphIndex) * impl_->stbScale * scale;
    w += g->advance * scale;
    prev = g->glyphIndex;
  }
  return w;
}

Vector2 FontAtlas::Measure(std::string_view text, float size) const {
  if (!loaded_ || text.empty()) return {};
  float scale = size / bakePixels_;
  float width = 0;
  int lines = 0;
  size_t start = 0;
  while (true) {
    size_t end = text.find('\n', start);
    std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    width = std::max(width, LineWidth(line, scale));
    ++lines;
    // Tested after counting, so text ending in a line break has a last empty line: "a\n" at size
    // 20 is 40 high.
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return {width, size * lines};
}

// Quads are appended and out is never cleared, so several strings can share one vector.
Vector2 FontAtlas::Layout(std::string_view text, float size, TextAlign align, TextVAlign valign,
                          std::vector<GlyphQuad>& out) const {
  Vector2 block = Measure(text, size);
  if (!loaded_ || text.empty()) return block;
  float scale = size / bakePixels_;
  float top = 0;  // y of the block's top edge
  switch (valign) {
    case TextVAlign::Top:
      top = 0;
      break;
    case TextVAlign::Middle:
      // Centres the block on the origin: two lines at size 20 run from y = 20 down to -20.
      top = block.y * 0.5f;
      break;
    case TextVAlign::Baseline:
      // Cancels the ascent subtracted below, putting the first line's baseline at y = 0.
      top = ascent_ * scale;
      break;
    case TextVAlign::Bottom:
      top = block.y;
      break;
  }
  float baseline = top - ascent_ * scale;
  size_t start = 0;
  while (true) {
    size_t end = text.find('\n', start);
    std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    float w = LineWidth(line, scale);
    // Each line is aligned by its own width, not the block's.
    float pen = align == TextAlign::Left ? 0.0f : align == TextAlign::Center ? -w * 0.5f : -w;
    int prev = -1;
    for (size_t i = 0; i < line.size();) {
      const Glyph* g = Find(DecodeUtf8(line, i));
      if (!g) continue;
      // Pen steps must match LineWidth's kerning and advances, or centred and right-aligned lines
      // shift.
      if (prev >= 0) pen += stbtt_GetGlyphKernAdvance(&impl_->info, prev, g->glyphIndex) * impl_->stbScale * scale;
      if (g->x1 > g->x0) {
        out.push_back({pen + g->x0 * scale, baseline + g->y0 * scale, pen + g->x1 * scale, baseline + g->y1 * scale,
                       g->u0, g->v0, g->u1, g->v1});
      }
      pen += g->advance * scale;
      prev = g->glyphIndex;
    }
    if (end == std::string_view::npos) break;
    start = end + 1;
    // y points up, so the next line lies one line height lower.
    baseline -= size;
  }
  return block;
}

}  // namespace sw
