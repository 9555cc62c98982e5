/*
 * Checks that colour tags turn into ANSI escapes or are stripped, and that captured log lines keep
 * their order.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"

namespace sw {
namespace {

TEST(LogTest, ColourTagsBecomeAnsiOrVanish) {
  const char* line = "<color=#00FF00>Zaladowano scene GAME</color> done";
  // The hex pairs 00, FF, 00 become decimal 0;255;0, and the closing tag becomes the reset escape.
  EXPECT_EQ(ColorTagsToAnsi(line), "\x1b[38;2;0;255;0mZaladowano scene GAME\x1b[0m done");
  EXPECT_EQ(StripColorTags(line), "Zaladowano scene GAME done");
  // Not a valid tag: kept as text.
  EXPECT_EQ(StripColorTags("<color=#XYZ>a</colour>"), "<color=#XYZ>a</colour>");
}

TEST(LogTest, CaptureSinkSeesEveryLineInOrder) {
  ScopedLogCapture log;
  Log::Info("one");
  Log::Error("two");
  ASSERT_EQ(log.sink().entries.size(), 2u);
  EXPECT_EQ(log.sink().entries[1].level, LogLevel::Error);
  EXPECT_EQ(log.sink().Find("two"), 1);
  // The search starts at index 1, past "one" at index 0, so it yields -1.
  EXPECT_EQ(log.sink().Find("one", 1), -1);
}

}  // namespace
}  // namespace sw
