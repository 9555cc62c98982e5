// The recording format and the replay's input source: what was written
// reads back bit for bit, a file cut anywhere reads up to its last whole
// record (or is refused while its header is incomplete), damage and other
// formats are refused, and a replayed frame is the frame the game saw.
#include "engine/input/input_recording.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>

#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/core/time.h"
#include "engine/input/actions.h"
#include "tests/support/engine_fixture.h"

namespace {

using sw::Checkpoint;
using sw::CheckpointKind;
using sw::Key;
using sw::ParseRecording;
using sw::ReadRecordingResult;
using sw::RecordedFrame;
using sw::Recording;

// Six frames built by changing one running value, so each differs from the one before only in the
// fields assigned in between. That suits an encoder that is given the previous frame, and fields
// left alone here test that old values carry over.
std::vector<RecordedFrame> SampleFrames() {
  std::vector<RecordedFrame> frames;
  RecordedFrame f;
  f.seconds = 1.0 / 60.0;
  f.screenWidth = 540;
  f.screenHeight = 960;
  frames.push_back(f);  // the first frame: everything it sets
  frames.push_back(f);  // nothing changed
  f.pointerHeld = f.pointerPressed = true;
  f.pointer = f.pressPoint = {270.5f, 240.25f};
  frames.push_back(f);
  // The press flag lasts for one frame while the pointer stays held, so the two must be stored
  // independently.
  f.pointerPressed = false;
  f.pointer = {300.0f, -0.0f};  // -0 is not 0 to a replay
  frames.push_back(f);
  f.keys[static_cast<int>(Key::Left)] = 1 | 2;
  f.actions[static_cast<int>(sw::Action::Submit)] = 1 | 2;
  // Six letters but ten bytes in UTF-8, so a length counted in letters would cut the text short.
  f.text = "zażółć";
  frames.push_back(f);
  f.keys[static_cast<int>(Key::Left)] = 4;
  f.actions[static_cast<int>(sw::Action::Submit)] = 4;
  f.text.clear();
  f.pointerHeld = false;
  f.pointerReleased = true;
  f.scroll = {0.0f, 1.0f};
  f.seconds = 0.0333333333333;
  f.screenWidth = 1080;
  f.screenHeight = 1920;
  f.paused = true;
  frames.push_back(f);
  return frames;
}

// The bytes of a recording of `frames`, a checkpoint after each; `ends`
// gets the file's length after each record.
std::vector<uint8_t> Encode(const std::vector<RecordedFrame>& frames, std::vector<size_t>* ends = nullptr,
                            size_t* headerSize = nullptr) {
  // The explicit length of 3 keeps the leading zero byte; built from the bare literal the string
  // would be empty. Header values may therefore hold arbitrary bytes, not just text.
  std::string bytes = sw::EncodeHeader({{"version", "test"}, {"data/GameSave/UserSettings.sma", std::string("\0\1\2", 3)}});
  if (headerSize) *headerSize = bytes.size();
  // The first frame is encoded against a default RecordedFrame and each later one against its
  // predecessor. Frames must therefore be encoded in playing order, as a record does not stand by
  // itself.
  RecordedFrame previous;
  for (size_t i = 0; i < frames.size(); ++i) {
    bytes += sw::EncodeFrame(frames[i], previous);
    if (ends) ends->push_back(bytes.size());
    previous = frames[i];
    // Checkpoints number frames from 1, so the one after frames[0] carries 1. The multiplied hash
    // makes each checkpoint distinct, so a swapped or repeated one would show.
    bytes += sw::EncodeCheckpoint({static_cast<int64_t>(i + 1), 0x0123456789abcdefull * (i + 1), CheckpointKind::Periodic});
    if (ends) ends->push_back(bytes.size());
  }
  return {bytes.begin(), bytes.end()};
}

TEST(InputRecordingTest, FramesAndCheckpointsReadBackExactlyAndUnchangedFramesTakeOneByte) {
  const std::vector<RecordedFrame> frames = SampleFrames();
  Recording r;
  std::string error;
  ASSERT_EQ(ParseRecording(Encode(frames), r, &error), ReadRecordingResult::Ok) << error;
  EXPECT_EQ(r.header.at("version"), "test");
  EXPECT_EQ(r.header.at("data/GameSave/UserSettings.sma"), std::string("\0\1\2", 3));
  ASSERT_EQ(r.frames.size(), frames.size());
  for (size_t i = 0; i < frames.size(); ++i) {
    EXPECT_TRUE(r.frames[i] == frames[i]) << "frame " << i;
    // Float comparison takes -0 and 0 as equal, so the sign bit needs its own check.
    EXPECT_EQ(std::signbit(r.frames[i].pointer.y), std::signbit(frames[i].pointer.y)) << "frame " << i;
  }
  ASSERT_EQ(r.checkpoints.size(), frames.size());
  EXPECT_EQ(r.checkpoints[2].frame, 3);
  EXPECT_EQ(r.checkpoints[2].hash, 0x0123456789abcdefull * 3);
  EXPECT_FALSE(r.truncated);
  EXPECT_EQ(sw::EncodeFrame(frames[1], frames[0]).size(), 1u);
}

TEST(InputRecordingTest, ACutFileReadsUpToItsLastWholeRecordOrIsRefusedInsideTheHeader) {
  const std::vector<RecordedFrame> frames = SampleFrames();
  std::vector<size_t> ends;
  size_t headerSize = 0;
  const std::vector<uint8_t> whole = Encode(frames, &ends, &headerSize);
  // Each length from an empty file to the uncut one is tried, so the cut lands inside the header,
  // on each record boundary and within each record longer than a byte.
  for (size_t cut = 0; cut <= whole.size(); ++cut) {
    SCOPED_TRACE("cut at " + std::to_string(cut));
    std::vector<uint8_t> bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
    Recording r;
    std::string error;
    const ReadRecordingResult result = ParseRecording(bytes, r, &error);
    if (cut < headerSize) {
      EXPECT_EQ(result, ReadRecordingResult::HeaderIncomplete);
      EXPECT_NE(error.find("header is incomplete"), std::string::npos) << error;
      continue;
    }
    ASSERT_EQ(result, ReadRecordingResult::Ok) << error;
    size_t records = 0;
    while (records < ends.size() && ends[records] <= cut) ++records;
    // Records alternate frame, checkpoint, frame, so five whole records hold (5 + 1) / 2 = 3
    // frames and 5 / 2 = 2 checkpoints.
    EXPECT_EQ(r.frames.size(), (records + 1) / 2);
    EXPECT_EQ(r.checkpoints.size(), records / 2);
    // A cut is unnoticeable only when it falls right behind the header or right behind a whole
    // record. With no whole record yet, index 0 merely keeps the lookup in range: ends[0] is then
    // beyond the cut, so the header size alone decides.
    EXPECT_EQ(r.truncated, cut != headerSize && cut != ends[records == 0 ? 0 : records - 1]);
    for (size_t i = 0; i < r.frames.size(); ++i) EXPECT_TRUE(r.frames[i] == frames[i]) << "frame " << i;
  }
}

TEST(InputRecordingTest, DamageAndOtherFilesAreRefusedWithAReason) {
  size_t headerSize = 0;
  const std::vector<uint8_t> good = Encode(SampleFrames(), nullptr, &headerSize);
  struct Case {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> change;
    ReadRecordingResult expected;
    const char* says;
  };
  // Each row spoils one place and expects both a result and a piece of the reason. The two-byte
  // file shows that short input is not automatically an incomplete header: its bytes must also
  // agree with the start of a recording, otherwise it is NotARecording.
  const std::vector<Case> cases = {
      {"a header byte", [](std::vector<uint8_t>& b) { b[20] ^= 0x10; }, ReadRecordingResult::Damaged, "checksum"},
      {"the checksum", [&](std::vector<uint8_t>& b) { b[headerSize - 1] ^= 1; }, ReadRecordingResult::Damaged, "checksum"},
      {"an unknown record", [&](std::vector<uint8_t>& b) { b[headerSize] = 0x7f; }, ReadRecordingResult::Damaged,
       "unknown record at byte"},
      {"another format", [](std::vector<uint8_t>& b) { b[8] = 9; }, ReadRecordingResult::OtherFormat, "format 9"},
      {"not a recording", [](std::vector<uint8_t>& b) { b[0] = 'X'; }, ReadRecordingResult::NotARecording, "not a swarmway recording"},
      {"a short other file", [](std::vector<uint8_t>& b) { b = {'{', '}'}; }, ReadRecordingResult::NotARecording, "not a"},
      {"a huge header length", [](std::vector<uint8_t>& b) { b[13] = 0xff; }, ReadRecordingResult::Damaged, "header of"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case starts from a fresh copy, so damage from one row cannot cause the result of the
    // next.
    std::vector<uint8_t> bytes = good;
    c.change(bytes);
    Recording r;
    std::string error;
    EXPECT_EQ(ParseRecording(bytes, r, &error), c.expected);
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
}

TEST(InputRecordingTest, AWrittenFileIsReadableAfterEveryRecord) {
  const std::string path = testing::TempDir() + "/recording_flush_test.swr";
  sw::InputRecordWriter writer;
  std::string error;
  ASSERT_TRUE(writer.Open(path, {{"version", "test"}}, &error)) << error;
  const std::vector<RecordedFrame> frames = SampleFrames();
  for (size_t i = 0; i < frames.size(); ++i) {
    ASSERT_TRUE(writer.WriteFrame(frames[i]));
    // Still open: what a crash would leave is on disk already.
    Recording r;
    // Reading through the path sees only what has left the writer, so a record still waiting in
    // its buffer would make the frame count fall short.
    ASSERT_EQ(sw::ReadRecording(path, r, &error), ReadRecordingResult::Ok) << error;
    EXPECT_EQ(r.frames.size(), i + 1);
    EXPECT_FALSE(r.truncated);
  }
  // Compared before Close, so the writer's own count has to agree with the disk while the file is
  // still open.
  EXPECT_EQ(writer.Size(), std::filesystem::file_size(path));
  writer.Close();
  std::filesystem::remove(path);
  // Open does not create missing folders; it fails and names the path in the error.
  EXPECT_FALSE(writer.Open(testing::TempDir() + "/no/such/folder/x.swr", {}, &error));
  EXPECT_NE(error.find("no/such/folder"), std::string::npos) << error;
}

class ReplayInputTest : public sw::test::EngineTest {};

TEST_F(ReplayInputTest, EachSampleIsTheRecordedFrameThenTheRecordingRunsOut) {
  std::vector<RecordedFrame> frames = SampleFrames();
  sw::ReplayInput replay(frames);
  sw::Input::SetSource(&replay);
  int submits = 0;
  // The comparison adds 1 for Submit and 0 for any other action, so only Submit presses are
  // counted.
  sw::ScopedConnection c = sw::Actions::OnPressed().Subscribe([&](sw::Action a) { submits += a == sw::Action::Submit; });
  for (size_t i = 0; i < frames.size(); ++i) {
    SCOPED_TRACE("frame " + std::to_string(i));
    // The frame's length is asked for before its input is sampled, and Sample then moves the
    // replay on. The argument is a fallback returned once the recording has run out, so -1.0
    // cannot be confused with a recorded length.
    EXPECT_EQ(replay.NextSeconds(-1.0), frames[i].seconds);
    sw::Input::Sample();
    // Capture reads the live input state, but the length and the pause flag are handed in, so the
    // comparison really tests the remaining fields.
    const RecordedFrame seen = RecordedFrame::Capture(frames[i].seconds, frames[i].paused);
    EXPECT_TRUE(seen == frames[i]);
    Step();
  }
  // Submit is active in the fifth frame and changes again in the sixth; together they must raise a
  // single press.
  EXPECT_EQ(submits, 1);
  // The width comes from the last recorded frame, so replaying also restores the screen size.
  EXPECT_EQ(sw::Screen::width(), 1080);
  EXPECT_TRUE(replay.done());
  EXPECT_EQ(replay.NextSeconds(-1.0), -1.0);
  sw::Input::Sample();  // past the end: nothing held
  EXPECT_FALSE(sw::Input::GetMouseButton(0));
  EXPECT_FALSE(sw::Actions::Held(sw::Action::Submit));
  // The source points at the local replay, so it is detached before that object goes away.
  sw::Input::SetSource(nullptr);
}

// The recorder rebuilds each frame's length from the clock the frame left;
// ticking with it must give the same float frame time and double real time.
TEST_F(ReplayInputTest, FrameLengthsRebuiltFromTheClockTickTheSameClock) {
  // The fixed seed repeats the same lengths on each run, so a failing frame number can be found
  // again.
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> length(0.0005, 0.25);
  std::vector<double> rebuilt;
  std::vector<std::pair<double, float>> clock;
  // A long-running clock: its sums round off most, so a plain difference
  // often misses the float frame time by one step.
  for (int i = 0; i < 20000; ++i) {
    const double before = sw::Time::realtimeSinceStartup();
    // The first step puts the clock at a million seconds, where neighbouring doubles are about
    // 1.2e-10 apart, so every later sum is rounded. After that each hundredth frame lasts 1/60
    // second and the others between 0.5 and 250 milliseconds.
    Step(1, i == 0 ? 1.0e6 : i % 100 == 0 ? 1.0 / 60.0 : length(random));
    // This works from the clock as the step left it, so it has to run before the next step moves
    // the clock on.
    rebuilt.push_back(sw::FrameSecondsFromClock(before));
    clock.emplace_back(sw::Time::realtimeSinceStartup(), sw::Time::unscaledDeltaTime());
  }
  // The second pass must start from the same clock as the first, or its sums would round
  // differently.
  sw::Engine::Get().Reset();
  for (size_t i = 0; i < rebuilt.size(); ++i) {
    Step(1, rebuilt[i]);
    // Equality is exact because a tiny error would stay in the running sum. The first mismatch
    // ends the test, as later frames build on it.
    ASSERT_EQ(sw::Time::realtimeSinceStartup(), clock[i].first) << "frame " << i;
    ASSERT_EQ(sw::Time::unscaledDeltaTime(), clock[i].second) << "frame " << i;
  }
}

}  // namespace
