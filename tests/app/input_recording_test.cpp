// The recording format and the replay's input source: what was written
// reads back bit for bit, a file cut anywhere reads up to its last whole
// block (or is refused while its header is incomplete), a flipped byte or
// another format is refused naming where, and a replayed frame is the frame
// the game saw.
#include "engine/input/input_recording.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>

#include <sys/stat.h>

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

// Six frames made by changing one object step by step, so whatever a step leaves alone carries
// over into the next frame. Other tests rely on the order: the second frame equals the first, and
// the last one changes the length, the screen size and the pause together.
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
  f.pointerPressed = false;
  f.pointer = {300.0f, -0.0f};  // -0 is not 0 to a replay
  frames.push_back(f);
  // Submit gets this value in one frame only and 4 in the next, which the replay test below must
  // see as exactly one press.
  f.keys[static_cast<int>(Key::Left)] = 1 | 2;
  f.actions[static_cast<int>(sw::Action::Submit)] = 1 | 2;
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

// The bytes of a recording of `frames`: one block per frame with a
// checkpoint after it, the last one the run's final checkpoint; `ends` gets
// the file's length after each block.
std::vector<uint8_t> Encode(const std::vector<RecordedFrame>& frames, std::vector<size_t>* ends = nullptr,
                            size_t* headerSize = nullptr) {
  // The length 3 is needed: built from the bare literal, the string would end at its leading zero
  // byte and be empty. It shows that header values may hold any bytes.
  std::string bytes =
      sw::EncodeHeader({{"version", "test"}, {"data/GameSave/UserSettings.sma", std::string("\0\1\2", 3)}});
  if (headerSize) *headerSize = bytes.size();
  // A frame is encoded as its difference from the one before, and the first one against a default
  // frame. A reader has to start from the same default to get the same frames back.
  RecordedFrame previous;
  for (size_t i = 0; i < frames.size(); ++i) {
    // Only the last block carries the final checkpoint, which is what makes a recording count as
    // whole rather than truncated.
    const CheckpointKind kind = i + 1 == frames.size() ? CheckpointKind::Final : CheckpointKind::Periodic;
    // Checkpoints count frames from 1, so the one after frames[2] has frame 3 and three times the
    // base hash.
    bytes +=
        sw::EncodeBlock(sw::EncodeFrame(frames[i], previous) +
                        sw::EncodeCheckpoint({static_cast<int64_t>(i + 1), 0x0123456789abcdefull * (i + 1), kind}));
    if (ends) ends->push_back(bytes.size());
    previous = frames[i];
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
  const std::vector<RecordedFrame> read = r.Frames();
  ASSERT_EQ(read.size(), frames.size());
  ASSERT_EQ(r.frameCount, frames.size());
  for (size_t i = 0; i < frames.size(); ++i) {
    EXPECT_TRUE(read[i] == frames[i]) << "frame " << i;
    // The sign is compared on its own because -0.0f == 0.0f is true for floats.
    EXPECT_EQ(std::signbit(read[i].pointer.y), std::signbit(frames[i].pointer.y)) << "frame " << i;
  }
  ASSERT_EQ(r.checkpoints.size(), frames.size());
  EXPECT_EQ(r.checkpoints[2].frame, 3);
  EXPECT_EQ(r.checkpoints[2].hash, 0x0123456789abcdefull * 3);
  EXPECT_FALSE(r.truncated);
  // The frames are equal, so the record holds no field at all.
  EXPECT_EQ(sw::EncodeFrame(frames[1], frames[0]).size(), 1u);
}

// Decodes each frame against the same previous frame it was encoded with. The position passed in
// must end just behind the record, since records follow each other in a block without a gap.
TEST(InputRecordingTest, DecodeFrameUndoesEncodeFrameAndStopsAtItsEnd) {
  const std::vector<RecordedFrame> frames = SampleFrames();
  RecordedFrame previous;
  for (size_t i = 0; i < frames.size(); ++i) {
    SCOPED_TRACE("frame " + std::to_string(i));
    // The extra byte is no part of the frame, so a decoder that reads too far is caught by the
    // position check below.
    const std::string record = sw::EncodeFrame(frames[i], previous) + "\x7f";  // something after it
    const auto* data = reinterpret_cast<const uint8_t*>(record.data());
    size_t at = 0;
    RecordedFrame back;
    ASSERT_EQ(sw::DecodeFrame(data, record.size(), at, previous, back), sw::DecodeResult::Ok);
    EXPECT_TRUE(back == frames[i]);
    EXPECT_EQ(at, record.size() - 1);
    size_t cutAt = 0;
    // Two bytes less removes the extra byte and the last byte of the record, which must give
    // Short. The unchanged frame is one byte long, so nothing would be left of it and it is passed
    // over.
    if (record.size() > 2)
      EXPECT_EQ(sw::DecodeFrame(data, record.size() - 2, cutAt, previous, back), sw::DecodeResult::Short);
    previous = frames[i];
  }
}

// Tries each length from an empty file to the whole one. Inside the header the result is
// HeaderIncomplete; from the header's end on it is Ok, at first with no blocks.
TEST(InputRecordingTest, ACutFileReadsUpToItsLastWholeBlockAndIsTruncated) {
  const std::vector<RecordedFrame> frames = SampleFrames();
  std::vector<size_t> ends;
  size_t headerSize = 0;
  const std::vector<uint8_t> whole = Encode(frames, &ends, &headerSize);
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
    // Counts the blocks that end at or before the cut. A cut one byte before ends[2] leaves two
    // blocks, and a cut exactly at ends[2] leaves three.
    size_t blocks = 0;
    while (blocks < ends.size() && ends[blocks] <= cut) ++blocks;
    EXPECT_EQ(r.frameCount, blocks);
    EXPECT_EQ(r.checkpoints.size(), blocks);
    // A cut exactly between two blocks leaves no partial data behind, so the missing final
    // checkpoint is the only sign that something is gone.
    EXPECT_EQ(r.truncated, cut != whole.size()) << "only the whole file has its final checkpoint";
    const std::vector<RecordedFrame> read = r.Frames();
    for (size_t i = 0; i < read.size(); ++i) EXPECT_TRUE(read[i] == frames[i]) << "frame " << i;
  }
}

