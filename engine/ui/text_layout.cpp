/*
 * Turns text into positioned glyphs in three stages: ParseRichText strips tags into a flat
 * character list, Breaker splits that list into lines, and LayoutText places each line in the box.
 * MeasureText and FitFontSize run the same Breaker, so measured sizes follow the same line breaks
 * as the final layout. Character indices refer to the parsed list throughout, not to bytes of the
 * source text.
 */
#include "engine/ui/text_layout.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace sw {

// ---------------------------------------------------------------------------
// Rich text

namespace {

bool NamedColor(std::string_view name, Color& out) {
  static const struct {
    const char* name;
    uint32_t rgb;
  } kNames[] = {{"red", 0xFF0000},    {"green", 0x00FF00},  {"blue", 0x0000FF},
                {"yellow", 0xFFEB04}, {"orange", 0xFFA500}, {"white", 0xFFFFFF},
                {"black", 0x000000},  {"grey", 0x808080},   {"gray", 0x808080}};
  for (const auto& n : kNames)
    if (name == n.name) {
      out = Color::FromHex(n.rgb);
      return true;
    }
  return false;
}

// A colour tag at `text[i]`: its length and, for an opening tag, the colour.
// Returns 0 when there is no well-formed tag here.
size_t ColorTag(std::string_view text, size_t i, bool& closing, Color& color) {
  std::string_view rest = text.substr(i);
  if (rest.starts_with("</color>")) {
    closing = true;
    return 8;
  }
  if (!rest.starts_with("<color=")) return 0;
  // For <color=#FF0000> the '>' is at offset 14, the value is the 7 characters from offset 7, and
  // the returned length is 15.
  size_t end = rest.find('>');
  if (end == std::string_view::npos) return 0;
  std::string value(rest.substr(7, end - 7));
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
  closing = false;
  if (!value.empty() && value[0] == '#') {
    // Only # with 6 or 8 digits counts. A short form such as #F00 returns 0, so the caller keeps
    // the tag as visible text.
    if ((value.size() == 7 || value.size() == 9) && Color::TryParseHtml(value.c_str(), color)) return end + 1;
    return 0;
  }
  return NamedColor(value, color) ? end + 1 : 0;
}

}  // namespace

void ParseRichText(std::string_view text, bool rich, std::vector<RichChar>& out) {
  out.clear();
  Color stack[16];
  int depth = 0;
  // Has no increment: a tag advances i by its length, and otherwise DecodeUtf8 moves i past the
  // character it reads.
  for (size_t i = 0; i < text.size();) {
    if (rich && text[i] == '<') {
      bool closing = false;
      Color c;
      if (size_t len = ColorTag(text, i, closing, c)) {
        // A closing tag with nothing open is still consumed; the depth just stays at 0.
        if (closing)
          depth = std::max(0, depth - 1);
        else if (depth < 16)
          stack[depth++] = c;
        i += len;
        continue;
      }
    }
    RichChar rc;
    rc.codepoint = DecodeUtf8(text, i);
    // Dropping carriage returns makes a CRLF pair count as a single line-break character.
    if (rc.codepoint == '\r') continue;
    if (depth > 0) {
      rc.color = stack[depth - 1];
      rc.tagged = true;
    }
    out.push_back(rc);
  }
}

// ---------------------------------------------------------------------------
// Lines

namespace {

struct Line {
  int start = 0, end = 0;  // character range, the break itself excluded
  float width = 0;
};

struct Breaker {
  const FontAtlas& font;
  const std::vector<RichChar>& chars;
  float scale;  // element units per atlas texel

