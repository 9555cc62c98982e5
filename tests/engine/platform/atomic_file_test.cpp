/*
 * Exercises whole-file writes, guarded reads, folder emptying and the sweep of stale temporaries
 * on a real temporary folder. Writes are expected to land completely or leave the old content,
 * with no temporary file remaining after an error. Reads are expected to classify each failure and
 * leave the caller's buffer alone. Faults are injected through switches that live outside the
 * fixture, so they are switched on around a single call and off again before the result is
 * examined.
 */
#include "engine/platform/atomic_file.h"

#include <sys/stat.h>  // Required for: mkfifo()

#include <gtest/gtest.h>

#include <cerrno>
#include <set>
#include <thread>

#include "tests/support/temp_folder.h"

namespace sw::test {
namespace {

// Also false for an empty folder, so it proves both that the named file exists and that nothing
// was left beside it. Subfolders count as entries.
bool OnlyFileIn(const std::filesystem::path& folder, const std::string& name) {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().filename() != name) return false;
    ++count;
  }
  return count == 1;
}

// Looks at the top level only, and matches ".tmp" anywhere in the name because the temporary's
// full name is not fixed.
bool NoTempFileIn(const std::filesystem::path& folder) {
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().filename().string().find(".tmp") != std::string::npos) return false;
  return true;
}

// TearDown clears both faults even when an ASSERT leaves a test early; otherwise the next test in
// the process would inherit a failing write or read.
class AtomicFile : public ::testing::Test {
 protected:
  void TearDown() override {
    SetWriteFaultForTests(WriteFault::None);
    SetReadFaultForTests(0);
  }
  TempFolder temp;
};

TEST_F(AtomicFile, WritesIntoMissingFoldersAndReplacesWhole) {
  auto file = temp / "GameSave/Progress/PlayerManager.emberNest";
  std::string error;
  ASSERT_TRUE(WriteFileAtomic(file, std::string_view("first, longer content"), &error)) << error;
  // The second text is shorter than the first, so overwriting in place without truncation would
  // leave a visible tail.
  ASSERT_TRUE(WriteFileAtomic(file, std::string_view("second"), &error)) << error;
  EXPECT_EQ(ReadText(file), "second");
  EXPECT_TRUE(OnlyFileIn(file.parent_path(), "PlayerManager.emberNest"));

  std::vector<uint8_t> bytes;
  ASSERT_TRUE(ReadFile(file, bytes, &error)) << error;
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "second");

  // Empty content is a valid file: the read succeeds and must also clear the six bytes still in
  // the buffer from the previous read.
  ASSERT_TRUE(WriteFileAtomic(file, std::string_view(""), &error)) << error;
  ASSERT_TRUE(ReadFile(file, bytes, &error));
  EXPECT_TRUE(bytes.empty());
}

TEST_F(AtomicFile, InterruptedWriteKeepsTheOldFile) {
  // The two faults cover both sides of the risky stretch: a temporary that is only partly written,
  // and a complete one that has not yet taken the target's name.
  for (auto fault : {WriteFault::AfterPartialWrite, WriteFault::BeforeRename}) {
    auto file = temp / "save.bin";
    // Each round starts from a known good file, written while no fault is set.
    ASSERT_TRUE(WriteFileAtomic(file, std::string_view("good old save")));
    SetWriteFaultForTests(fault);
    std::string error;
    EXPECT_FALSE(WriteFileAtomic(file, std::string_view("new save that never lands"), &error));
    SetWriteFaultForTests(WriteFault::None);
    // The message has to name the file the caller asked for, so that a player's log points at the
    // right save.
    EXPECT_NE(error.find("save.bin"), std::string::npos) << error;
    EXPECT_EQ(ReadText(file), "good old save");
    EXPECT_TRUE(OnlyFileIn(temp.path(), "save.bin")) << "temp file left behind";
  }
}