TEST(InputRecordingTest, DamageAndOtherFilesAreRefusedWithAReason) {
  size_t headerSize = 0;
  const std::vector<uint8_t> good = Encode(SampleFrames(), nullptr, &headerSize);
  // A block that checks out but holds what no writer writes.
  auto blockOf = [&](const std::string& records) {
    // The records are captured by value because the returned function is kept in the case list and
    // runs after the argument is gone. EncodeBlock makes a block that is consistent in itself, so
    // the refusal has to come from what it holds.
    return [&headerSize, records](std::vector<uint8_t>& b) {
      const std::string block = sw::EncodeBlock(records);
      b.resize(headerSize);
      b.insert(b.end(), block.begin(), block.end());
    };
  };
  RecordedFrame endless;
  endless.seconds = 1e300;
  RecordedFrame tooLong;
  // Twice the limit: a finite, positive length is still refused when it is too long.
  tooLong.seconds = sw::kLongestFrameSeconds * 2;
  struct Case {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> change;
    ReadRecordingResult expected;
    const char* says;
  };
  // Several cases could be mistaken for a cut file: a length that runs past the end, in the header
  // or in a block, and a record that stops early inside a whole block. They must come back as
  // Damaged, not as incomplete or truncated, or the reader would quietly accept a shorter run.
  const std::vector<Case> cases = {
      {"a header byte", [](std::vector<uint8_t>& b) { b[20] ^= 0x10; }, ReadRecordingResult::Damaged, "checksum"},
      {"the checksum", [&](std::vector<uint8_t>& b) { b[headerSize - 1] ^= 1; }, ReadRecordingResult::Damaged,
       "checksum"},
      {"an unknown record", blockOf("\x7f"), ReadRecordingResult::Damaged, "block 1 at byte"},
      {"a frame of 1e300 s", blockOf(sw::EncodeFrame(endless, RecordedFrame{})), ReadRecordingResult::Damaged,
       "holds a frame"},
      {"a frame of two days", blockOf(sw::EncodeFrame(tooLong, RecordedFrame{})), ReadRecordingResult::Damaged,
       "holds a frame"},
      {"a block cut inside a record", blockOf(sw::EncodeFrame(SampleFrames()[0], RecordedFrame{}).substr(0, 3)),
       ReadRecordingResult::Damaged, "holds a frame"},
      {"a huge block length", [&](std::vector<uint8_t>& b) { b[headerSize + 3] = 0x40; }, ReadRecordingResult::Damaged,
       "block 1 at byte"},
      {"another format", [](std::vector<uint8_t>& b) { b[8] = 9; }, ReadRecordingResult::OtherFormat, "format 9"},
      {"not a recording", [](std::vector<uint8_t>& b) { b[0] = 'X'; }, ReadRecordingResult::NotARecording,
       "not a swarmway recording"},
      {"a short other file",
       [](std::vector<uint8_t>& b) {
         // Shorter than a header, yet not HeaderIncomplete: that result is for bytes that agree
         // with the start of a recording as far as they go.
         b = {'{', '}'};
       },
       ReadRecordingResult::NotARecording, "not a"},
      {"a huge header length", [](std::vector<uint8_t>& b) { b[13] = 0xff; }, ReadRecordingResult::Damaged,
       "header of"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case changes a fresh copy, so no damage carries over to the next one.
    std::vector<uint8_t> bytes = good;
    c.change(bytes);
    Recording r;
    std::string error;
    EXPECT_EQ(ParseRecording(bytes, r, &error), c.expected);
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
}

// Flips the lowest and the highest bit of each byte after the header in turn. A changed block
// length must be found too, and not be taken for a file that was cut.
TEST(InputRecordingTest, AFlippedByteAnywhereInTheRecordsIsRefusedNamingItsBlock) {
  std::vector<size_t> ends;
  size_t headerSize = 0;
  const std::vector<uint8_t> good = Encode(SampleFrames(), &ends, &headerSize);
  for (size_t at = headerSize; at < good.size(); ++at) {
    for (uint8_t bit : {uint8_t{0x01}, uint8_t{0x80}}) {
      std::vector<uint8_t> bytes = good;
      bytes[at] ^= bit;
      Recording r;
      std::string error;
      const ReadRecordingResult result = ParseRecording(bytes, r, &error);
      // Finds the block that holds the flipped byte. The loop ends because the last entry of ends
      // is the file size, which is past any position tried. The message counts from 1, so a flip
      // at ends[0], the first byte of the second block, must name block 2.
      size_t block = 0;
      while (ends[block] <= at) ++block;
      ASSERT_EQ(result, ReadRecordingResult::Damaged) << "byte " << at << " bit " << int(bit);
      EXPECT_NE(error.find("block " + std::to_string(block + 1) + " at byte"), std::string::npos) << error;
    }
  }
}

TEST(InputRecordingTest, AWrittenFileReadsBackUpToItsLastCheckpointAndIsWholeOnlyWithItsFinalOne) {
  const std::string path = testing::TempDir() + "/recording_flush_test.swr";
  sw::InputRecordWriter writer;
  std::string error;
  ASSERT_TRUE(writer.Open(path, {{"version", "test"}}, &error)) << error;
  const std::vector<RecordedFrame> frames = SampleFrames();
  for (size_t i = 0; i < frames.size(); ++i) {
    ASSERT_TRUE(writer.WriteFrame(frames[i]));
    const bool last = i + 1 == frames.size();
    // Writing a checkpoint has to push everything so far to disk, as the file is read back while
    // the writer still has it open. The index serves as the hash here, since no hash is checked.
    ASSERT_TRUE(writer.WriteCheckpoint(
        {static_cast<int64_t>(i + 1), i, last ? CheckpointKind::Final : CheckpointKind::Periodic}));
    // Still open: what a crash would leave is on disk already.
    Recording r;
    ASSERT_EQ(sw::ReadRecording(path, r, &error), ReadRecordingResult::Ok) << error;
    EXPECT_EQ(r.frameCount, i + 1);
    // Stays true through all the periodic checkpoints and turns false with the final one.
    EXPECT_EQ(r.truncated, !last);
  }
  // Compared before another frame is written, because that frame would wait in the writer until
  // the close and the two sizes could differ.
  EXPECT_EQ(writer.Size(), std::filesystem::file_size(path));
  ASSERT_TRUE(writer.WriteFrame(frames[0]));  // a frame after the last checkpoint goes out at the close
  writer.Close();
  Recording r;
  ASSERT_EQ(sw::ReadRecording(path, r, &error), ReadRecordingResult::Ok) << error;
  // The extra frame has no checkpoint after it but is still read back.
  EXPECT_EQ(r.frameCount, frames.size() + 1);
  std::filesystem::remove(path);
  EXPECT_FALSE(writer.Open(testing::TempDir() + "/no/such/folder/x.swr", {}, &error));
  EXPECT_NE(error.find("no/such/folder"), std::string::npos) << error;
}

TEST(InputRecordingTest, OnlyARegularFileIsReadAndItsFramesStayAboutItsSize) {
  const std::filesystem::path folder = testing::TempDir() + "/recording_read_test";
  // A folder left by an earlier run would make mkfifo fail, since it does not replace an existing
  // file.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  // Opening a pipe for reading normally waits until something writes to it, so a reader that does
  // not check the file type first could hang here.
  ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
  // Reading /dev/zero never reaches an end. Going through a link shows that the type of the target
  // counts, not that of the link.
  std::filesystem::create_symlink("/dev/zero", folder / "zero");
  for (const char* name : {"pipe", "zero"}) {
    SCOPED_TRACE(name);
    Recording r;
    std::string error;
    EXPECT_EQ(sw::ReadRecording((folder / name).string(), r, &error), ReadRecordingResult::Unreadable);
    EXPECT_EQ(error, "it is not a regular file");
  }
  // A million frames of nothing new: a megabyte of records, not a million decoded frames.
  std::string bytes = sw::EncodeHeader({{"version", "test"}});
  RecordedFrame first;
  first.seconds = 1.0 / 60.0;
  std::string records = sw::EncodeFrame(first, RecordedFrame{});
  for (int block = 0; block < 4; ++block) {
    // Fills each block to a quarter of kLongestBlock with zero bytes, each one the record of an
    // unchanged frame. The first block already holds the record of the first frame, so it gets
    // fewer of them.
    records.append((sw::kLongestBlock / 4) - records.size(), '\0');
    bytes += sw::EncodeBlock(records);
    records.clear();
  }
  Recording r;
  std::string error;
  ASSERT_EQ(ParseRecording({bytes.begin(), bytes.end()}, r, &error), ReadRecordingResult::Ok) << error;
  // The first record takes several bytes but is one frame; each remaining byte is a frame of its
  // own. With 100 bytes in all and a first record of 10, that would be 90 + 1 = 91 frames.
  const size_t frames = sw::kLongestBlock - sw::EncodeFrame(first, RecordedFrame{}).size() + 1;
  EXPECT_EQ(r.frameCount, frames);
  EXPECT_EQ(r.frameRecords.size(), size_t{sw::kLongestBlock}) << "the records as they are in the file";
  // The records are moved out, so r.frameRecords must not be used after this.
  sw::ReplayInput replay(std::move(r.frameRecords), r.frameCount);
  EXPECT_EQ(replay.size(), frames);
  // The argument is the value returned once the recording has run out, so -1.0 here would mean
  // that no frame was found.
  EXPECT_EQ(replay.NextSeconds(-1.0), 1.0 / 60.0);
  std::filesystem::remove_all(folder);
}

class ReplayInputTest : public sw::test::EngineTest {};

// Follows the order of a replayed frame: ask for its length, sample the input, then step the
// engine. What Capture sees after the sample must equal the recorded frame.
TEST_F(ReplayInputTest, EachSampleIsTheRecordedFrameThenTheRecordingRunsOut) {
  std::vector<RecordedFrame> frames = SampleFrames();
  sw::ReplayInput replay(frames);
  // Input is handed a pointer to a local object, so the source has to be set back to null before
  // the test ends.
  sw::Input::SetSource(&replay);
  int submits = 0;
  sw::ScopedConnection c =
      sw::Actions::OnPressed().Subscribe([&](sw::Action a) { submits += a == sw::Action::Submit; });
  for (size_t i = 0; i < frames.size(); ++i) {
    SCOPED_TRACE("frame " + std::to_string(i));
    EXPECT_EQ(replay.NextSeconds(-1.0), frames[i].seconds);
    sw::Input::Sample();
    // The length and the pause are passed in, so the comparison proves the input and the screen
    // size but not these two.
    const RecordedFrame seen = RecordedFrame::Capture(frames[i].seconds, frames[i].paused);
    EXPECT_TRUE(seen == frames[i]);
    Step();
  }
  EXPECT_EQ(submits, 1);
  EXPECT_EQ(sw::Screen::width(), 1080);
  EXPECT_TRUE(replay.done());
  EXPECT_EQ(replay.NextSeconds(-1.0), -1.0);
  sw::Input::Sample();  // past the end: nothing held
  EXPECT_FALSE(sw::Input::GetMouseButton(0));
  EXPECT_FALSE(sw::Actions::Held(sw::Action::Submit));
  sw::Input::SetSource(nullptr);
}

// The recorder rebuilds each frame's length from the clock the frame left;
// ticking with it must give the same float frame time and double real time.
TEST_F(ReplayInputTest, FrameLengthsRebuiltFromTheClockTickTheSameClock) {
  // A fixed start value gives the same lengths in each run, so a failure can be repeated.
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> length(0.0005, 0.25);
  std::vector<double> rebuilt;
  std::vector<std::pair<double, float>> clock;
  // A long-running clock: its sums round off most, so a plain difference
  // often misses the float frame time by one step.
  for (int i = 0; i < 20000; ++i) {
    // Has to be read before the step, because the length is rebuilt from this value and the clock
    // as the step leaves it.
    const double before = sw::Time::realtimeSinceStartup();
    // The first step alone takes the clock to a million seconds, where neighbouring doubles lie
    // about 1.2e-10 seconds apart. After it, each hundredth frame is exactly 1/60 second and the
    // others are random.
    Step(1, i == 0 ? 1.0e6 : i % 100 == 0 ? 1.0 / 60.0 : length(random));
    rebuilt.push_back(sw::FrameSecondsFromClock(before));
    clock.emplace_back(sw::Time::realtimeSinceStartup(), sw::Time::unscaledDeltaTime());
  }
  // Both passes must start from the same clock, or even the right lengths would add up to other
  // sums.
  sw::Engine::Get().Reset();
  for (size_t i = 0; i < rebuilt.size(); ++i) {
    Step(1, rebuilt[i]);
    // Compared exactly and not within a tolerance: a difference of one step in the last place
    // would already make a replay run on another clock.
    ASSERT_EQ(sw::Time::realtimeSinceStartup(), clock[i].first) << "frame " << i;
    ASSERT_EQ(sw::Time::unscaledDeltaTime(), clock[i].second) << "frame " << i;
  }
}

}  // namespace
