/*
 * Pins down what ParseCommandLine makes of an argument list: which options it fills, what they
 * hold when a flag is absent, and the wording of its errors. Each test passes arguments without a
 * program name and looks at `error` first, where an empty text means success, then at `options`.
 * Refused input is kept in tables of cases that are matched by a fragment of the message, so
 * rewording an error means changing them as well. HelpText is checked to mention the flags.
 */
#include <gtest/gtest.h>

#include "app/command_line.h"

#include "game/localization/language.h"

namespace swarmway {
namespace {

TEST(CommandLineTest, ReadsEveryFlagAndValueForm) {
  // Mixes both ways to give a value, "--frames 300" and "--seed=7". A cheat splits at its equals
  // sign into name and value, and one without it gets an empty value.
  ParseResult r =
      ParseCommandLine({"--headless", "--frames", "300", "--seed=7", "--data-dir", "/tmp/d", "--scene", "game",
                        "--cheat", "AddCoinsCheat=100", "--cheat", "GodMode", "--autoplay", "--levels", "3"});
  ASSERT_EQ(r.error, "");
  const Options& o = r.options;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.frames, 300);
  EXPECT_EQ(o.seed, 7u);
  EXPECT_TRUE(o.seedGiven);
  EXPECT_EQ(o.dataDir, "/tmp/d");
  EXPECT_EQ(o.scene, "game");
  // An ASSERT, because the indexing below needs both entries to exist.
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
  // The number alone cannot show whether a seed was asked for, so the separate flag has to be set
  // even for 0.
  EXPECT_TRUE(r.options.seedGiven) << "0 is a seed like any other";
  EXPECT_EQ(r.options.seed, 0u);
}

TEST(CommandLineTest, BadInputIsOneClearLine) {
  struct Case {
    std::vector<std::string> args;
    std::string fragment;
  };
  // "-5" after --frames is read as its value and not as another flag, so the complaint is about
  // the number. The line break inside a flag must come back escaped as \x0a.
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
  };
  for (const Case& c : cases) {
    ParseResult r = ParseCommandLine(c.args);
    EXPECT_NE(r.error.find(c.fragment), std::string::npos) << r.error;
    // The message has to stay on one line even when the argument holds a line break.
    EXPECT_EQ(r.error.find('\n'), std::string::npos);
  }
}

// --frames and --levels say their real cap, also for numbers past any integer.
TEST(CommandLineTest, CountsAreCappedAndTheErrorSaysTheCap) {
  struct Case {
    const char* flag;
    const char* value;
    int read;  // 0: refused
    const char* says;
  };
  // Each cap is tried at its exact value, which is taken, and one above, which is refused. The
  // twenty-digit number does not fit in 64 bits and must still be reported as over the cap, while
  // -2000000 gets the message about positive numbers.
  const Case cases[] = {
      {"--frames", "100000000", 100000000, ""},
      {"--frames", "100000001", 0, "--frames must be at most 100000000, got '100000001'"},
      {"--frames", "99999999999999999999", 0, "--frames must be at most 100000000"},
      {"--frames", "1e9", 0, "--frames needs a positive whole number, got '1e9'"},
      {"--levels", "1000000", 1000000, ""},
      {"--levels", "1000001", 0, "--levels must be at most 1000000, got '1000001'"},
      {"--levels", "0", 0, "--levels needs a positive whole number"},
      {"--levels", "-2000000", 0, "--levels needs a positive whole number"},
  };
  for (const Case& c : cases) {
    ParseResult r = ParseCommandLine({"--autoplay", c.flag, c.value});
    if (c.read) {
      EXPECT_EQ(r.error, "") << c.flag << " " << c.value;
      // Only the field belonging to the flag under test is compared.
      EXPECT_EQ(std::string(c.flag) == "--frames" ? r.options.frames : r.options.levels, c.read);
    } else {
      EXPECT_NE(r.error.find(c.says), std::string::npos) << c.value << ": " << r.error;
    }
  }
}

// --lang takes the names a saved language may hold (LanguageFromName reads
// both), so a language the command line takes is one the settings keep.
TEST(CommandLineTest, LangTakesExactlyTheNamesASavedLanguageMayHold) {
  struct Case {
    const char* name;
    bool taken;
  };
  // Names must match exactly: lower case, a leading space, a number or a longer name are all
  // refused.
  const Case cases[] = {{"PL", true},  {"EN", true},  {"DE", true},   {"FR", true}, {"en", false},
                        {"Fr", false}, {"XX", false}, {" EN", false}, {"2", false}, {"ENG", false}};
  for (const Case& c : cases) {
    ParseResult r = ParseCommandLine({"--lang", c.name});
    EXPECT_EQ(r.error.empty(), c.taken) << c.name << ": " << r.error;
    // Checks the same name against both readers, so a language added to just one of them fails
    // here once it is in the table.
    EXPECT_EQ(LanguageFromName(c.name).has_value(), c.taken) << c.name << " as a saved language";
    if (c.taken)
      EXPECT_EQ(r.options.lang, c.name);
    else
      EXPECT_NE(r.error.find("--lang must be PL, EN, DE or FR"), std::string::npos) << r.error;
  }
}

TEST(CommandLineTest, TheAutomaticPlayerTakesItsStrategyAndItsHands) {
  // A word right after --autoplay is its strategy; when no input is named, as in the second call,
  // it is "pointer".
  ParseResult keys = ParseCommandLine({"--autoplay", "random", "--autoplay-input", "keys", "--levels", "3"});
  ASSERT_EQ(keys.error, "");
  EXPECT_EQ(keys.options.autoplayStrategy, "random");
  EXPECT_EQ(keys.options.autoplayInput, "keys");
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
  // --fullscreen stands directly before --seed to show that a switch does not swallow the argument
  // behind it.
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
  // The list is kept by hand, so a new flag is checked only once it is added; --fullscreen and
  // --stats are looked up in the test above.
  for (const char* flag : {"--help", "--headless", "--frames", "--seed", "--data-dir", "--scene", "--demo",
                           "--screenshot", "--autoplay", "--levels", "--report", "--cheat"})
    EXPECT_NE(help.find(flag), std::string::npos) << flag;
}

}  // namespace
}  // namespace swarmway
