// Text layout for UI labels: rich colour tags, word wrapping in a box,
// alignment, fitting the font size to the box, and per-character indices so
// a printer can reveal a text letter by letter without it reflowing.
#pragma once

#include <string_view>
#include <vector>

#include "engine/math/color.h"
#include "engine/render/font_atlas.h"
#include "engine/ui/rect_transform.h"

namespace sw {

struct RichChar {
  uint32_t codepoint = 0;
  Color color;          // the tag's colour when `tagged`
  bool tagged = false;  // false: the label's own colour
};

/// Splits UTF-8 text into characters. With `rich`, <color=#RRGGBB>,
/// <color=#RRGGBBAA> and <color=name> (red, green, blue, yellow, orange,
/// white, black, grey) open a colour and </color> closes the innermost one;
/// anything else that looks like a tag stays as written text.
void ParseRichText(std::string_view text, bool rich, std::vector<RichChar>& out);

struct TextLayoutSettings {
  float fontSize = 48;    // line height, element units
  float lineSpacing = 1;  // distance between baselines, in line heights
  TextAlign align = TextAlign::Center;
  TextVAlign valign = TextVAlign::Middle;  // Baseline counts as Middle
  bool wrap = true;
};

struct LaidGlyph {
  GlyphQuad quad;  // element units
  int charIndex = 0;
  Color color;
  bool tagged = false;
};

struct TextLayout {
  std::vector<LaidGlyph> glyphs;  // only characters with ink
  int characterCount = 0;         // every character, spaces and line breaks included
  int lineCount = 0;
  Vector2 size;        // of the laid-out block
  float fontSize = 0;  // the size used

  void Clear() {
    glyphs.clear();
    characterCount = lineCount = 0;
    size = {};
    fontSize = 0;
  }
};

/// Lays `chars` out inside `box` (element units; wrapping at its width).
void LayoutText(const FontAtlas& font, const std::vector<RichChar>& chars, const TextLayoutSettings& settings,
                const Rect& box, TextLayout& out);

/// Size of the block `chars` take at `settings`, wrapping at `wrapWidth` (<= 0: no wrapping).
Vector2 MeasureText(const FontAtlas& font, const std::vector<RichChar>& chars, const TextLayoutSettings& settings,
                    float wrapWidth);

/// The largest font size from `minSize` to `settings.fontSize` at which the
/// text fits `box` (whole words on lines no wider than the box, lines no
/// taller than it); `minSize` when even that does not fit.
float FitFontSize(const FontAtlas& font, const std::vector<RichChar>& chars, const TextLayoutSettings& settings,
                  const Rect& box, float minSize);

}  // namespace sw
