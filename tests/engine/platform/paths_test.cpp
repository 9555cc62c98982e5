#include "engine/platform/paths.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "tests/support/temp_folder.h"

namespace sw::test {
namespace {

class PathsTest : public ::testing::Test {
 protected:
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
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedEnv home("HOME", (temp / "home").c_str());
    ScopedEnv env("SWARMWAY_DATA_DIR", c.env ? (temp / "env").c_str() : nullptr);
    ScopedEnv xdgEnv("XDG_DATA_HOME", c.xdg);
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
  ASSERT_EQ(log.sink().entries.size(), 1u);
  EXPECT_NE(log.sink().entries[0].text.find("blocker/data"), std::string::npos);
}

TEST_F(PathsTest, AssetsDir) {
  {
    ScopedEnv env("SWARMWAY_ASSETS_DIR", temp.path().c_str());
    EXPECT_EQ(Paths::AssetsDir(), temp.path());
  }
  ScopedEnv env("SWARMWAY_ASSETS_DIR", nullptr);
  // The test binary sits in a build folder inside the source tree, or falls back to it.
  std::filesystem::path found = Paths::AssetsDir();
  EXPECT_TRUE(std::filesystem::equivalent(found, std::filesystem::path(SWARMWAY_SOURCE_DIR) / "assets")) << found;
  EXPECT_FALSE(Paths::ExecutableDir().empty());
}

}  // namespace
}  // namespace sw::test