  // Width that character i adds to a line starting at lineStart. Kerning against the previous
  // character is skipped for the first one on a line, and a character without a glyph adds
  // nothing. LayoutText moves its pen by the same rules, so the two must change together or
  // aligned lines will drift.
  float Advance(int i, int lineStart) const {
    const FontAtlas::Glyph* g = font.Find(chars[i].codepoint);
    if (!g) return 0;
    float adv = g->advance;
    if (i > lineStart)
      if (const FontAtlas::Glyph* prev = font.Find(chars[i - 1].codepoint)) adv += font.Kerning(*prev, *g);
    return adv * scale;
  }
  float Width(int from, int to) const {
    float w = 0;
    for (int i = from; i < to; ++i) w += Advance(i, from);
    return w;
  }

  // Greedy wrapping: break at the last space that fits, or inside a word
  // that is wider than the line on its own. Returns true when every word fit.
  bool Break(float width, bool wrap, Line* lines, int maxLines, int& lineCount) const {
    const int n = static_cast<int>(chars.size());
    bool wordsFit = true;
    lineCount = 0;
    auto push = [&](int s, int e, float w) {
      // Counting goes on after the array is full, so lineCount can exceed maxLines and callers
      // must cap it before indexing.
      if (lineCount < maxLines) lines[lineCount] = {s, e, w};
      ++lineCount;
    };
    int lineStart = 0, lastSpace = -1;
    float x = 0, widthAtSpace = 0;
    for (int i = 0; i < n; ++i) {
      uint32_t cp = chars[i].codepoint;
      if (cp == '\n') {
        push(lineStart, i, x);
        lineStart = i + 1;
        x = 0;
        lastSpace = -1;
        continue;
      }
      float adv = Advance(i, lineStart);
      // Spaces never cause a wrap; they may hang past the edge. The small tolerance absorbs float
      // rounding, and i > lineStart guarantees each wrapped line at least one character, however
      // narrow the box.
      if (wrap && width > 0 && cp != ' ' && x + adv > width + 1e-3f && i > lineStart) {
        if (lastSpace >= lineStart) {
          push(lineStart, lastSpace, widthAtSpace);
          lineStart = lastSpace + 1;
          x = Width(lineStart, i);
        } else {
          wordsFit = false;
          push(lineStart, i, x);
          lineStart = i;
          x = 0;
        }
        lastSpace = -1;
        // The line start has moved, so the advance is taken again: kerning no longer applies if i
        // now begins the line.
        adv = Advance(i, lineStart);
        // Catches a character that is too wide even alone on its new line, after a break at a
        // space.
        if (x + adv > width + 1e-3f && i == lineStart) wordsFit = false;
      }
      if (cp == ' ') {
        lastSpace = i;
        widthAtSpace = x;
      }
      x += adv;
    }
    push(lineStart, n, x);
    return wordsFit;
  }
};

constexpr int kMaxLines = 256;

float BlockHeight(int lines, const TextLayoutSettings& s) {
  // The first line takes a full fontSize and each later one a baseline step: 3 lines at size 40
  // and spacing 1.5 give 40 + 2 * 60 = 160.
  return lines <= 0 ? 0 : s.fontSize + (lines - 1) * s.fontSize * s.lineSpacing;
}

}  // namespace

Vector2 MeasureText(const FontAtlas& font, const std::vector<RichChar>& chars, const TextLayoutSettings& settings,
                    float wrapWidth) {
  if (!font.IsLoaded() || chars.empty() || settings.fontSize <= 0) return {};
  Breaker b{font, chars, settings.fontSize / font.BakePixels()};
  Line lines[kMaxLines];
  int count = 0;
  b.Break(wrapWidth, settings.wrap && wrapWidth > 0, lines, kMaxLines, count);
  float w = 0;
  for (int i = 0; i < std::min(count, kMaxLines); ++i) w = std::max(w, lines[i].width);
  return {w, BlockHeight(count, settings)};
}

