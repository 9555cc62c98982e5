/*
 * Checks that a list of startup cheats is answered with an empty string when it is acceptable, and
 * otherwise with one line naming the cheat at fault. SWARMWAY_CHEATS picks at compile time which
 * of the two tests exists: one goes through names and values, the other expects a refusal of any
 * cheat but still accepts an empty list.
 */
#include "app/startup_cheats.h"

#include <gtest/gtest.h>

namespace swarmway {
namespace {

#if SWARMWAY_CHEATS

constexpr const char* kKnown =
    "(known: ShowWheelPopUpCheat, AddFreeSpinsCheat, WinLvlCheat, AddBallsCheat, TestVibrationsCheat, "
    "TestVibrationsNativeCheat, GodModeCheat, ToggleShowDebugConsole, ResetPlayerWallet, AddCoinsCheat, "
    "AddPointsCheat)";

TEST(StartupCheatsTest, ABadCheatIsOneLineWithItsControlCharactersEscaped) {
  struct Case {
    CheatList cheats;
    std::string expected;  // empty: accepted
  };
  // Spaces in a name are ignored, so "Add Coins Cheat" passes, but a newline makes it unknown. The
  // doubled backslashes expect the four visible characters \x0a, not a line break.
  const Case cases[] = {
      {{{"AddCoinsCheat", "100"}, {"AddBallsCheat", "4"}}, ""},
      {{{"Add Coins Cheat", "-5"}, {"GodModeCheat", "true"}, {"WinLvlCheat", ""}}, ""},
      {{{"NoSuchCheat", ""}}, std::string("swarmway: unknown cheat 'NoSuchCheat' ") + kKnown},
      {{{"Add\nCoins", "3"}}, std::string("swarmway: unknown cheat 'Add\\x0aCoins' ") + kKnown},
      {{{"AddCoinsCheat", "1\n2"}}, "swarmway: cheat AddCoinsCheat needs a whole number, got '1\\x0a2'"},
      {{{"AddBallsCheat", "\x1b[31mred"}}, "swarmway: cheat AddBallsCheat needs a whole number, got '\\x1b[31mred'"},
      {{{"AddCoinsCheat", ""}}, "swarmway: cheat AddCoinsCheat needs a whole number, got ''"},
      {{{"GodModeCheat", "yes"}}, "swarmway: cheat GodModeCheat needs true or false, got 'yes'"},
      {{{"WinLvlCheat", "3"}}, "swarmway: cheat WinLvlCheat takes no value, got '3'"},
  };
  for (const Case& c : cases) {
    std::string error = ValidateCheats(c.cheats);
    EXPECT_EQ(error, c.expected);
    EXPECT_EQ(error.find('\n'), std::string::npos);
  }
}

#else

TEST(StartupCheatsTest, ABuildWithoutTheConsoleRefusesEveryCheatInOneLine) {
  EXPECT_EQ(ValidateCheats({}), "");
  EXPECT_EQ(ValidateCheats({{"AddCoinsCheat", "5"}}),
            "swarmway: --cheat AddCoinsCheat: cheats are not built into this build (configured with "
            "-DSWARMWAY_CHEATS=OFF)");
}

#endif

}  // namespace
}  // namespace swarmway
