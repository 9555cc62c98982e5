/*
 * Tests the save writer in both modes: writing at once in the caller's frame, and writing on a
 * background thread. Each test hands over bytes with a callback, forces waiting writes through
 * with Flush or by turning the thread off, then compares the callbacks with the file. The writer
 * is one shared instance, so the fixture sets its mode before each test and restores it
 * afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/atomic_file.h"
#include "game/core/save_writer.h"
#include "tests/support/temp_folder.h"

namespace {

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

class SaveWriterTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override { SaveWriter::Get().SetBackground(GetParam()); }
  // The fault goes first: turning the thread off writes what still waits, and those writes should
  // not fail.
  void TearDown() override {
    sw::SetWriteFaultForTests(sw::WriteFault::None);
    SaveWriter::Get().SetBackground(false);
  }
  sw::test::TempFolder folder;
};

// The writes of one file land in order and each is told once, on this
// thread: at once in the frame, else only at Collect or Flush.
TEST_P(SaveWriterTest, WritesLandInOrderAndAreToldOnTheCallersThread) {
  // Nothing here creates "Progress", so the write itself has to.
  const std::filesystem::path file = folder.path() / "Progress" / "a.save";
  std::vector<std::string> told;
  const std::thread::id caller = std::this_thread::get_id();
  for (int i = 0; i < 5; ++i) {
    // The index is captured by value, since the callback may run after the loop has moved on.
    SaveWriter::Get().Write(file.string(), Bytes("v" + std::to_string(i)), [&, i](const std::string& error) {
      EXPECT_EQ(std::this_thread::get_id(), caller);
      told.push_back(error.empty() ? "v" + std::to_string(i) : error);
    });
  }
  if (GetParam()) EXPECT_TRUE(told.empty()) << "a background write is told at Collect or Flush only";
  SaveWriter::Get().Flush();
  EXPECT_EQ(told, (std::vector<std::string>{"v0", "v1", "v2", "v3", "v4"}));
  EXPECT_EQ(sw::test::ReadText(file), "v4");
  EXPECT_EQ(SaveWriter::Get().Pending(), 0u);
  SaveWriter::Get().Collect();
  EXPECT_EQ(told.size(), 5u) << "told once";
}

TEST_P(SaveWriterTest, AFailedWriteIsToldAndKeepsTheLastGoodFile) {
  const std::filesystem::path file = folder.path() / "b.save";
  sw::test::WriteText(file, "good");
  // Stops the write after the new bytes are prepared but before they replace the file.
  sw::SetWriteFaultForTests(sw::WriteFault::BeforeRename);
  // A start value no success or failure would give, so a callback that never ran is noticed.
  std::string error = "not told";
  SaveWriter::Get().Write(file.string(), Bytes("new"), [&](const std::string& e) { error = e; });
  SaveWriter::Get().Flush();
  EXPECT_NE(error, "not told");
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(sw::test::ReadText(file), "good");
}

// Turning the thread off writes what is still waiting and tells it.
TEST_P(SaveWriterTest, TurningTheThreadOffWritesWhatWaits) {
  const std::filesystem::path file = folder.path() / "c.save";
  int told = 0;
  for (int i = 0; i < 3; ++i)
    SaveWriter::Get().Write(file.string(), Bytes("w" + std::to_string(i)), [&](const std::string&) { ++told; });
  // In frame mode all three are already told and this changes nothing; in thread mode it must
  // finish them before it returns.
  SaveWriter::Get().SetBackground(false);
  EXPECT_EQ(told, 3);
  EXPECT_EQ(sw::test::ReadText(file), "w2");
  EXPECT_FALSE(SaveWriter::Get().Background());
}

INSTANTIATE_TEST_SUITE_P(InTheFrameAndOnTheThread, SaveWriterTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? std::string("OnTheThread") : std::string("InTheFrame");
                         });

}  // namespace