void LayoutText(const FontAtlas& font, const std::vector<RichChar>& chars, const TextLayoutSettings& settings,
                const Rect& box, TextLayout& out) {
  out.Clear();
  out.characterCount = static_cast<int>(chars.size());
  out.fontSize = settings.fontSize;
  // On this early exit characterCount and fontSize are already set, while the glyphs, line count
  // and size stay empty.
  if (!font.IsLoaded() || chars.empty() || settings.fontSize <= 0) return;
  const float scale = settings.fontSize / font.BakePixels();
  Breaker b{font, chars, scale};
  Line lines[kMaxLines];
  int count = 0;
  b.Break(box.width, settings.wrap, lines, kMaxLines, count);
  count = std::min(count, kMaxLines);
  out.lineCount = count;
  float blockW = 0;
  for (int i = 0; i < count; ++i) blockW = std::max(blockW, lines[i].width);
  const float blockH = BlockHeight(count, settings);
  out.size = {blockW, blockH};

  // The y axis points up, so the block's top is its largest y and the baseline moves down by
  // subtraction with each line.
  float top = box.center().y + blockH * 0.5f;
  if (settings.valign == TextVAlign::Top)
    top = box.yMax();
  else if (settings.valign == TextVAlign::Bottom)
    top = box.yMin() + blockH;
  float baseline = top - font.Ascent() * scale;
  for (int l = 0; l < count; ++l, baseline -= settings.fontSize * settings.lineSpacing) {
    const Line& line = lines[l];
    float pen = box.xMin();
    if (settings.align == TextAlign::Center)
      pen = box.center().x - line.width * 0.5f;
    else if (settings.align == TextAlign::Right)
      pen = box.xMax() - line.width;
    for (int i = line.start; i < line.end; ++i) {
      const FontAtlas::Glyph* g = font.Find(chars[i].codepoint);
      if (!g) continue;
      if (i > line.start)
        if (const FontAtlas::Glyph* prev = font.Find(chars[i - 1].codepoint)) pen += font.Kerning(*prev, *g) * scale;
      // Characters without ink, such as spaces, get no quad but still move the pen below.
      if (g->x1 > g->x0) {
        LaidGlyph lg;
        lg.quad = {pen + g->x0 * scale,
                   baseline + g->y0 * scale,
                   pen + g->x1 * scale,
                   baseline + g->y1 * scale,
                   g->u0,
                   g->v0,
                   g->u1,
                   g->v1};
        lg.charIndex = i;
        lg.color = chars[i].color;
        lg.tagged = chars[i].tagged;
        out.glyphs.push_back(lg);
      }
      pen += g->advance * scale;
    }
  }
}

float FitFontSize(const FontAtlas& font, const std::vector<RichChar>& chars, const TextLayoutSettings& settings,
                  const Rect& box, float minSize) {
  const float maxSize = settings.fontSize;
  minSize = std::min(minSize, maxSize);
  if (!font.IsLoaded() || chars.empty()) return maxSize;
  // Breaks the lines again for each trial size, since a different scale can move the breaks. The
  // separate width test covers unwrapped text and a first character wider than the box, neither of
  // which clears wordsFit.
  auto fits = [&](float size) {
    TextLayoutSettings s = settings;
    s.fontSize = size;
    Breaker b{font, chars, size / font.BakePixels()};
    Line lines[kMaxLines];
    int count = 0;
    bool wordsFit = b.Break(box.width, s.wrap, lines, kMaxLines, count);
    float w = 0;
    for (int i = 0; i < std::min(count, kMaxLines); ++i) w = std::max(w, lines[i].width);
    return wordsFit && w <= box.width + 1e-3f && BlockHeight(count, s) <= box.height + 1e-3f;
  };
  if (fits(maxSize)) return maxSize;
  if (!fits(minSize)) return minSize;
  // From here lo is a size that fits and hi one that does not, so returning lo is correct wherever
  // the search stops. A range of 16 to 48 narrows to 0.25 in 7 halvings; the cap of 12 is enough
  // for a range of 1024.
  float lo = minSize, hi = maxSize;
  for (int i = 0; i < 12 && hi - lo > 0.25f; ++i) {
    float mid = (lo + hi) * 0.5f;
    (fits(mid) ? lo : hi) = mid;
  }
  return lo;
}

}  // namespace sw
