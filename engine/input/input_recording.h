// Recordings of the input a run consumed, frame by frame, and the source
// that plays one back. The engine is deterministic for a seed and an input
// stream, so a recording replayed on the same build gives the same run.
//
// What a frame holds is what the game read in it: the InputFrame after the
// source's sampling (pointer, keys, text), the menu actions, the frame's
// length as the loop gave it, the screen size and the application's pause.
// How the input came about (mouse, touch, keys, a controller's stick
// steering the virtual finger, the automatic player) is not recorded: only
// its result, which is all the game ever sees.
//
// The file (little-endian; "varint" is LEB128, unsigned):
//
//   header   "SWREPLAY" (8 bytes), u16 format version (kFormatVersion),
//            u32 header length L, L bytes of entries, u32 CRC-32 of the
//            magic, version, length and entries.
//            An entry: varint key length, key, varint value length, value.
//            The keys are the caller's (the game's version, the seed, the
//            data folder's start state...).
//   blocks   until the end of the file: u32 length N (1..kLongestBlock),
//            u32 CRC-32 of those 4 bytes, N bytes of whole records, u32
//            CRC-32 of the records. A flipped byte anywhere is caught by a
//            sum of its block; a block whose end is missing is a cut file.
//   records  one byte saying what follows:
//     0x00   a frame with nothing changed since the frame before
//     0x01   a frame: varint mask of the fields that changed (Field), then
//            each changed field in the order of Field:
//              Seconds        f64 (bit-exact: the clock of the replay)
//              PointerFlags   u8: 1 held, 2 pressed, 4 released
//              Pointer        f32 x, f32 y
//              PressPoint     f32 x, f32 y
//              Scroll         f32 x, f32 y
//              Keys           varint n, then n times u8 key, u8 flags
//                             (1 held, 2 pressed, 4 released): the keys
//                             whose flags differ from the frame before
//              Text           varint length, UTF-8 bytes
//              Actions        u8 per action (flags as for a key)
//              ScreenSize     varint width, varint height
//              Paused         u8 0 or 1
//     0x02   a checkpoint: varint frame, u64 hash of the game's state,
//            u8 kind (CheckpointKind)
//   The first frame is compared with an all-zero frame (Seconds 0, screen
//   0x0), so it carries everything it sets.
//
// The writer flushes a block at every checkpoint (a second of play at
// most), so a crash leaves a file that reads up to its last whole block; a
// block cut short at the end is dropped, never misread. A recording that
// does not end with its final checkpoint is truncated (Recording::truncated).
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/core/input.h"
#include "engine/input/actions.h"

namespace sw {

/// One frame of input, as the game consumed it.
struct RecordedFrame {
  static constexpr int kKeys = static_cast<int>(Key::Count);
  static constexpr int kActions = static_cast<int>(Action::Count);

  double seconds = 0.0;  // the frame's length as the loop gave it (Engine::Tick)
  bool pointerHeld = false, pointerPressed = false, pointerReleased = false;
  Vector2 pointer, pressPoint, scroll;
  uint8_t keys[kKeys] = {};  // per key: 1 held, 2 pressed, 4 released
  std::string text;
  uint8_t actions[kActions] = {};  // per action: the same flags
  int screenWidth = 0, screenHeight = 0;
  bool paused = false;  // the application stood paused (window minimised, focus lost)

  /// The frame the engine holds now: Input::frame(), Actions, Screen;
  /// `seconds` and `paused` are the caller's.
  static RecordedFrame Capture(double seconds, bool paused);
  /// Writes the input part into what the game reads this frame.
  void ApplyTo(InputFrame& frame) const;
  bool operator==(const RecordedFrame&) const = default;
};

enum class CheckpointKind : uint8_t { Periodic = 0, LevelWon = 1, LevelLost = 2, Final = 3 };

struct Checkpoint {
  int64_t frame = 0;  // Time::frameCount() when it was taken
  uint64_t hash = 0;
  CheckpointKind kind = CheckpointKind::Periodic;
  bool operator==(const Checkpoint&) const = default;
};

/// A recording read back. The frames stay encoded (a frame of nothing new
/// is one byte), so a long recording takes about its file's size in memory.
struct Recording {
  std::map<std::string, std::string> header;
  std::string frameRecords;  // the frame records, checked, in order; ReplayInput decodes them
  size_t frameCount = 0;
  std::vector<Checkpoint> checkpoints;
  /// The file ended inside a block, or without the final checkpoint: a
  /// crash while it was written, or a file cut short since.
  bool truncated = false;

