/*
 * Checks text from markup to vertices: colour tags are parsed into single characters, words are
 * wrapped and sized to a rectangle, and glyphs are written to a batch. The parser test needs no
 * scene. The layout tests build a canvas and depend on a real font, so they are skipped where none
 * can be loaded; their expectations are therefore bounds and relations more than exact glyph
 * sizes.
 */
#include "engine/ui/text.h"

#include <gtest/gtest.h>

#include "engine/ui/ui_batch.h"
#include "tests/engine/ui/ui_test_scene.h"

namespace sw {
namespace {

using test::UiScene;

TEST(RichText, ColourTagsColourTheirCharactersAndAnythingElseStaysText) {
  struct Case {
    const char* text;
    const char* shown;   // the characters, tags removed
    const char* tagged;  // '1' where a character carries a tag colour
  } cases[] = {
      {"a<color=#FF0000>b</color>c", "abc", "010"},
      {"<color=#00FF0080>go</color>", "go", "11"},
      {"<color=yellow>x<color=#0000FF>y</color>z</color>", "xyz", "111"},
      {"<color=#FF00>x", "<color=#FF00>x", "00000000000000"},  // malformed: literal
      {"<b>bold</b>", "<b>bold</b>", "00000000000"},           // not a colour tag
      {"</color>a", "a", "0"},                                 // a stray close tag goes
  };
  // Shared by the cases, so the parser has to replace the previous result and not add to it.
  std::vector<RichChar> out;
  for (const Case& c : cases) {
    ParseRichText(c.text, true, out);
    std::string shown, tagged;
    for (const RichChar& rc : out) {
      // The narrowing to char is enough here because the case texts are plain ASCII.
      shown += static_cast<char>(rc.codepoint);
      tagged += rc.tagged ? '1' : '0';
    }
    EXPECT_EQ(shown, c.shown) << c.text;
    EXPECT_EQ(tagged, c.tagged) << c.text;
  }
  ParseRichText("a<color=#FF0000>b", true, out);
  // The tag at the end is never closed, yet its colour still applies to b.
  EXPECT_EQ(out[1].color, Color(1, 0, 0, 1));
  ParseRichText("<color=#00FF0080>g", true, out);
  // Eight digits carry alpha last: hex 80 is 128, about 0.502.
  EXPECT_NEAR(out[0].color.a, 128 / 255.0f, 1e-3f);
  ParseRichText("a<color=#FF0000>b", false, out);
  // The tag alone is 15 characters, plus a and b.
  EXPECT_EQ(out.size(), 17u) << "rich text off: tags are text";
}

class TextLayoutTest : public UiScene {
 protected:
  void SetUp() override {
    UiScene::SetUp();
    // The skip leaves SetUp before the canvas is made; the test body does not run then, so canvas_
    // stays null without harm.
    if (!FontAtlas::Get().IsLoaded()) GTEST_SKIP() << "no font on this machine";
    canvas_ = MakeCanvas();
  }
  Text* MakeText(std::string s, Vector2 size, float fontSize) {
    RectTransform* rt = MakeRect(canvas_, {0.5f, 0.5f}, size);
    Text* t = rt->gameObject()->AddComponent<Text>(std::move(s), fontSize);
    return t;
  }
  GameObject* canvas_ = nullptr;
};

TEST_F(TextLayoutTest, WrapsWordsInsideTheRectangle) {
  Text* t = MakeText("Collect coins and grow your crowd", {400, 600}, 60);
  const TextLayout& l = t->layout();
  EXPECT_GT(l.lineCount, 1);
  EXPECT_LE(l.size.x, 400.01f);
  for (const LaidGlyph& g : l.glyphs) {
    // The rectangle is centred on the origin, so a width of 400 spans -200 to 200.
    EXPECT_GE(g.quad.x0, -200 - 20);  // glyph quads carry a little distance-field margin
    EXPECT_LE(g.quad.x1, 200 + 20);
  }
  // The layout has to follow the changed setting, so it is asked for again below and not read
  // through l.
  t->wrap = false;
  EXPECT_EQ(t->lineCount(), 1);
  EXPECT_GT(t->layout().size.x, 400);
}

TEST_F(TextLayoutTest, AutoSizeShrinksUntilTheTextFits) {
  struct Case {
    const char* text;
    Vector2 box;
    bool shrinks;
  } cases[] = {
      {"WIN", {600, 200}, false},
      {"Incredible victory!", {500, 120}, true},
      {"Watch a video to double your reward", {400, 160}, true},
  };
  for (const Case& c : cases) {
    Text* t = MakeText(c.text, c.box, 100);
    t->autoSize = true;
    t->minFontSize = 10;
    float size = t->resolvedFontSize();
    // A text that fits already keeps its full size, as auto-size does not enlarge or shrink it.
    if (!c.shrinks) {
      EXPECT_FLOAT_EQ(size, 100) << c.text;
      continue;
    }
    EXPECT_LT(size, 100) << c.text;
    EXPECT_GE(size, 10) << c.text;
    EXPECT_LE(t->layout().size.x, c.box.x + 0.01f) << c.text;
    EXPECT_LE(t->layout().size.y, c.box.y + 0.01f) << c.text;
    // Barely smaller than needed: a size a little larger would not fit.
    t->autoSize = false;
    // If 5 % more overflows in width or height, the chosen size is close to the largest that fits.
    t->fontSize = size * 1.05f;
    const TextLayout& bigger = t->layout();
    EXPECT_TRUE(bigger.size.x > c.box.x || bigger.size.y > c.box.y) << c.text;
  }
  Text* tiny = MakeText("Far too much text for a tiny box", {50, 20}, 80);
  tiny->autoSize = true;
  tiny->minFontSize = 12;
  // The minimum wins over the box: the text overflows sooner than it shrinks below 12.
  EXPECT_FLOAT_EQ(tiny->resolvedFontSize(), 12) << "never below the minimum";
}

TEST_F(TextLayoutTest, VisibleCharactersRevealWithoutMovingLetters) {
  Text* t = MakeText("Hi <color=#FFD700>you</color>", {800, 200}, 60);
  // Six characters with the space; the tags do not count.
  EXPECT_EQ(t->characterCount(), 6);
  std::vector<UiVertex> all, some;
  RectGeometry g = t->gameObject()->GetComponent<RectTransform>()->ComputeGeometry();
  UiBatch full(all, g);
  t->Populate(full, 1);
  t->maxVisibleCharacters = 4;  // "Hi y"
  UiBatch part(some, g);
  t->Populate(part, 1);
  // The space produces no quad, which leaves 5 * 6 = 30 vertices for six characters.
  ASSERT_EQ(all.size(), 5u * 6);  // five letters with ink, six vertices each
  ASSERT_EQ(some.size(), 3u * 6);
  // Equal positions show that the layout is made from the whole text and then cut, so centred
  // letters do not shift as more appear.
  for (size_t i = 0; i < some.size(); ++i) EXPECT_FLOAT_EQ(some[i].x, all[i].x);
  // The last vertex belongs to the last visible letter; FFD700 has red 255 and blue 0.
  EXPECT_EQ(some.back().color[0], 255);  // 'y' is gold
  EXPECT_EQ(some.back().color[2], 0);
  t->maxVisibleCharacters = 0;
  std::vector<UiVertex> none;
  UiBatch empty(none, g);
  t->Populate(empty, 1);
  EXPECT_TRUE(none.empty());
}

}  // namespace
}  // namespace sw
