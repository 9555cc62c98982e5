// The analytics and attribution files when the data folder will not take
// them: one error line per file, the game goes on, writing resumes once the
// folder is usable again.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/log.h"
#include "engine/platform/paths.h"
#include "engine/sdk/local_services.h"
#include "engine/sdk/local_simulation.h"
#include "engine/sdk/sdk.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using sw::sdk::Sdk;

class ReportFilesTest : public sw::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    sw::Paths::SetDataDir(data_.path());
    Sdk::Reset();
  }
  void TearDown() override {
    Sdk::Reset();
    sw::Paths::SetDataDir({});
    EngineTest::TearDown();
  }

  // Many reports, as a long session makes them.
  static void ReportALot() {
    // Fifty rounds make 100 analytics reports and 50 attribution reports, so a single error line
    // per file proves that repeats are held back.
    for (int i = 0; i < 50; ++i) {
      Sdk::Analytics().LogEvent("level_start", {{"level", int64_t{i}}, {"from", std::string("next_level")}});
      Sdk::Analytics().SetUserProperty("total_money", std::to_string(i));
      Sdk::Attribution().TrackEvent("abc123");
    }
  }

  static int ErrorLines(const sw::CaptureSink& sink, const std::string& fragment) {
    int n = 0;
    for (const sw::LogEntry& e : sink.entries)
      if (e.level == sw::LogLevel::Error && e.text.find(fragment) != std::string::npos) ++n;
    return n;
  }

  // Counts line ends, so a last line without its newline is not counted.
  static int LinesIn(const fs::path& file) {
    std::string text = sw::test::ReadText(file);
    int n = 0;
    for (char c : text) n += c == '\n';
    return n;
  }

  sw::test::TempFolder data_;
};

// Both functions receive the path of the services folder, which the test has removed just before
// block runs.
struct BlockedCase {
  const char* name;
  std::function<void(const fs::path& outside)> block;    // makes the folder unusable
  std::function<void(const fs::path& outside)> unblock;  // and usable again
};

TEST_F(ReportFilesTest, AnUnwritableFolderIsReportedOncePerFileAndWritingResumesWhenItIsBack) {
  // In the first case a file sits at the folder's path, so the folder cannot be created. In the
  // second the folder exists, but directories stand where the two files should be, so they cannot
  // be opened for writing.
  const BlockedCase cases[] = {
      {"the folder is a file",
       [](const fs::path& o) { sw::test::WriteText(o, "in the way"); },
       [](const fs::path& o) { fs::remove(o); }},
      {"the analytics file is a folder",
       [](const fs::path& o) {
         fs::create_directories(o / "analytics.jsonl" / "x");
         fs::create_directories(o / "attribution.jsonl" / "x");
       },
       [](const fs::path& o) {
         fs::remove_all(o / "analytics.jsonl");
         fs::remove_all(o / "attribution.jsonl");
       }},
  };
  for (const BlockedCase& c : cases) {
    SCOPED_TRACE(c.name);
    // New services for the second case, so that what the first has already reported cannot keep
    // this one quiet.
    Sdk::Reset();
    const fs::path outside = sw::sdk::OutsideServicesDir();
    fs::remove_all(outside);
    c.block(outside);
    sw::ScopedLogCapture log;
    ASSERT_NO_THROW(ReportALot());
    EXPECT_EQ(ErrorLines(log.sink(), "analytics.jsonl"), 1);
    EXPECT_EQ(ErrorLines(log.sink(), "attribution.jsonl"), 1);
    EXPECT_EQ(ErrorLines(log.sink(), ""), 2) << "no other error lines";

    c.unblock(outside);
    // No reset comes before this: the same services that failed must notice by themselves that the
    // folder is usable.
    Sdk::Analytics().LogEvent("level_passed", {{"level", int64_t{1}}, {"time_spent", 12.5}});
    Sdk::Attribution().TrackEvent("def456");
    // One line, not 101: the reports made while the folder was blocked are dropped and not written
    // later.
    EXPECT_EQ(LinesIn(outside / "analytics.jsonl"), 1) << "the next report is written";
    EXPECT_EQ(LinesIn(outside / "attribution.jsonl"), 1);
    // Still the two lines from before, so the recovery logs no further error.
    EXPECT_EQ(ErrorLines(log.sink(), ""), 2);
  }
}

TEST_F(ReportFilesTest, AReadOnlyFolderIsReportedOnce) {
  const fs::path outside = sw::sdk::OutsideServicesDir();
  fs::create_directories(outside);
  ASSERT_EQ(chmod(outside.c_str(), 0555), 0);
  // Root may write despite mode 0555, and then nothing would fail. The mode is put back before
  // skipping so that the temporary folder can be removed.
  if (access(outside.c_str(), W_OK) == 0) {
    chmod(outside.c_str(), 0755);
    GTEST_SKIP() << "this user writes into read-only folders (root)";
  }
  sw::ScopedLogCapture log;
  ASSERT_NO_THROW(ReportALot());
  // Write permission returns once the reports are made, so that the clean-up can delete the
  // folder.
  chmod(outside.c_str(), 0755);
  EXPECT_EQ(ErrorLines(log.sink(), "analytics.jsonl"), 1);
  EXPECT_EQ(ErrorLines(log.sink(), "attribution.jsonl"), 1);
  EXPECT_FALSE(fs::exists(outside / "analytics.jsonl"));
}

}  // namespace