// Uses real file system obstacles in place of injected faults. A file cannot be renamed over a
// folder, and no folder can be created beneath a plain file, so the two cases fail at different
// stages.
TEST_F(AtomicFile, FailuresReportAndLeaveNoTempFile) {
  std::filesystem::create_directory(temp / "taken");
  WriteText(temp / "plainfile", "x");
  struct Case {
    const char* name;
    std::filesystem::path target;
  };
  const Case cases[] = {
      {"target is a folder", temp / "taken"},
      {"parent is a file", temp / "plainfile/inside.bin"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(WriteFileAtomic(c.target, std::string_view("data"), &error)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
  }
  // The obstacles themselves must survive: a failed write may not delete or alter what stood in
  // its way.
  EXPECT_TRUE(std::filesystem::is_directory(temp / "taken"));
  EXPECT_TRUE(NoTempFileIn(temp.path()));
  EXPECT_EQ(ReadText(temp / "plainfile"), "x");
}

TEST_F(AtomicFile, WritersOfOneFileNeverShareATempFile) {
  // Two writers at once, as two instances of the game on one data folder
  // would be: with a shared temp name one truncates the other's file.
  auto file = temp / "PlayerManager.emberNest";
  // Different letters and lengths make a mixture detectable: a 3000-byte write over a 4000-byte
  // one would leave a tail of 'a'.
  const std::string a(4000, 'a'), b(3000, 'b');
  // Each thread gets its own failure counter, which is read only after the joins, so plain ints
  // are enough.
  auto write = [&](const std::string& text, int& failed) {
    for (int i = 0; i < 200; ++i)
      if (!WriteFileAtomic(file, std::string_view(text))) ++failed;
  };
  int failedA = 0, failedB = 0;
  // std::thread copies its arguments, so the references have to be wrapped for the counters to
  // reach this scope.
  std::thread first(write, std::cref(a), std::ref(failedA));
  std::thread second(write, std::cref(b), std::ref(failedB));
  first.join();
  second.join();
  EXPECT_EQ(failedA + failedB, 0);
  std::string last = ReadText(file);
  // Either writer may finish last, so both complete texts are accepted.
  EXPECT_TRUE(last == a || last == b) << "a mix of two writes, " << last.size() << " bytes";
  EXPECT_TRUE(OnlyFileIn(temp.path(), "PlayerManager.emberNest"));
}

TEST_F(AtomicFile, ReadSaysWhyAFileIsNotRead) {
  WriteText(temp / "save", "saved bytes");
  WriteText(temp / "big", std::string(100, 'a'));
  std::filesystem::create_directory(temp / "folder");
  ASSERT_EQ(::mkfifo((temp / "pipe").c_str(), 0644), 0);
  struct Case {
    const char* name;
    std::filesystem::path path;
    // An errno value to inject, or 0 for a real read. The injected rows use a readable file, so
    // the error can only come from the fault.
    int readFault;
    ReadStatus status;
    const char* fragment;
  };
  const Case cases[] = {
      {"a good file", temp / "save", 0, ReadStatus::Ok, ""},
      {"nothing there", temp / "missing", 0, ReadStatus::Missing, "missing"},
      {"a folder", temp / "folder", 0, ReadStatus::NotRegular, "not a regular file"},
      // Opening a named pipe for reading waits for a writer: it must not be opened.
      {"a named pipe", temp / "pipe", 0, ReadStatus::NotRegular, "not a regular file"},
      {"over the cap", temp / "big", 0, ReadStatus::TooLarge, "larger than 99 bytes"},
      {"a parent that is a file", temp / "save/inside", 0, ReadStatus::Failed, "save/inside"},
      {"permission denied", temp / "save", EACCES, ReadStatus::Failed, "Permission denied"},
      {"an I/O error", temp / "save", EIO, ReadStatus::Failed, "Input/output error"},
      {"too many open files", temp / "save", EMFILE, ReadStatus::Failed, "Too many open files"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetReadFaultForTests(c.readFault);
    // Recognisable content shows whether a failed read cleared or partly filled the buffer.
    std::vector<uint8_t> bytes{1, 2, 3};
    std::string error;
    // The cap of 99 is one byte below the size of "big", while the 11 bytes of "saved bytes" pass.
    EXPECT_EQ(ReadFileStatus(c.path, bytes, &error, 99), c.status);
    SetReadFaultForTests(0);
    if (c.status == ReadStatus::Ok) {
      EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "saved bytes");
    } else {
      EXPECT_EQ(bytes, (std::vector<uint8_t>{1, 2, 3})) << "untouched on failure";
      EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
    }
  }
}

// The bool form must refuse the same things as the status form. The cap is inclusive: 100 bytes
// fail against 99 and pass against 100.
TEST_F(AtomicFile, ReadFileRefusesWhatItCannotRead) {
  WriteText(temp / "big", std::string(100, 'a'));
  std::vector<uint8_t> bytes{1, 2, 3};
  std::string error;
  EXPECT_FALSE(ReadFile(temp / "missing", bytes, &error));
  EXPECT_NE(error.find("missing"), std::string::npos);
  EXPECT_FALSE(ReadFile(temp.path(), bytes, &error));
  EXPECT_NE(error.find("not a regular file"), std::string::npos);
  EXPECT_FALSE(ReadFile(temp / "big", bytes, &error, 99));
  EXPECT_NE(error.find("larger than 99 bytes"), std::string::npos);
  EXPECT_EQ(bytes, (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_TRUE(ReadFile(temp / "big", bytes, &error, 100));
  EXPECT_EQ(bytes.size(), 100u);
}

TEST_F(AtomicFile, RemoveFolderContentsEmptiesButKeepsTheFolder) {
  auto progress = temp / "GameSave/Progress";
  WriteText(progress / "PlayerManager.emberNest", "save");
  WriteText(progress / "nested/deeper/file", "x");
  WriteText(temp / "GameSave/UserSettings.sma", "settings");
  WriteText(temp / "outside/keep.txt", "keep");
  // The link sits inside the folder being emptied but leads outside it. Removing the link itself
  // is right; descending through it would delete keep.txt.
  std::filesystem::create_directory_symlink(temp / "outside", progress / "link");

  std::string error;
  ASSERT_TRUE(RemoveFolderContents(progress, &error)) << error;
  EXPECT_TRUE(std::filesystem::is_directory(progress));
  EXPECT_TRUE(std::filesystem::is_empty(progress));
  EXPECT_EQ(ReadText(temp / "GameSave/UserSettings.sma"), "settings");
  EXPECT_EQ(ReadText(temp / "outside/keep.txt"), "keep") << "followed a link out of the folder";

  // A folder that does not exist yet is created along with its parents, so callers can rely on
  // having an empty folder after success.
  auto fresh = temp / "never/made";
  ASSERT_TRUE(RemoveFolderContents(fresh, &error)) << error;
  EXPECT_TRUE(std::filesystem::is_directory(fresh));
}

TEST_F(AtomicFile, StaleTemporariesGoAndEverythingElseStays) {
  const std::filesystem::path root = temp.path();
  std::filesystem::create_directories(root / "GameSave/Progress");
  // A stale name ends in two numbers joined by a dash and then ".tmp", as in "17-12.tmp". The two
  // examples lie at different depths, so the sweep has to be recursive.
  const std::vector<std::string> stale = {"GameSave/Progress/PlayerManager.emberNest.4242-0.tmp",
                                          "GameSave/UserSettings.sma.17-12.tmp"};
  // Near misses that must survive: a plain save, ".tmp" without the numbers, letters where the
  // numbers belong, and the numbers with another extension.
  const std::vector<std::string> kept = {"GameSave/Progress/PlayerManager.emberNest", "GameSave/notes.tmp",
                                         "GameSave/a.b-c.tmp", "GameSave/photo.12-3.png"};
  for (const auto& name : stale) ASSERT_TRUE(WriteFileAtomic(root / name, std::string_view("x")));
  for (const auto& name : kept) ASSERT_TRUE(WriteFileAtomic(root / name, std::string_view("y")));
  EXPECT_EQ(RemoveStaleTemporaries(root), 2);
  for (const auto& name : stale) EXPECT_FALSE(std::filesystem::exists(root / name)) << name;
  for (const auto& name : kept) EXPECT_TRUE(std::filesystem::exists(root / name)) << name;
  // A missing root counts as nothing to remove, so the sweep can run before the data folder
  // exists.
  EXPECT_EQ(RemoveStaleTemporaries(root / "missing"), 0);
}

}  // namespace
}  // namespace sw::test
