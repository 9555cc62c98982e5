// The start-up rules every run shares: what the flags say about each other,
// and which seed the GUID stream gets in each run mode.
#include "app/startup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "app/replay.h"
#include "engine/input/input_recording.h"

namespace swarmway {
namespace {

TEST(StartupTest, FlagsAreCheckedAgainstEachOther) {
  struct Case {
    std::vector<std::string> args;
    std::string says;  // empty: the command line holds together
  };
  const Case cases[] = {
    {{"--autoplay-input=keys"}, "--autoplay-input only works with --autoplay"},
    {{"--autoplay", "--autoplay-input", "keys"}, ""},
    {{"--headless", "--levels", "2"}, "--levels only works with --autoplay"},
    {{"--autoplay", "--levels", "2"}, ""},
    {{"--autoplay", "sideways"}, "sideways"},
    {{"--autoplay", "weave"}, ""},
    {{"--check"}, "--check only works with --replay"},
    {{"--record", "a.swr", "--demo"}, "--record records the game, not --demo"},
    {{"--demo", "--headless", "--frames", "5"}, ""},
    // --help shows the list whatever else is given.
    {{"--help", "--levels", "2"}, ""},
#if SWARMWAY_CHEATS
    {{"--crowd", "1000", "--autoplay"}, ""},
    {{"--crowd", "0"}, "--crowd needs a positive whole number"},
    {{"--crowd", "1000", "--record", "a.swr"}, "--crowd cannot be given with --record or --replay"},
#endif
  };
  for (const Case& c : cases) {
    ParseResult r = ReadCommandLine(c.args);
    if (c.says.empty()) {
      EXPECT_EQ(r.error, "") << c.args[0];
    } else {
      EXPECT_NE(r.error.find(c.says), std::string::npos) << c.args[0] << " ...: " << r.error;
      EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;
    }
  }
}

// A recording whose run had the GUID seed 77 (its game seed 5).
std::unique_ptr<RunSession> Replay() {
  const std::string path = (std::filesystem::path(testing::TempDir()) / "startup_guid.swr").string();
  sw::InputRecordWriter writer;
  std::string why;
  EXPECT_TRUE(writer.Open(
      path, {{"version", GameVersion()}, {"seed", "5"}, {"guidSeed", "77"}, {"scene", "preloader"}, {"windowed", "1"}},
      &why))
      << why;
  EXPECT_TRUE(writer.WriteFrame(sw::RecordedFrame{}));
  writer.Close();
  std::unique_ptr<RunSession> session = RunSession::LoadReplay(path, true, &why);
  EXPECT_NE(session, nullptr) << why;
  return session;
}

TEST(StartupTest, TheGuidSeedOfEachRunMode) {
  Options seeded;
  seeded.seed = 5;
  seeded.seedGiven = true;
  std::unique_ptr<RunSession> replay = Replay();
  ASSERT_NE(replay, nullptr);
  // A replay's options carry the recording's game seed; its GUIDs are the recording's in every mode,
  // a window's recording replayed with no display included.
  const Options replayed = replay->ReplayOptions({});
  for (RunMode mode : {RunMode::Window, RunMode::NoDisplay, RunMode::Headless, RunMode::Browser})
    EXPECT_EQ(GuidSeed(mode, replayed, replay.get()), 77u) << static_cast<int>(mode);
  // Without a window the run is made to be replayed: --seed seeds both streams.
  EXPECT_EQ(GuidSeed(RunMode::Headless, seeded, nullptr), 5u);
  EXPECT_EQ(GuidSeed(RunMode::NoDisplay, seeded, nullptr), 5u);
  // A window draws its own (one chance in 2^64 of drawing 5).
  EXPECT_NE(GuidSeed(RunMode::Window, seeded, nullptr), 5u);
  EXPECT_NE(GuidSeed(RunMode::Browser, seeded, nullptr), 5u);
  EXPECT_EQ(GameSeed(seeded), 5u);
}

}  // namespace
}  // namespace swarmway
