// The analytics and attribution files when the data folder will not take
// them: one error line per file, the game goes on, writing resumes once the
// folder is usable again; a line is written whole or not at all, a torn
// line never swallows the next, and a full file rotates.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <csignal>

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

// Every test gets its own temporary data folder and starts from reset services. Teardown runs the
// other way round: the services are reset while the data folder is still set, and data_, being a
// member, is destroyed only after TearDown, so the folder outlives both steps.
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
    // Fifty rounds make 100 analytics calls and 50 attribution calls, so a test that expects one
    // error line per file would notice a line logged per call.
    for (int i = 0; i < 50; ++i) {
      Sdk::Analytics().LogEvent("level_start", {{"level", int64_t{i}}, {"from", std::string("next_level")}});
      Sdk::Analytics().SetUserProperty("total_money", std::to_string(i));
      Sdk::Attribution().TrackEvent("abc123");
    }
  }

  // An empty fragment is found at position 0 of any text, so passing "" counts all error entries
  // whatever they say.
  static int ErrorLines(const sw::CaptureSink& sink, const std::string& fragment) {
    int n = 0;
    for (const sw::LogEntry& e : sink.entries)
      if (e.level == sw::LogLevel::Error && e.text.find(fragment) != std::string::npos) ++n;
    return n;
  }

  // Counts newline characters, so a last line that was never ended is not counted.
  static int LinesIn(const fs::path& file) {
    std::string text = sw::test::ReadText(file);
    int n = 0;
    for (char c : text) n += c == '\n';
    return n;
  }

  sw::test::TempFolder data_;
};

struct BlockedCase {
  const char* name;
  std::function<void(const fs::path& outside)> block;    // makes the folder unusable
  std::function<void(const fs::path& outside)> unblock;  // and usable again
};

TEST_F(ReportFilesTest, AnUnwritableFolderIsReportedOncePerFileAndWritingResumesWhenItIsBack) {
  // The first case puts a plain file where the folder should be. The second leaves the folder
  // usable but puts a directory at the path of each report file; the child "x" keeps those
  // directories from being empty, so clearing them takes remove_all.
  const BlockedCase cases[] = {
      {"the folder is a file", [](const fs::path& o) { sw::test::WriteText(o, "in the way"); },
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
    // Each case expects its own first error line per file, so it must not inherit the services
    // that already reported, and recovered, in the case before.
    Sdk::Reset();
    const fs::path outside = sw::sdk::OutsideServicesDir();
    // The previous case ends by writing real report files. Left in place, they would make
    // create_directories throw in the second case, since a plain file would stand where a
    // directory is needed.
    fs::remove_all(outside);
    c.block(outside);
    sw::ScopedLogCapture log;
    ASSERT_NO_THROW(ReportALot());
    EXPECT_EQ(ErrorLines(log.sink(), "analytics.jsonl"), 1);
    EXPECT_EQ(ErrorLines(log.sink(), "attribution.jsonl"), 1);
    // One line for each of the two files, so a total of 2 leaves no room for any other error.
    EXPECT_EQ(ErrorLines(log.sink(), ""), 2) << "no other error lines";

    c.unblock(outside);
    // There is no Reset after unblocking: the same services that failed must recover by
    // themselves.
    Sdk::Analytics().LogEvent("level_passed", {{"level", int64_t{1}}, {"time_spent", 12.5}});
    Sdk::Attribution().TrackEvent("def456");
    // Exactly one line also shows that reports made while the folder was blocked are dropped, not
    // kept and written later.
    EXPECT_EQ(LinesIn(outside / "analytics.jsonl"), 1) << "the next report is written";
    EXPECT_EQ(LinesIn(outside / "attribution.jsonl"), 1);
    EXPECT_EQ(ErrorLines(log.sink(), ""), 2);
  }
}

TEST_F(ReportFilesTest, AReadOnlyFolderIsReportedOnce) {
  const fs::path outside = sw::sdk::OutsideServicesDir();
  fs::create_directories(outside);
  // Mode 0555 lets the folder be listed and entered, but no file can be created in it.
  ASSERT_EQ(chmod(outside.c_str(), 0555), 0);
  // Root passes permission checks whatever the mode says, so the folder would not be blocked at
  // all. The mode is put back before skipping so that the temporary folder can be cleared away.
  if (access(outside.c_str(), W_OK) == 0) {
    chmod(outside.c_str(), 0755);
    GTEST_SKIP() << "this user writes into read-only folders (root)";
  }
  sw::ScopedLogCapture log;
  ASSERT_NO_THROW(ReportALot());
  chmod(outside.c_str(), 0755);
  EXPECT_EQ(ErrorLines(log.sink(), "analytics.jsonl"), 1);
  EXPECT_EQ(ErrorLines(log.sink(), "attribution.jsonl"), 1);
  EXPECT_FALSE(fs::exists(outside / "analytics.jsonl"));
}

// Every line of `file` parses as a JSON object (an empty file has none).
bool AllLinesWhole(const fs::path& file) {
  const std::string text = sw::test::ReadText(file);
  // Besides catching a torn last line, this guarantees that the find below always meets a newline,
  // so end is never npos. For "{}\n", end is 2, start becomes 3, the size of the text, and the
  // loop stops.
  if (!text.empty() && text.back() != '\n') return false;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find('\n', start);
    // With exceptions turned off, a bad line parses to a discarded value, which is not an object.
    // A blank line fails the same way.
    if (!nlohmann::json::parse(text.substr(start, end - start), nullptr, false).is_object()) return false;
    start = end + 1;
  }
  return true;
}

