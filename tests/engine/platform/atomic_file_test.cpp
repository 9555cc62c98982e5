#include "engine/platform/atomic_file.h"

#include <gtest/gtest.h>

#include "tests/support/temp_folder.h"

namespace sw::test {
namespace {

bool OnlyFileIn(const std::filesystem::path& folder, const std::string& name) {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().filename() != name) return false;
    ++count;
  }
  return count == 1;
}

class AtomicFile : public ::testing::Test {
 protected:
  void TearDown() override { SetWriteFaultForTests(WriteFault::None); }
  TempFolder temp;
};

TEST_F(AtomicFile, WritesIntoMissingFoldersAndReplacesWhole) {
  auto file = temp / "GameSave/Progress/PlayerManager.emberNest";
  std::string error;
  ASSERT_TRUE(WriteFileAtomic(file, std::string_view("first, longer content"), &error)) << error;
  ASSERT_TRUE(WriteFileAtomic(file, std::string_view("second"), &error)) << error;
  EXPECT_EQ(ReadText(file), "second");
  EXPECT_TRUE(OnlyFileIn(file.parent_path(), "PlayerManager.emberNest"));

  std::vector<uint8_t> bytes;
  ASSERT_TRUE(ReadFile(file, bytes, &error)) << error;
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "second");

  ASSERT_TRUE(WriteFileAtomic(file, std::string_view(""), &error)) << error;
  ASSERT_TRUE(ReadFile(file, bytes, &error));
  EXPECT_TRUE(bytes.empty());
}

TEST_F(AtomicFile, InterruptedWriteKeepsTheOldFile) {
  for (auto fault : {WriteFault::AfterPartialWrite, WriteFault::BeforeRename}) {
    auto file = temp / "save.bin";
    ASSERT_TRUE(WriteFileAtomic(file, std::string_view("good old save")));
    SetWriteFaultForTests(fault);
    std::string error;
    EXPECT_FALSE(WriteFileAtomic(file, std::string_view("new save that never lands"), &error));
    SetWriteFaultForTests(WriteFault::None);
    EXPECT_NE(error.find("save.bin"), std::string::npos) << error;
    EXPECT_EQ(ReadText(file), "good old save");
    EXPECT_TRUE(OnlyFileIn(temp.path(), "save.bin")) << "temp file left behind";
  }
}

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
  EXPECT_TRUE(std::filesystem::is_directory(temp / "taken"));
  EXPECT_FALSE(std::filesystem::exists(temp / "taken.tmp"));
  EXPECT_EQ(ReadText(temp / "plainfile"), "x");
}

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
  std::filesystem::create_directory_symlink(temp / "outside", progress / "link");

  std::string error;
  ASSERT_TRUE(RemoveFolderContents(progress, &error)) << error;
  EXPECT_TRUE(std::filesystem::is_directory(progress));
  EXPECT_TRUE(std::filesystem::is_empty(progress));
  EXPECT_EQ(ReadText(temp / "GameSave/UserSettings.sma"), "settings");
  EXPECT_EQ(ReadText(temp / "outside/keep.txt"), "keep") << "followed a link out of the folder";

  auto fresh = temp / "never/made";
  ASSERT_TRUE(RemoveFolderContents(fresh, &error)) << error;
  EXPECT_TRUE(std::filesystem::is_directory(fresh));
}

}  // namespace
}  // namespace sw::test
