// Text: a label laid out in its object's rectangle with the shared font
// atlas: alignment, word wrapping, rich colour tags (<color=#RRGGBB>),
// auto-size (shrinks from fontSize down to minFontSize until the text fits
// the rectangle), an outline and a drop shadow for readable casual-game text,
// and maxVisibleCharacters for a letter-by-letter printer (the layout is
// always that of the whole text, so revealed letters never move).
#pragma once

#include <string>
#include <vector>

#include "engine/render/font_atlas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text_layout.h"

namespace sw {

class Text final : public Graphic {
 public:
  Text() { raycastTarget = false; }
  explicit Text(std::string text, float size = 48.0f) : text_(std::move(text)) {
    fontSize = size;
    raycastTarget = false;
  }

  const std::string& text() const { return text_; }
  void SetText(std::string text);

  float fontSize = 48;       // line height, canvas units (the largest size with autoSize)
  float lineSpacing = 1.0f;  // baselines apart, in line heights
  TextAlign alignment = TextAlign::Center;
  TextVAlign verticalAlignment = TextVAlign::Middle;
  bool wrap = true;  // break lines at the rectangle's width
  bool richText = true;
  bool autoSize = false;  // shrink to fit the rectangle
  float minFontSize = 16;
  Color outlineColor = Color(0.12f, 0.1f, 0.22f, 1.0f);
  float outlineWidth = 0;  // fraction of the line height; 0.08..0.15 reads well
  Vector2 shadowOffset;    // canvas units; zero: no shadow
  Color shadowColor = Color(0, 0, 0, 0.35f);
  /// Characters shown, counted as characterCount() counts; negative: all.
  int maxVisibleCharacters = -1;

  /// Characters of the text without its tags, spaces and line breaks included.
  int characterCount() const;
  /// The size the text is drawn at (fontSize unless auto-size shrank it).
  float resolvedFontSize() const;
  int lineCount() const;
  /// Size of the text on one line per paragraph at fontSize (no wrapping).
  Vector2 preferredSize() const;
  /// The layout for the object's current rectangle.
  const TextLayout& layout() const;

  void Populate(UiBatch& batch, float alpha) override;

 private:
  void Refresh(const Rect& rect) const;

  std::string text_;
  // Layout cache: recomputed when the text, a setting or the rectangle changes.
  mutable std::vector<RichChar> chars_;
  mutable TextLayout layout_;
  mutable bool parsed_ = false;
  mutable bool parsedRich_ = true;
  struct Key {
    Rect rect;
    float fontSize = -1, lineSpacing = 0, minFontSize = 0;
    TextAlign align{};
    TextVAlign valign{};
    bool wrap = false, autoSize = false;
    uint32_t fontVersion = 0;
    bool operator==(const Key&) const = default;
  };
  mutable Key key_;
};

}  // namespace sw