TEST_F(ReportFilesTest, ALineReachesTheFileWholeOrNotAtAllWhenTheDiskFills) {
  sw::sdk::JsonLinesFile file("lines.jsonl");
  for (int i = 0; i < 3; ++i) file.Append({{"time", i}, {"event", "level_start"}});
  const std::string before = sw::test::ReadText(file.Path());
  // A file size limit stands in for a full disk: the write stops part way.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit old{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  rlimit tight = old;
  // Ten more bytes fit, fewer than the next line needs, so the write starts and then breaks off
  // inside the line. Only the soft limit is lowered, which is why it can be raised again below.
  tight.rlim_cur = static_cast<rlim_t>(before.size() + 10);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tight), 0);
  sw::ScopedLogCapture log;
  file.Append({{"time", 9}, {"event", "a line longer than the ten bytes left"}});
  file.Append({{"time", 10}, {"event", "and another"}});
  // The limit covers every file this process writes, so it is lifted before the checks, whose own
  // output could otherwise be cut.
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &old), 0);
  std::signal(SIGXFSZ, SIG_DFL);
  EXPECT_EQ(sw::test::ReadText(file.Path()), before) << "nothing of the lines that did not fit";
  // Two appends failed, but the file is reported once.
  EXPECT_EQ(ErrorLines(log.sink(), "lines.jsonl"), 1);
  file.Append({{"time", 11}, {"event", "level_passed"}});  // space again
  EXPECT_TRUE(AllLinesWhole(file.Path()));
  // The three lines from before the limit plus the one written after it; the two that did not fit
  // left no trace.
  EXPECT_EQ(LinesIn(file.Path()), 4);
}

TEST_F(ReportFilesTest, ALineTornByACrashIsEndedBeforeTheNextOne) {
  sw::sdk::JsonLinesFile file("lines.jsonl");
  fs::create_directories(file.Path().parent_path());
  sw::test::WriteText(file.Path(), "{\"time\": 1, \"event\": \"a\"}\n{\"time\": 2, \"ev");
  // The file object was made before the torn text was put on disk, so the unfinished end has to be
  // noticed at the time of the append.
  file.Append({{"time", 3}, {"event", "level_start"}});
  EXPECT_EQ(sw::test::ReadText(file.Path()),
            "{\"time\": 1, \"event\": \"a\"}\n{\"time\": 2, \"ev\n{\"time\":3,\"event\":\"level_start\"}\n");
}

TEST_F(ReportFilesTest, AFullFileMovesAsideAndANewOneStarts) {
  sw::sdk::JsonLinesFile file("lines.jsonl");
  // Makes each line a little over 1000 bytes, well under the 2000 that the lower size bound below
  // allows for.
  const std::string padding(1000, 'x');
  int lines = 0;
  while (!fs::exists(file.RotatedPath())) {
    file.Append({{"time", lines}, {"event", "e"}, {"parameters", {{"pad", padding}}}});
    // Counts the line just appended and also ends the test if the file never rotates.
    ASSERT_LT(++lines, 10000);
  }
  file.Append({{"time", lines++}, {"event", "e"}});
  EXPECT_EQ(file.RotatedPath().filename(), "lines.1.jsonl");
  EXPECT_LE(fs::file_size(file.RotatedPath()), sw::sdk::JsonLinesFile::kMaxFileBytes);
  // A file moves aside when it has no room for another line, so it must end within about one line
  // of the limit.
  EXPECT_GT(fs::file_size(file.RotatedPath()), sw::sdk::JsonLinesFile::kMaxFileBytes - 2000);
  EXPECT_EQ(LinesIn(file.RotatedPath()) + LinesIn(file.Path()), lines) << "no line lost at the move";
  EXPECT_TRUE(AllLinesWhole(file.Path()));
  EXPECT_TRUE(AllLinesWhole(file.RotatedPath()));
}

}  // namespace
