/*
 * Compares text helpers with tables of inputs and expected outputs: numbers to text and back, time
 * spans, colour codes and edits on UTF-8 strings. A table test walks its rows with EXPECT checks,
 * which carry on after a mismatch, so one run reports every row that differs and the streamed
 * input tells which one. The tests share no state and can run in any order. Non-ASCII text in the
 * tables is spelled as UTF-8 bytes in hex escapes, so lengths and cuts can be read byte by byte.
 */
#include "game/util/utils_format.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

struct KiloCase {
  int num;
  const char* text;
};

TEST(ToStringKiloFormat, EveryThresholdAndOneBelow) {
  // Below 10,000, and for negatives of any size, the digits are only grouped. From there a suffix
  // is used, with up to two decimals below 100 units and one from 100 on: 12'345 is 12.345
  // thousand and gives 12.35k, 123'456 gives 123.5k. The suffix is chosen before rounding, so
  // 999'999 gives 1000k and not 1M.
  const KiloCase cases[] = {
      {0, "0"},
      {999, "999"},
      {1'000, "1,000"},
      {9'999, "9,999"},
      {10'000, "10k"},
      {12'340, "12.34k"},
      {12'345, "12.35k"},  // halves round up
      {10'004, "10k"},     // 10.004 -> 10.00: trailing zeros and point dropped
      {10'050, "10.05k"},
      {10'100, "10.1k"},
      {99'999, "100k"},
      {100'000, "100k"},
      {123'456, "123.5k"},
      {100'049, "100k"},
      {999'999, "1000k"},
      {1'000'000, "1M"},
      {1'500'000, "1.5M"},
      {1'234'567, "1.23M"},
      {1'235'000, "1.24M"},
      {99'999'999, "100M"},
      {100'000'000, "100M"},
      {123'456'789, "123.5M"},
      {250'000'000, "250M"},
      {2'147'483'647, "2147.5M"},
      {-1, "-1"},
      {-12'345, "-12,345"},
      {-1'234'567, "-1,234,567"},
      {-2'147'483'647 - 1, "-2,147,483,648"},
  };
  for (const KiloCase& c : cases) EXPECT_EQ(ToStringKiloFormat(c.num), c.text) << c.num;
}

struct ShortDecimalCase {
  float value;
  // Decimals to keep, counted from the first one that is not zero; zero or less leaves the integer
  // part alone.
  int minDecimal;
  const char* text;
};

TEST(ToShortDecimal, CutsAfterSignificantDecimals) {
  // 0.000123 with 2 passes over three zeros, then keeps the 1 and the 2: 0.00012. The count is an
  // upper limit, so 12.5 with 3 is not padded. Negative values are cut towards zero: -0.25 with 1
  // gives -0.2.
  const ShortDecimalCase cases[] = {
      {0.000123f, 2, "0.00012"}, {12.5f, 3, "12.5"},  {7.0f, 2, "7"},
      {1.05f, 1, "1.05"},                              // the zero right behind the point does not count
      {3.14159f, 2, "3.14"},     {3.149f, 2, "3.14"},  // cut, not rounded
      {-0.25f, 1, "-0.2"},       {1.25f, 5, "1.25"},  {100000.0f, 2, "100000"},  // never in exponent form
      {0.00001f, 1, "0.00001"},  {12.75f, 0, "12"},                              // no decimals asked: the integer part
      {12.75f, -1, "12"},
  };
  for (const ShortDecimalCase& c : cases) {
    EXPECT_EQ(ToShortDecimal(c.value, c.minDecimal), c.text) << c.value << " / " << c.minDecimal;
  }
}

TEST(ToTimeFormatt, FormatsTheSpanSince1900) {
  // The value counts milliseconds: 125'000 is 2 * 60'000 + 5'000.
  EXPECT_EQ(ToTimeFormatt(125'000.0f, "mm:ss"), "02:05");
  EXPECT_EQ(ToTimeFormatt(0.0f, "mm:ss"), "00:00");
  // 3'600'000 + 2 * 60'000 + 5'000 + 250; whole numbers this small are exact in a float, so the
  // milliseconds can be compared.
  EXPECT_EQ(ToTimeFormatt(3'725'250.0f, "HH:mm:ss.fff"), "01:02:05.250");
  // Letters in single quotes are copied as text, and a single H, m or s prints without a leading
  // zero.
  EXPECT_EQ(ToTimeFormatt(3'725'250.0f, "H'h' m'm' s's'"), "1h 2m 5s");
  EXPECT_EQ(ToTimeFormatt(0.0f, "yyyy-MM-dd dddd"), "1900-01-01 Monday");
  // 31 days, 13 hours and 896 ms later (a value a float holds exactly).
  EXPECT_EQ(ToTimeFormatt(2'725'200'896.0f, "dd MMM yyyy hh:mm:ss.fff tt"), "01 Feb 1900 01:00:00.896 PM");
  // A minute's worth past the hour wraps, as a clock does.
  EXPECT_EQ(ToTimeFormatt(3'600'000.0f + 61'000.0f, "mm:ss"), "01:01");
  // Negative spans count back from the start of 1900, here into the last second of 1899.
  EXPECT_EQ(ToTimeFormatt(-1'000.0f, "yyyy HH:mm:ss"), "1899 23:59:59");
  // The backslash makes the next character literal, as quotes do for a run of them.
  EXPECT_EQ(ToTimeFormatt(999.0f, "s\\:FFF"), "0:999");
}

// Values beyond the years a date can show stop at the nearest end (no
// overflow, no wrap into nonsense dates); NaN shows the start.
TEST(ToTimeFormatt, SaturatesValuesBeyondTheDatesItCanShow) {
  struct Case {
    float value;
    const char* text;
  };
  constexpr float kHuge = std::numeric_limits<float>::max();
  constexpr float kInf = std::numeric_limits<float>::infinity();
  // Near 1e14 neighbouring floats lie 8,388,608 ms apart, over two hours, so the last row expects
  // the time of the stored value 100,000,000,376,832 and not of 1e14 itself. NaN needs a row of
  // its own because it compares false with both limits.
  const Case cases[] = {
      {kHuge, "9999-12-31 23:59:59.999"},
      {1e30f, "9999-12-31 23:59:59.999"},
      {kInf, "9999-12-31 23:59:59.999"},
      {-kHuge, "0001-01-01 00:00:00.000"},
      {-kInf, "0001-01-01 00:00:00.000"},
      {std::numeric_limits<float>::quiet_NaN(), "1900-01-01 00:00:00.000"},
      // Far, but within the dates: the float nearest 1e14 ms, about 3,169 years.
      {1e14f, "5068-11-15 09:52:56.832"},
  };
  for (const Case& c : cases) { EXPECT_EQ(ToTimeFormatt(c.value, "yyyy-MM-dd HH:mm:ss.fff"), c.text) << c.value; }
  EXPECT_EQ(ToTimeFormatt(kHuge, "dddd"), "Friday");
}

struct HexCase {
  sw::Color color;
  const char* hex;
};

TEST(ToRGBHex, ClampsTruncatesAndIgnoresAlpha) {
  // A channel is clamped to 0..1, multiplied by 255 and cut to an integer: 0.999 gives 254.745, so
  // 254 or FE. Rounding instead would turn that row into FF and the 7F row into 80.
  const HexCase cases[] = {
      {{1, 1, 1, 1}, "#FFFFFF"},
      {{0, 0, 0, 0}, "#000000"},
      {{2.0f, -1.0f, 0.0f}, "#FF0000"},
      {{0.5f, 0.5f, 0.5f}, "#7F7F7F"},  // 127.5 truncates to 127
      {{1.0f, 0.0f, 1.0f, 0.25f}, "#FF00FF"},
      {{0.2f, 0.4f, 0.6f}, "#336699"},
      {{1.0f / 255.0f, 0.999f, 0.0f}, "#01FE00"},
  };
  for (const HexCase& c : cases) EXPECT_EQ(ToRGBHex(c.color), c.hex) << c.hex;
}

TEST(SetColor, WrapsTheTextInAColourTag) {
  EXPECT_EQ(SetColor("abc", sw::Color::white()), "<color=#FFFFFF>abc</color>");
  EXPECT_EQ(SetColor("[SAVE] ok", sw::Color::green()), "<color=#00FF00>[SAVE] ok</color>");
  // An empty text still gets both tags.
  EXPECT_EQ(SetColor("", sw::Color::red()), "<color=#FF0000></color>");
}

struct TextCase {
  const char* input;
  const char* output;
};

TEST(UppercaseFirst, UpperCasesTheFirstLetterOnly) {
  // A hex escape swallows every hex digit that follows, so \xB3 directly before a d would be read
  // as \xB3d. Such literals are split in two and the compiler joins them again. The letter changed
  // may be two bytes long; the bytes after it must stay as they are.
  const TextCase cases[] = {
      {"", ""},
      {"abc def", "Abc def"},
      {"Abc", "Abc"},
      {"1st", "1st"},
      {"\xC5\x9Bwiat", "\xC5\x9Awiat"},  // świat -> Świat
      {"\xC5\x82\xC3\xB3"
       "d\xC5\xBA",
       "\xC5\x81\xC3\xB3"
       "d\xC5\xBA"},                               // łódź -> Łódź
      {"\xC3\xA9t\xC3\xA9", "\xC3\x89t\xC3\xA9"},  // été -> Été
      {"\xC3\xBC"
       "ber",
       "\xC3\x9C"
       "ber"},                   // über -> Über
      {"\xC3\x9F", "\xC3\x9F"},  // ß has no single upper letter
      {"\xC5\xBC", "\xC5\xBB"},  // ż -> Ż
  };
  for (const TextCase& c : cases) EXPECT_EQ(UppercaseFirst(c.input), c.output) << c.input;
}

TEST(TextFixes, ReplaceEscapedCharacters) {
  // The doubled backslash puts two characters into the input, a backslash and an n, which become
  // one line break.
  EXPECT_EQ(FixNewlineUnicode("first\\nsecond"), "first\nsecond");
  EXPECT_EQ(FixNewlineUnicode("a\\n\\nb"), "a\n\nb");
  EXPECT_EQ(FixNewlineUnicode(""), "");
  EXPECT_EQ(FixNewlineUnicode("no escapes"), "no escapes");
  // Six characters, from the backslash to the C, become one comma; the space after them stays.
  EXPECT_EQ(FixCommaUnicode("one\\u002C two\\u002C three"), "one, two, three");
  EXPECT_EQ(FixCommaUnicode("\\u002c"), "\\u002c");  // only the exact code
  EXPECT_EQ(FixCommaUnicode(""), "");
  EXPECT_EQ(ReplaceDolarCodes("$100 and $"), "$100 and $");
}

struct TruncateCase {
  const char* text;
  int limit;
  const char* result;
};

TEST(Truncate, CutsToTheLimitInCharacters) {
  // The limit counts letters, not bytes: the four-letter word takes 7 bytes, and a limit of 2
  // keeps its first 4 bytes. A limit of zero or less gives an empty text, except that blank input
  // comes back whole even when it is longer than the limit.
  const TruncateCase cases[] = {
      {"", 3, ""},
      {"   ", 1, "   "},  // blank texts are returned as they are
      {"abcdef", 3, "abc"},
      {"abc", 3, "abc"},
      {"abc", 10, "abc"},
      {"abc", 0, ""},
      {"abc", -2, ""},
      {"\xC5\x82\xC3\xB3"
       "d\xC5\xBA",
       2, "\xC5\x82\xC3\xB3"},  // never splits a letter
      {"\xC5\x82\xC3\xB3"
       "d\xC5\xBA",
       4,
       "\xC5\x82\xC3\xB3"
       "d\xC5\xBA"},
  };
  for (const TruncateCase& c : cases) EXPECT_EQ(Truncate(c.text, c.limit), c.result) << c.text << " " << c.limit;
}

TEST(GetElementWithTags, FindsTheFirstElementHoldingBoth) {
  // Three elements hold both "level" and "wall", so the order of the list decides. The tags may
  // stand anywhere in the element and in either order.
  std::vector<std::string> data = {"level_1_boss", "level_2_wall", "wall_level_3", "level_4_wall"};
  EXPECT_EQ(GetElementWithTags(data, "level", "wall"), "level_2_wall");
  EXPECT_EQ(GetElementWithTags(data, "wall", "3"), "wall_level_3");
  EXPECT_EQ(GetElementWithTags(data, "boss", "wall"), "");
  EXPECT_EQ(GetElementWithTags({}, "a", "b"), "");
}

TEST(ToStringArray, WritesEachNumber) {
  // The expected vector needs its own parentheses, or the macro would split it at the commas
  // inside the braces.
  EXPECT_EQ(ToStringArray({1, -20, 300}), (std::vector<std::string>{"1", "-20", "300"}));
  EXPECT_TRUE(ToStringArray({}).empty());
}

TEST(ParseToInt, ParsesTrimmedIntegersElseZero) {
  // The whole trimmed text must be one number with at most one sign; a valid start such as in
  // "12abc" does not count. One past the largest int gives 0 and is not clamped, while the
  // smallest int still parses.
  const std::pair<const char*, int> cases[] = {
      {"42", 42},
      {"  -7 ", -7},
      {"+15", 15},
      {"12\r", 12},
      {"", 0},
      {"abc", 0},
      {"12abc", 0},
      {"1.5", 0},
      {"+-3", 0},
      {"--3", 0},
      {"2147483647", 2147483647},
      {"2147483648", 0},
      {"-2147483648", -2147483647 - 1},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(ParseToInt(text), value) << '"' << text << '"';
}

TEST(ParseToFloat, ReadsEitherSeparatorElseZero) {
  // A comma or a point may separate the decimals, but only once, so "1,000.5" gives 0 and is not
  // read as a thousand. Exponents are accepted as long as the result fits a float: 1e3 does, 1e99
  // does not.
  const std::pair<const char*, float> cases[] = {
      {"1,5", 1.5f},     {"1.5", 1.5f}, {" 0.25 ", 0.25f}, {"-2,75", -2.75f}, {"+3", 3.0f},   {"10", 10.0f},
      {",5", 0.5f},      {"2.", 2.0f},  {"1e3", 1000.0f},  {"", 0.0f},        {"abc", 0.0f},  {"1.2.3", 0.0f},
      {"1,000.5", 0.0f}, {"inf", 0.0f}, {"nan", 0.0f},     {"1e99", 0.0f},    {"0x10", 0.0f}, {"1 5", 0.0f},
  };
  for (const auto& [text, value] : cases) EXPECT_FLOAT_EQ(ParseToFloat(text), value) << '"' << text << '"';
}

}  // namespace
