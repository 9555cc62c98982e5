#include "app/startup_cheats.h"

#include <gtest/gtest.h>

namespace swarmway {
namespace {

TEST(StartupCheatsTest, ABadCheatIsOneLineWithItsControlCharactersEscaped) {
  struct Case {
    CheatList cheats;
    std::string expected;  // empty: accepted
  };
  const Case cases[] = {
      {{{"AddCoinsCheat", "100"}, {"SetLevelCheat", "4"}}, ""},
      {{{"NoSuchCheat", ""}}, "swarmway: unknown cheat 'NoSuchCheat' (known: AddCoinsCheat, SetLevelCheat)"},
      {{{"Add\nCoins", "3"}}, "swarmway: unknown cheat 'Add\\x0aCoins' (known: AddCoinsCheat, SetLevelCheat)"},
      {{{"AddCoinsCheat", "1\n2"}}, "swarmway: cheat AddCoinsCheat needs a whole number, got '1\\x0a2'"},
      {{{"SetLevelCheat", "\x1b[31mred"}}, "swarmway: cheat SetLevelCheat needs a whole number, got '\\x1b[31mred'"},
      {{{"AddCoinsCheat", ""}}, "swarmway: cheat AddCoinsCheat needs a whole number, got ''"},
  };
  for (const Case& c : cases) {
    std::string error = ValidateCheats(c.cheats);
    EXPECT_EQ(error, c.expected);
    EXPECT_EQ(error.find('\n'), std::string::npos);
  }
}

}  // namespace
}  // namespace swarmway
