/*
 * Keeps a label's parsed characters and glyph layout cached and turns them into glyph quads.
 * SetText only marks the parse stale; Refresh, reached from both the size queries and Populate,
 * does the work when something it depends on has changed. The caches are mutable so that const
 * queries can fill them.
 */
#include "engine/ui/text.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/ui_batch.h"

namespace sw {

void Text::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  parsed_ = false;
}

void Text::Refresh(const Rect& rect) const {
  const FontAtlas& font = FontAtlas::Get();
  if (!parsed_ || parsedRich_ != richText) {
    ParseRichText(text_, richText, chars_);
    parsed_ = true;
    parsedRich_ = richText;
    key_.fontSize = -1;  // force a new layout
  }
  // Holds the inputs of the layout apart from the text itself, which is why a new parse has to
  // spoil the old key. The font version is included so that a changed atlas also causes a new
  // layout.
  Key key{rect, fontSize, lineSpacing, minFontSize, alignment, verticalAlignment, wrap, autoSize, font.Version()};
  if (key == key_) return;
  key_ = key;
  TextLayoutSettings s;
  s.fontSize = fontSize;
  s.lineSpacing = lineSpacing;
  s.align = alignment;
  s.valign = verticalAlignment;
  s.wrap = wrap;
  if (autoSize) s.fontSize = FitFontSize(font, chars_, s, rect, minFontSize);
  LayoutText(font, chars_, s, rect, layout_);
}

const TextLayout& Text::layout() const {
  Refresh(gameObject() ? ComputeUiGeometry(*gameObject()).rect : Rect{});
  return layout_;
}

int Text::characterCount() const { return layout().characterCount; }
float Text::resolvedFontSize() const { return layout().fontSize; }
int Text::lineCount() const { return layout().lineCount; }

Vector2 Text::preferredSize() const {
  layout();  // parses
  TextLayoutSettings s;
  s.fontSize = fontSize;
  s.lineSpacing = lineSpacing;
  // Without wrapping, only line breaks in the text start a new line, and auto-size plays no part
  // in the result.
  s.wrap = false;
  return MeasureText(FontAtlas::Get(), chars_, s, 0);
}

void Text::Populate(UiBatch& batch, float alpha) {
  Refresh(batch.geometry().rect);
  const FontAtlas& font = FontAtlas::Get();
  if (!font.IsLoaded() || layout_.glyphs.empty()) return;
  const float baseAlpha = color_.a * alpha;
  if (baseAlpha <= 0) return;
  // Outline as a fraction of the line height -> distance-field units: the
  // field runs 0.5 over SdfSpread() texels and a line is BakePixels() tall.
  const float outline =
      outlineWidth > 0 ? std::clamp(outlineWidth * font.BakePixels() / font.SdfSpread() * 0.5f, 0.0f, 0.45f) : 0.0f;
  const Color outlineC = outlineColor.WithAlpha(outlineColor.a);
  const int visible = maxVisibleCharacters < 0 ? layout_.characterCount : maxVisibleCharacters;
  // Shadows go out in a pass of their own before the letters, so one letter's shadow is not
  // submitted after its neighbour.
  if (shadowOffset.x != 0 || shadowOffset.y != 0) {
    Color sc = shadowColor.WithAlpha(shadowColor.a * baseAlpha);
    for (const LaidGlyph& g : layout_.glyphs) {
      // Glyphs are stored in rising charIndex order, so the first hidden one ends the loop. Spaces
      // have no glyph but still use up an index.
      if (g.charIndex >= visible) break;
      const GlyphQuad& q = g.quad;
      batch.AddGlyph(q.x0 + shadowOffset.x, q.y0 + shadowOffset.y, q.x1 + shadowOffset.x, q.y1 + shadowOffset.y, q.u0,
                     q.v0, q.u1, q.v1, sc, sc.WithAlpha(1.0f), outline);
    }
  }
  for (const LaidGlyph& g : layout_.glyphs) {
    if (g.charIndex >= visible) break;
    // A tag's colour replaces the label's, yet baseAlpha still applies, so tagged words fade
    // together with the rest.
    Color c = g.tagged ? g.color.WithAlpha(g.color.a * baseAlpha) : color_.WithAlpha(baseAlpha);
    const GlyphQuad& q = g.quad;
    batch.AddGlyph(q.x0, q.y0, q.x1, q.y1, q.u0, q.v0, q.u1, q.v1, c, outlineC, outline);
  }
}

}  // namespace sw
