// What a recording's header must hold to be replayed: its seeds as plain
// whole numbers and a language the game has. Anything else is refused with
// one line instead of replaying a run the recording never made.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "app/replay.h"
#include "engine/input/input_recording.h"

namespace {

namespace fs = std::filesystem;

// A recording of one empty frame with the header of a headless run, changed by `changes`.
std::string WriteRecording(const std::string& name, const std::map<std::string, std::string>& changes) {
  // The version is that of the running game, so the recording matches the build that replays it
  // and a refusal comes from the field a case changes.
  std::map<std::string, std::string> header = {{"version", swarmway::GameVersion()},
                                               {"seed", "5"},
                                               {"guidSeed", "77"},
                                               {"scene", "preloader"},
                                               {"cheats", ""},
                                               {"lang", ""},
                                               {"ads", ""},
                                               {"windowed", "0"},
                                               {"checkpointFrames", "60"}};
  // Replaces a field or adds a new one. It cannot remove one: an empty value leaves the key in the
  // header.
  for (const auto& [key, value] : changes) header[key] = value;
  const std::string path = (fs::path(testing::TempDir()) / name).string();
  sw::InputRecordWriter writer;
  std::string why;
  // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and do not compile
  // in a function that returns a string.
  EXPECT_TRUE(writer.Open(path, header, &why)) << why;
  sw::RecordedFrame frame;
  frame.seconds = 1.0 / 60.0;
  EXPECT_TRUE(writer.WriteFrame(frame));
  // No checkpoint is written, so the single frame reaches the file only with this close.
  writer.Close();
  return path;
}

TEST(ReplayHeaderTest, SeedsAndLanguageAreCheckedBeforeTheReplay) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> header;
    const char* says;  // empty: replayed
  };
  // 18446744073709551615 is 2^64 - 1 and must be accepted, while one more must be refused. The
  // sign and space cases matter because strtoull would take them: it skips the space and the plus,
  // and turns -1 into 2^64 - 1, so another run would be replayed without a word.
  const Case cases[] = {
      {"as recorded", {}, ""},
      {"the largest seed", {{"seed", "18446744073709551615"}}, ""},
      {"a language", {{"lang", "DE"}}, ""},
      {"a negative seed", {{"seed", "-1"}}, "its seed '-1' is not a whole number"},
      {"a negative GUID seed", {{"guidSeed", "-1"}}, "its guidSeed '-1' is not a whole number"},
      {"a seed past 2^64", {{"seed", "18446744073709551616"}}, "its seed '18446744073709551616'"},
      {"a signed seed", {{"seed", "+5"}}, "its seed '+5'"},
      {"a seed with a space", {{"seed", " 5"}}, "its seed ' 5'"},
      {"no seed", {{"seed", ""}}, "no seed in its header"},
      {"an unknown language", {{"lang", "XX"}}, "its language 'XX' is none of PL, EN, DE, FR"},
      {"a language in small letters", {{"lang", "en"}}, "its language 'en'"},
  };
  int i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The counter gives each case a file of its own.
    const std::string path = WriteRecording("header_" + std::to_string(i++) + ".swr", c.header);
    std::string error;
    std::unique_ptr<swarmway::RunSession> session = swarmway::RunSession::LoadReplay(path, true, &error);
    if (*c.says == '\0') {
      ASSERT_NE(session, nullptr) << error;
      EXPECT_TRUE(session->replaying());
      continue;
    }
    EXPECT_EQ(session, nullptr);
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    EXPECT_NE(error.find("cannot replay"), std::string::npos) << error;
    // A refusal has to stay on one line, even though it quotes the value from the header.
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
}

TEST(ReplayHeaderTest, TheRecordedSeedsAndLanguageBecomeTheReplaysOptions) {
  std::string error;
  auto session = swarmway::RunSession::LoadReplay(
      WriteRecording("header_options.swr", {{"seed", "18446744073709551615"}, {"lang", "FR"}}), false, &error);
  ASSERT_NE(session, nullptr) << error;
  EXPECT_EQ(session->seed(), 18446744073709551615u);
  EXPECT_EQ(session->guidSeed(), 77u);
  // Starts from default options, so the seed, its given flag and the language can only come from
  // the recording.
  const swarmway::Options o = session->ReplayOptions({});
  EXPECT_TRUE(o.seedGiven);
  // The largest seed again, to show that it gets from the header text into the options without
  // loss.
  EXPECT_EQ(o.seed, 18446744073709551615u);
  EXPECT_EQ(o.lang, "FR");
}

}  // namespace
