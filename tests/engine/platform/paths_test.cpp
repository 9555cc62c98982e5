/*
 * Checks how the data and asset folders are chosen from an explicit setting, environment variables
 * and fallbacks. Paths keeps its setting in static state, so tests set it first, query it, and
 * clear it at the end. DataDir creates the folder on use and logs a failure, whereas
 * PrepareDataDir returns the failure to its caller.
 */
#include "engine/platform/paths.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "tests/support/temp_folder.h"

namespace sw::test {
namespace {

class PathsTest : public ::testing::Test {
 protected:
  // An empty path removes the override; without this, later tests would get a folder that the
  // fixture has already deleted.
  void TearDown() override { Paths::SetDataDir({}); }
  TempFolder temp;
};

TEST_F(PathsTest, DataDirPrecedence) {
  struct Case {
    const char* name;
    bool setter;
    bool env;
    const char* xdg;  // nullptr: unset; relative: ignored
    std::filesystem::path expected;
  };
  const std::string xdg = (temp / "xdg").string();
  const Case cases[] = {
      {"setter wins over everything", true, true, xdg.c_str(), temp / "flag"},
      {"environment over XDG", false, true, xdg.c_str(), temp / "env"},
      {"XDG data home", false, false, xdg.c_str(), temp / "xdg/swarmway"},
      {"relative XDG is ignored", false, false, "relative/xdg", temp / "home/.local/share/swarmway"},
      {"home fallback", false, false, nullptr, temp / "home/.local/share/swarmway"},
  };
  // All three variables are set or unset in every round, so the developer's own environment cannot
  // decide a result. Every lower-ranked source stays available in the first row, which shows that
  // the setter really wins.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedEnv home("HOME", (temp / "home").c_str());
    ScopedEnv env("SWARMWAY_DATA_DIR", c.env ? (temp / "env").c_str() : nullptr);
    ScopedEnv xdgEnv("XDG_DATA_HOME", c.xdg);
    // Setting the path again also makes the next DataDir call resolve afresh under this round's
    // environment.
    Paths::SetDataDir(c.setter ? temp / "flag" : std::filesystem::path());
    EXPECT_EQ(Paths::DataDir(), c.expected);
    EXPECT_TRUE(std::filesystem::is_directory(c.expected)) << "not created on first use";
  }
}

TEST_F(PathsTest, UncreatableDataDirIsLoggedOnce) {
  WriteText(temp / "blocker", "a file where the folder should be");
  Paths::SetDataDir(temp / "blocker/data");
  ScopedLogCapture log;
  Paths::DataDir();
  Paths::DataDir();
  // Two calls, one entry: DataDir may be called often, and a repeated error would flood the log.
  ASSERT_EQ(log.sink().entries.size(), 1u);
  EXPECT_NE(log.sink().entries[0].text.find("blocker/data"), std::string::npos);
}

// The game stops with its own one line when the folder cannot be made, so
// preparing it says why instead of logging; a later DataDir() is quiet too.
TEST_F(PathsTest, PrepareDataDirSaysWhyWithoutLogging) {
  WriteText(temp / "blocker", "a file where the folder should be");
  struct Case {
    const char* name;
    std::filesystem::path dir;
    bool made;
  };
  const Case cases[] = {
      {"new nested folder", temp / "a/b/c", true},
      {"existing folder", temp.path(), true},
      {"a file in the way", temp / "blocker", false},
      {"a file in the way of a parent", temp / "blocker/data", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Paths::SetDataDir(c.dir);
    ScopedLogCapture log;
    std::filesystem::path dir;
    std::string error;
    EXPECT_EQ(Paths::PrepareDataDir(dir, &error), c.made);
    // The chosen path is handed back even on failure, so the caller can name it in its own
    // message.
    EXPECT_EQ(dir, c.dir);
    EXPECT_EQ(std::filesystem::is_directory(c.dir), c.made);
    EXPECT_EQ(error.empty(), c.made) << error;
    EXPECT_EQ(Paths::DataDir(), c.dir);
    // entries[0] is evaluated only if the expectation fails, which is exactly when an entry
    // exists.
    EXPECT_TRUE(log.sink().entries.empty()) << log.sink().entries[0].text;
  }
}

TEST_F(PathsTest, AssetsDir) {
  {
    ScopedEnv env("SWARMWAY_ASSETS_DIR", temp.path().c_str());
    EXPECT_EQ(Paths::AssetsDir(), temp.path());
  }
  ScopedEnv env("SWARMWAY_ASSETS_DIR", nullptr);
  // The test binary sits in a build folder inside the source tree, or falls back to it.
  std::filesystem::path found = Paths::AssetsDir();
  // equivalent compares the folders on disk, so a different spelling of the same path passes.
  EXPECT_TRUE(std::filesystem::equivalent(found, std::filesystem::path(SWARMWAY_SOURCE_DIR) / "assets")) << found;
  EXPECT_FALSE(Paths::ExecutableDir().empty());
}

}  // namespace
}  // namespace sw::test
