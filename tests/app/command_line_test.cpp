/*
 * Feeds argument lists to ParseCommandLine and checks the ParseResult it returns, where an empty
 * error string means success and anything else is the message for the user. Tests that read
 * options assert the empty error first, because the options are only meaningful after a successful
 * parse. HelpText is checked apart, by searching its text for flag names.
 */
#include <gtest/gtest.h>

#include "app/command_line.h"

namespace swarmway {
namespace {

TEST(CommandLineTest, ReadsEveryFlagAndValueForm) {
  // Both value forms are mixed here: "--frames 300" takes the next argument, "--seed=7" splits at
  // the equals sign. A repeated --cheat adds a pair each time, in command-line order.
  ParseResult r = ParseCommandLine({"--headless", "--frames", "300", "--seed=7", "--data-dir", "/tmp/d", "--scene",
                                    "game", "--cheat", "AddCoinsCheat=100", "--cheat", "GodMode", "--autoplay",
                                    "--levels", "3"});
  ASSERT_EQ(r.error, "");
  const Options& o = r.options;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.frames, 300);
  EXPECT_EQ(o.seed, 7u);
  EXPECT_TRUE(o.seedGiven);
  EXPECT_EQ(o.dataDir, "/tmp/d");
  EXPECT_EQ(o.scene, "game");
  ASSERT_EQ(o.cheats.size(), 2u);
  EXPECT_EQ(o.cheats[0], (std::pair<std::string, std::string>{"AddCoinsCheat", "100"}));
  EXPECT_EQ(o.cheats[1].second, "");
  EXPECT_TRUE(o.autoplay);
  EXPECT_EQ(o.autoplayStrategy, "") << "--levels is a flag, not the strategy";
  EXPECT_EQ(o.levels, 3);
}

TEST(CommandLineTest, WithoutSeedTheLaunchDrawsItsOwn) {
  ParseResult r = ParseCommandLine({"--headless"});
  ASSERT_EQ(r.error, "");
  EXPECT_FALSE(r.options.seedGiven);
  r = ParseCommandLine({"--seed", "0"});
  ASSERT_EQ(r.error, "");
  // The number alone cannot carry this, so callers must look at seedGiven and not compare the seed
  // with 0.
  EXPECT_TRUE(r.options.seedGiven) << "0 is a seed like any other";
  EXPECT_EQ(r.options.seed, 0u);
}

TEST(CommandLineTest, BadInputIsOneClearLine) {
  // The fragment is only a piece of the expected message, so wording around it can change without
  // touching the table.
  struct Case {
    std::vector<std::string> args;
    std::string fragment;
  };
  // The last two rows are about combinations: a bad input name is refused even with --autoplay,
  // and a valid one is refused without it.
  const Case cases[] = {
      {{"--bogus"}, "unknown flag '--bogus'"},
      {{"--frames"}, "--frames needs a value"},
      {{"--frames", "ten"}, "positive whole number, got 'ten'"},
      {{"--frames", "0"}, "positive whole number"},
      {{"--frames", "-5"}, "got '-5'"},
      {{"--seed", "1.5"}, "--seed needs a whole number"},
      {{"--scene", "menu"}, "preloader or game"},
      {{"--headless=yes"}, "takes no value"},
      {{"--cheat", "=3"}, "NAME or NAME=VALUE"},
      {{"--bad\nflag"}, "unknown flag '--bad\\x0aflag'"},
      {{"--autoplay", "--autoplay-input", "mouse"}, "--autoplay-input must be pointer or keys, got 'mouse'"},
      {{"--autoplay-input=keys"}, "--autoplay-input only works with --autoplay"},
  };
  for (const Case& c : cases) {
    ParseResult r = ParseCommandLine(c.args);
    EXPECT_NE(r.error.find(c.fragment), std::string::npos) << r.error;
    // This matters for the row with a raw newline in its flag: the parser echoes it as the text
    // \x0a, which keeps the message on one line.
    EXPECT_EQ(r.error.find('\n'), std::string::npos);
  }
}

TEST(CommandLineTest, TheAutomaticPlayerTakesItsStrategyAndItsHands) {
  ParseResult keys = ParseCommandLine({"--autoplay", "random", "--autoplay-input", "keys", "--levels", "3"});
  ASSERT_EQ(keys.error, "");
  EXPECT_EQ(keys.options.autoplayStrategy, "random");
  EXPECT_EQ(keys.options.autoplayInput, "keys");
  // A bare --autoplay is complete by itself, and the input then falls back to pointer.
  ParseResult plain = ParseCommandLine({"--autoplay"});
  ASSERT_EQ(plain.error, "");
  EXPECT_EQ(plain.options.autoplayInput, "pointer");
}

// The desktop flags take no value, are off unless given, and mix with the rest.
TEST(CommandLineTest, FullscreenAndStatsAreSwitches) {
  ParseResult plain = ParseCommandLine({"--seed", "3"});
  ASSERT_EQ(plain.error, "");
  EXPECT_FALSE(plain.options.fullscreen);
  EXPECT_FALSE(plain.options.stats);
  ParseResult r = ParseCommandLine({"--fullscreen", "--seed", "3", "--stats"});
  ASSERT_EQ(r.error, "");
  EXPECT_TRUE(r.options.fullscreen);
  EXPECT_TRUE(r.options.stats);
  EXPECT_EQ(r.options.seed, 3u);
  for (const char* bad : {"--fullscreen=1", "--stats=on"}) {
    ParseResult b = ParseCommandLine({bad});
    EXPECT_NE(b.error.find("takes no value"), std::string::npos) << b.error;
  }
  std::string help = HelpText();
  EXPECT_NE(help.find("--fullscreen"), std::string::npos);
  EXPECT_NE(help.find("--stats"), std::string::npos);
}

TEST(CommandLineTest, HelpListsEveryFlag) {
  std::string help = HelpText();
  // The list is kept by hand, so a new flag is covered only after it is added here.
  for (const char* flag : {"--help", "--headless", "--frames", "--seed", "--data-dir", "--scene", "--demo",
                           "--screenshot", "--autoplay", "--levels", "--report", "--cheat"})
    EXPECT_NE(help.find(flag), std::string::npos) << flag;
}

}  // namespace
}  // namespace swarmway
