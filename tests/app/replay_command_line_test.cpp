// The record and replay flags: their values, and the options a replay
// cannot take because the recording holds them.
#include <gtest/gtest.h>

#include "app/command_line.h"
#include "app/startup.h"

namespace {

using swarmway::ParseCommandLine;
using swarmway::ParseResult;
using swarmway::ReadCommandLine;

// A value can follow its flag as the next argument or after an equals sign, and --check takes
// none. The flags are mixed with others to show that a value does not swallow the option behind
// it.
TEST(ReplayCommandLineTest, RecordReplayAndCheckAreRead) {
  ParseResult r = ParseCommandLine({"--headless", "--autoplay", "--record", "runs/a.swr", "--seed", "4"});
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.options.record, "runs/a.swr");
  EXPECT_TRUE(r.options.replay.empty());
  r = ParseCommandLine({"--replay=runs/a.swr", "--check", "--report", "r.json", "--headless", "--frames", "50"});
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.options.replay, "runs/a.swr");
  EXPECT_TRUE(r.options.check);
  EXPECT_EQ(r.options.frames, 50);
}

TEST(ReplayCommandLineTest, WhatTheRecordingHoldsCannotBeGivenWithAReplay) {
  struct Case {
    std::vector<std::string> args;
    std::string says;
  };
  // The message names the flag alone, even where its value was joined on, as in --data-dir=/tmp/x.
  // In "--replay --check" the second word is a flag and must not be taken for a file name, so the
  // complaint is about the missing value and not about --check.
  const std::vector<Case> cases = {
      {{"--replay", "a.swr", "--seed", "3"}, "--seed cannot be given with --replay"},
      {{"--replay", "a.swr", "--data-dir=/tmp/x"}, "--data-dir cannot be given with --replay"},
      {{"--replay", "a.swr", "--autoplay"}, "--autoplay cannot be given with --replay"},
      {{"--replay", "a.swr", "--cheat", "AddCoinsCheat=5"}, "--cheat cannot be given with --replay"},
      {{"--replay", "a.swr", "--record", "b.swr"}, "--record cannot be given with --replay"},
      {{"--replay", "a.swr", "--lang", "DE"}, "--lang cannot be given with --replay"},
      {{"--replay", "a.swr", "--scene", "preloader"}, "--scene cannot be given with --replay"},
      {{"--check"}, "--check only works with --replay"},
      {{"--record"}, "--record needs a value"},
      {{"--replay", "--check"}, "--replay needs a value"},
      {{"--record", "a.swr", "--demo"}, "not --demo"},
  };
  for (const Case& c : cases) {
    // Goes through ReadCommandLine, whose error covers both a flag without its value and flags
    // that do not go together.
    ParseResult r = ReadCommandLine(c.args);
    EXPECT_NE(r.error.find(c.says), std::string::npos) << c.args[0] << " ...: " << r.error;
  }
}

// Looks for each flag together with its FILE placeholder where it takes one, so the help also has
// to show which flags need a value.
TEST(ReplayCommandLineTest, HelpListsTheFlags) {
  const std::string help = swarmway::HelpText();
  for (const char* flag : {"--record FILE", "--replay FILE", "--check"})
    EXPECT_NE(help.find(flag), std::string::npos) << flag;
}

}  // namespace
