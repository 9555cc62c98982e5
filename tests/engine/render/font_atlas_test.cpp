// The UI font draws every letter of the game's languages (Polish, German,
// French) with its own glyph: none falls back to the font's stand-in for a
// missing character. Checked in the atlas and on an off-screen picture.
#include "engine/render/font_atlas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/renderer.h"
#include "engine/showcase/demo_draw_list.h"
#include "tests/support/offscreen_gl.h"

namespace sw {
namespace {

// Every letter of PL, DE and FR beyond ASCII, with the capitals, and the French quotes.
const char* const kLanguageLetters =
    "ąćęłńóśźżĄĆĘŁŃÓŚŹŻ"
    "äöüßÄÖÜẞ"
    "éèêëàâçîïôûùÿœæÉÈÊËÀÂÇÎÏÔÛÙŸŒÆ«»";

std::vector<uint32_t> CodePoints(std::string_view text) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < text.size();) out.push_back(DecodeUtf8(text, i));
  return out;
}

std::string Utf8(uint32_t cp) {
  std::string s;
  if (cp < 0x80) {
    s += static_cast<char>(cp);
  } else if (cp < 0x800) {
    s += static_cast<char>(0xC0 | (cp >> 6));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    s += static_cast<char>(0xE0 | (cp >> 12));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return s;
}

TEST(FontAtlasLetters, EveryLetterOfTheGameLanguagesHasItsOwnGlyph) {
  FontAtlas& font = FontAtlas::Get();
  if (!font.IsLoaded()) GTEST_SKIP() << "no font on this machine";
  const FontAtlas::Glyph* question = font.Find('?');
  ASSERT_NE(question, nullptr);
  for (uint32_t cp : CodePoints(kLanguageLetters)) {
    SCOPED_TRACE("U+" + std::to_string(cp) + " " + Utf8(cp));
    EXPECT_TRUE(font.HasGlyph(cp));
    const FontAtlas::Glyph* g = font.Find(cp);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->codepoint, cp);
    EXPECT_NE(g->glyphIndex, 0);  // not the font's missing-glyph box
    EXPECT_NE(g->glyphIndex, question->glyphIndex);
    EXPECT_GT(g->x1, g->x0);  // has ink in the atlas
  }
}

// One letter per cell of a grid, white on black, drawn through the UI pass.
class FontLettersOffscreen : public test::OffscreenGlSuite<> {
 protected:
  static constexpr int kCell = 56;
  static constexpr int kColumns = 12;
  static constexpr float kSize = 44.0f;

  void SetUp() override {
    OffscreenGlSuite::SetUp();
    if (IsSkipped()) return;
    if (!FontAtlas::Get().IsLoaded()) GTEST_SKIP() << "no font on this machine";
  }

  // Draws `letters` and returns, per letter, its cell's ink (1 where the
  // pixel is light) as kCell x kCell values.
  std::vector<std::vector<uint8_t>> Draw(const std::vector<uint32_t>& letters) {
    const FontAtlas& font = FontAtlas::Get();
    int rows = static_cast<int>((letters.size() + kColumns - 1) / kColumns);
    int width = kColumns * kCell, height = rows * kCell;
    renderer()->Resize(width, height);
    DrawList list;
    list.camera = DemoCamera(width, height);
    list.camera.clearColor = Color::black();
    list.lighting.fogColor = Color::black();
    std::vector<GlyphQuad> quads;
    for (size_t i = 0; i < letters.size(); ++i) {
      quads.clear();
      font.Layout(Utf8(letters[i]), kSize, TextAlign::Center, TextVAlign::Middle, quads);
      // Cell centre in UI pixels (origin bottom-left); row 0 at the top.
      float cx = (i % kColumns) * kCell + kCell * 0.5f;
      float cy = height - (i / kColumns) * kCell - kCell * 0.5f;
      for (const GlyphQuad& q : quads) {
        auto corner = [&](float x, float y, float u, float v) {
          UiVertex vtx;
          vtx.x = cx + x;
          vtx.y = cy + y;
          vtx.u = u;
          vtx.v = v;
          vtx.mode = static_cast<float>(UiMode::Text);
          return vtx;
        };
        UiVertex a = corner(q.x0, q.y0, q.u0, q.v1), b = corner(q.x0, q.y1, q.u0, q.v0);
        UiVertex c = corner(q.x1, q.y1, q.u1, q.v0), d = corner(q.x1, q.y0, q.u1, q.v1);
        for (const UiVertex& v : {a, b, c, a, c, d}) list.ui.vertices.push_back(v);
      }
    }
    renderer()->Render(list);
    Image img;
    EXPECT_TRUE(renderer()->ReadPixels(img));
    std::vector<std::vector<uint8_t>> cells(letters.size(), std::vector<uint8_t>(kCell * kCell, 0));
    for (size_t i = 0; i < letters.size(); ++i) {
      int x0 = static_cast<int>(i % kColumns) * kCell, y0 = static_cast<int>(i / kColumns) * kCell;
      for (int y = 0; y < kCell; ++y)
        for (int x = 0; x < kCell; ++x) cells[i][y * kCell + x] = img.Pixel(x0 + x, y0 + y).r > 0.5f;
    }
    return cells;
  }
  static int Ink(const std::vector<uint8_t>& cell) {
    int n = 0;
    for (uint8_t v : cell) n += v;
    return n;
  }
  static int Different(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    int n = 0;
    for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
    return n;
  }
};

TEST_F(FontLettersOffscreen, NoLetterIsDrawnAsTheMissingCharacterStandIn) {
  std::vector<uint32_t> letters = CodePoints(kLanguageLetters);
  letters.push_back('?');     // what the atlas draws for a character it lacks
  letters.push_back(0x4E00);  // a character no Latin font has: must come out as that stand-in
  std::vector<std::vector<uint8_t>> cells = Draw(letters);
  const std::vector<uint8_t>& standIn = cells[letters.size() - 2];
  ASSERT_GT(Ink(standIn), 40);
  // The check can see a fallback: the missing character is the stand-in, pixel for pixel.
  EXPECT_EQ(Different(cells.back(), standIn), 0);
  for (size_t i = 0; i + 2 < letters.size(); ++i) {
    SCOPED_TRACE("U+" + std::to_string(letters[i]) + " " + Utf8(letters[i]));
    EXPECT_GT(Ink(cells[i]), 40);
    EXPECT_GT(Different(cells[i], standIn), Ink(standIn) / 4);
  }
  // Letters that differ only by their mark are told apart too (the marks are drawn).
  auto cellOf = [&](uint32_t cp) { return cells[std::find(letters.begin(), letters.end(), cp) - letters.begin()]; };
  EXPECT_GT(Different(cellOf(0x0119), cellOf(0x00E9)), 10);  // ę and é
  EXPECT_GT(Different(cellOf(0x017C), cellOf(0x017A)), 10);  // ż and ź
  EXPECT_GT(Different(cellOf(0x00EB), cellOf(0x00EA)), 10);  // ë and ê
}

}  // namespace
}  // namespace sw