  /// Every frame decoded (for tests and tools: a long recording is large decoded).
  std::vector<RecordedFrame> Frames() const;
};

enum class ReadRecordingResult {
  Ok,
  Unreadable,        // missing, a folder, no permission
  NotARecording,     // the magic is wrong
  OtherFormat,       // a format version this build does not read
  HeaderIncomplete,  // the file ends inside the header
  Damaged,           // the header's checksum, or a record that cannot be
};

class InputRecordWriter {
 public:
  static constexpr uint16_t kFormatVersion = 2;
  /// A block is written at this size even before the next checkpoint.
  static constexpr size_t kBlockBytes = 16u << 10;

  InputRecordWriter() = default;
  ~InputRecordWriter();
  InputRecordWriter(const InputRecordWriter&) = delete;
  InputRecordWriter& operator=(const InputRecordWriter&) = delete;

  /// Creates (or replaces) `path` and writes the header. False, with `error`
  /// saying why, when the file cannot be made or written.
  bool Open(const std::string& path, const std::map<std::string, std::string>& header, std::string* error);
  bool IsOpen() const { return file_ != nullptr; }
  /// Appends a frame (only what changed). False once a write failed.
  bool WriteFrame(const RecordedFrame& frame);
  /// Appends a checkpoint and writes the block so far, flushed.
  bool WriteCheckpoint(const Checkpoint& checkpoint);
  /// Writes what is left as a last block and closes the file.
  void Close();
  /// Bytes written so far.
  uint64_t Size() const { return size_; }
  const std::string& error() const { return error_; }

 private:
  bool Put(const std::string& bytes);
  bool WriteBlock();

  std::FILE* file_ = nullptr;
  std::string block_;  // records not yet written
  RecordedFrame last_;
  uint64_t size_ = 0;
  std::string path_, error_;
};

/// The longest frame a recording may hold: a day (a window left minimised).
inline constexpr double kLongestFrameSeconds = 86400.0;
/// The largest block of records, and the largest recording file read.
inline constexpr uint32_t kLongestBlock = 1u << 20;
inline constexpr size_t kLargestRecordingBytes = size_t{512} << 20;

/// Encodes a frame against the one before it (the record's bytes, kind included).
std::string EncodeFrame(const RecordedFrame& frame, const RecordedFrame& previous);
enum class DecodeResult { Ok, Short, Damaged };
/// The reverse of EncodeFrame: the frame record at `bytes[at]` against the
/// frame before it, into `out`; `at` moves past it. Short when the bytes end
/// inside it; Damaged for anything EncodeFrame never writes (another kind of
/// record, an unknown field, a flag or key out of range, a frame length that
/// is negative, not finite or over kLongestFrameSeconds).
DecodeResult DecodeFrame(const uint8_t* bytes, size_t size, size_t& at, const RecordedFrame& previous,
                         RecordedFrame& out);
std::string EncodeCheckpoint(const Checkpoint& checkpoint);
/// The whole header block (magic to checksum).
std::string EncodeHeader(const std::map<std::string, std::string>& header);
/// One block around `records` (length, records, checksum).
std::string EncodeBlock(const std::string& records);

/// Parses a whole file's bytes. On anything but Ok `error` says what and
/// where (the block and byte offset), in words a player can read.
ReadRecordingResult ParseRecording(const std::vector<uint8_t>& bytes, Recording& out, std::string* error);
/// Reads a regular file of at most kLargestRecordingBytes (a pipe or a
/// device is Unreadable, never waited on) and parses it.
ReadRecordingResult ReadRecording(const std::string& path, Recording& out, std::string* error);

/// The source of a replay: frame N of the recording at the Nth sample. It
/// sets the screen size, the menu actions and the application's pause as
/// they were; past the last frame it leaves the pointer up and nothing held.
class ReplayInput final : public InputSource {
 public:
  /// The frames of a recording read back (Recording::frameRecords, checked).
  ReplayInput(std::string frameRecords, size_t frameCount);
  explicit ReplayInput(const std::vector<RecordedFrame>& frames);
  void BeginFrame(InputFrame& frame) override;
  /// Frames fed so far.
  size_t position() const { return next_; }
  size_t size() const { return count_; }
  bool done() const { return next_ >= count_; }
  /// The length of the frame about to be fed (the loop's clock), or `fallback` past the end.
  double NextSeconds(double fallback) const { return done() ? fallback : upcoming_.seconds; }

 private:
  void DecodeUpcoming();

  std::string records_;
  size_t count_ = 0;
  size_t at_ = 0;           // the byte after the upcoming frame's record
  RecordedFrame upcoming_;  // frame `next_`, decoded
  size_t next_ = 0;
  bool paused_ = false;
};

/// The length of the frame the engine just ran, exactly as it was given to
/// Engine::Tick, from the clock it left behind: `realtimeBefore` is
/// Time::realtimeSinceStartup() before the frame. A replay that ticks with
/// it reproduces both the float frame time and the double real time.
double FrameSecondsFromClock(double realtimeBefore);

}  // namespace sw
