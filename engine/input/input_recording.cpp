/*
 * Turns frames of input into bytes and back, and feeds them to the engine again.
 * RecordedFrame::Capture snapshots the engine, EncodeFrame keeps the difference from the frame
 * before, and InputRecordWriter gathers records into checksummed blocks. ParseRecording checks a
 * file and keeps its frame records encoded; ReplayInput decodes them one frame ahead of the one it
 * feeds. Since a record is a difference, frames decode only in order from the first, and writer
 * and reader both carry the previous frame across block ends. The length of a frame must be asked
 * with NextSeconds before BeginFrame, which moves on.
 */
#include "engine/input/input_recording.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "engine/core/engine.h"
#include "engine/core/file_read.h"
#include "engine/core/time.h"
#include "engine/input/actions_internal.h"

namespace sw {

namespace {

constexpr char kMagic[8] = {'S', 'W', 'R', 'E', 'P', 'L', 'A', 'Y'};
constexpr uint8_t kSameFrame = 0x00, kFrame = 0x01, kCheckpoint = 0x02;
// These combine in one byte, so a valid flag byte is 0..7: held and pressed together is 3.
// DecodeFrame rejects anything above 7.
constexpr uint8_t kHeld = 1, kPressed = 2, kReleased = 4;
// Far more than a recording's header ever holds (the data folder's saves
// are a few kilobytes): a larger length is damage, not a header.
constexpr uint32_t kLongestHeader = 64u << 20;

// One bit per field in a frame's mask. EncodeFrame and DecodeFrame both go through the fields in
// this order, with no tags between them, so the two must change together. A new bit must also
// widen kAllFields, or DecodeFrame calls frames that carry it damaged.
enum Field : uint32_t {
  kSeconds = 1u << 0,
  kPointerFlags = 1u << 1,
  kPointer = 1u << 2,
  kPressPoint = 1u << 3,
  kScroll = 1u << 4,
  kKeys = 1u << 5,
  kText = 1u << 6,
  kActions = 1u << 7,
  kScreenSize = 1u << 8,
  kPaused = 1u << 9,
  kAllFields = (1u << 10) - 1,
};

// Table-driven CRC-32, one byte per step; the table is built on the first call. Empty input gives
// 0, as the two inversions cancel.
uint32_t Crc32(const uint8_t* data, size_t size) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  uint32_t crc = 0xffffffffu;
  for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xff] ^ (crc >> 8);
  return crc ^ 0xffffffffu;
}

// Seven bits per byte, lowest first, the top bit saying that more follow: 300 becomes 0xAC 0x02,
// and 0 is still one byte.
void PutVarint(std::string& out, uint64_t v) {
  while (v >= 0x80) {
    out += static_cast<char>((v & 0x7f) | 0x80);
    v >>= 7;
  }
  out += static_cast<char>(v);
}

// Shifts instead of copying memory, so the bytes are the same whatever the machine's byte order: a
// uint16_t 0x1234 gives 34 12.
template <typename T>
void PutLE(std::string& out, T v) {
  for (size_t i = 0; i < sizeof(T); ++i) out += static_cast<char>((static_cast<uint64_t>(v) >> (8 * i)) & 0xff);
}

void PutF32(std::string& out, float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  PutLE(out, bits);
}

void PutF64(std::string& out, double d) {
  uint64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  PutLE(out, bits);
}

void PutVector(std::string& out, Vector2 v) {
  PutF32(out, v.x);
  PutF32(out, v.y);
}

// Compares bits, not values: -0.0 after 0.0 counts as a change and is recorded, while a NaN equals
// the same NaN. With == the first would be lost and a replay would no longer be bit-exact.
bool Same(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool Same(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool Same(Vector2 a, Vector2 b) { return Same(a.x, b.x) && Same(a.y, b.y); }

uint8_t PointerBits(const RecordedFrame& f) {
  return static_cast<uint8_t>((f.pointerHeld ? kHeld : 0) | (f.pointerPressed ? kPressed : 0) |
                              (f.pointerReleased ? kReleased : 0));
}

// Reads forward through a buffer; any read past its end marks it short.
class Cursor {
 public:
  // `at` may lie past `size`; the reads below then fail instead of touching memory.
  Cursor(const uint8_t* data, size_t size, size_t at) : data_(data), size_(size), at_(at) {}
  bool Short() const { return short_; }
  size_t At() const { return at_; }
  bool AtEnd() const { return at_ >= size_; }

  uint8_t U8() {
    if (at_ >= size_) return Fail<uint8_t>();
    return data_[at_++];
  }
  template <typename T>
  T LE() {
    // The subtraction is clamped because an `at_` past the end would wrap to a huge remainder. A
    // failed read returns zero and leaves `at_` in place, but short_ stays set, so callers can do
    // a run of reads and ask Short() once at the end.
    if (size_ - std::min(at_, size_) < sizeof(T)) return Fail<T>();
    uint64_t v = 0;
    for (size_t i = 0; i < sizeof(T); ++i) v |= static_cast<uint64_t>(data_[at_ + i]) << (8 * i);
    at_ += sizeof(T);
    return static_cast<T>(v);
  }
  float F32() {
    uint32_t bits = LE<uint32_t>();
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
  }
  double F64() {
    uint64_t bits = LE<uint64_t>();
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
  }
  Vector2 Vec() {
    float x = F32();
    return {x, F32()};
  }
  // False for a varint longer than 64 bits (damage, not a short file).
  bool Varint(uint64_t& out) {
    // Takes up to ten bytes (shifts 0 to 63): 0xAC 0x02 gives 0x2C + (2 << 7) = 300. Running out
    // of bytes returns true with a partial value, so a true result still needs a Short() check
    // before `out` is used.
    out = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      uint8_t b = U8();
      if (short_) return true;
      out |= static_cast<uint64_t>(b & 0x7f) << shift;
      if (!(b & 0x80)) return true;
    }
    return false;
  }
  bool Bytes(uint64_t n, std::string& out) {
    // Compares with what is left rather than adding n to `at_`: a huge n from a damaged file would
    // wrap the sum and pass.
    if (size_ - std::min(at_, size_) < n) {
      short_ = true;
      return false;
    }
    out.assign(reinterpret_cast<const char*>(data_ + at_), n);
    at_ += n;
    return true;
  }

 private:
  template <typename T>
  T Fail() {
    short_ = true;
    return T{};
  }
  const uint8_t* data_;
  size_t size_;
  size_t at_;
  bool short_ = false;
};

std::string At(size_t offset) { return " at byte " + std::to_string(offset); }

}  // namespace

// ---- frames ------------------------------------------------------------------------

RecordedFrame RecordedFrame::Capture(double seconds, bool paused) {
  // Has to run after the input source and the actions were updated for the frame, since it reads
  // their present state.
  RecordedFrame f;
  const InputFrame& in = Input::frame();
  f.seconds = seconds;
  f.pointerHeld = in.pointerHeld;
  f.pointerPressed = in.pointerPressed;
  f.pointerReleased = in.pointerReleased;
  f.pointer = in.pointerPosition;
  f.pressPoint = in.pointerPressPosition;
  f.scroll = in.scrollDelta;
  for (int k = 0; k < kKeys; ++k)
    f.keys[k] = static_cast<uint8_t>((in.keyHeld[k] ? kHeld : 0) | (in.keyPressed[k] ? kPressed : 0) |
                                     (in.keyReleased[k] ? kReleased : 0));
  f.text = in.text;
  for (int a = 0; a < kActions; ++a) {
    const Action action = static_cast<Action>(a);
    f.actions[a] =
        static_cast<uint8_t>((Actions::Held(action) ? kHeld : 0) | (Actions::Pressed(action) ? kPressed : 0) |
                             (Actions::Released(action) ? kReleased : 0));
  }
  f.screenWidth = Screen::width();
  f.screenHeight = Screen::height();
  f.paused = paused;
  return f;
}

// Leaves out the actions, the screen size and the pause, which are not part of InputFrame;
// ReplayInput::BeginFrame puts those back itself.
void RecordedFrame::ApplyTo(InputFrame& frame) const {
  frame.pointerHeld = pointerHeld;
  frame.pointerPressed = pointerPressed;
  frame.pointerReleased = pointerReleased;
  frame.pointerPosition = pointer;
  frame.pointerPressPosition = pressPoint;
  frame.scrollDelta = scroll;
  for (int k = 0; k < kKeys; ++k) {
    frame.keyHeld[k] = keys[k] & kHeld;
    frame.keyPressed[k] = keys[k] & kPressed;
    frame.keyReleased[k] = keys[k] & kReleased;
  }
  frame.text = text;
}

// The first pass finds which fields differ from `p`, the second writes them in bit order. A frame
// where only the pointer moved takes 10 bytes: the kind, the mask 0x04 and two floats. From
// kActions up the mask needs a second byte.
std::string EncodeFrame(const RecordedFrame& f, const RecordedFrame& p) {
  uint32_t mask = 0;
  if (!Same(f.seconds, p.seconds)) mask |= kSeconds;
  if (PointerBits(f) != PointerBits(p)) mask |= kPointerFlags;
  if (!Same(f.pointer, p.pointer)) mask |= kPointer;
  if (!Same(f.pressPoint, p.pressPoint)) mask |= kPressPoint;
  if (!Same(f.scroll, p.scroll)) mask |= kScroll;
  if (std::memcmp(f.keys, p.keys, sizeof f.keys) != 0) mask |= kKeys;
  if (f.text != p.text) mask |= kText;
  if (std::memcmp(f.actions, p.actions, sizeof f.actions) != 0) mask |= kActions;
  if (f.screenWidth != p.screenWidth || f.screenHeight != p.screenHeight) mask |= kScreenSize;
  if (f.paused != p.paused) mask |= kPaused;
  std::string out;
  // A frame is never written with an empty mask; DecodeFrame treats one as damage.
  if (mask == 0) {
    out += static_cast<char>(kSameFrame);
    return out;
  }
  out += static_cast<char>(kFrame);
  PutVarint(out, mask);
  if (mask & kSeconds) PutF64(out, f.seconds);
  if (mask & kPointerFlags) out += static_cast<char>(PointerBits(f));
  if (mask & kPointer) PutVector(out, f.pointer);
  if (mask & kPressPoint) PutVector(out, f.pressPoint);
  if (mask & kScroll) PutVector(out, f.scroll);
  if (mask & kKeys) {
    // The count goes first, as the decoder has no other way to know where the pairs end.
    int changed = 0;
    for (int k = 0; k < RecordedFrame::kKeys; ++k) changed += f.keys[k] != p.keys[k];
    PutVarint(out, static_cast<uint64_t>(changed));
    for (int k = 0; k < RecordedFrame::kKeys; ++k)
      if (f.keys[k] != p.keys[k]) {
        // The key's index is written as one byte, so kKeys must stay at 256 or less.
        out += static_cast<char>(k);
        out += static_cast<char>(f.keys[k]);
      }
  }
  if (mask & kText) {
    PutVarint(out, f.text.size());
    out += f.text;
  }
  // Unlike the keys, the actions are written whole as soon as one differs, so no count or index is
  // needed.
  if (mask & kActions)
    for (uint8_t a : f.actions) out += static_cast<char>(a);
  if (mask & kScreenSize) {
    // A negative size would turn into a ten-byte varint that DecodeFrame refuses, so it is stored
    // as 0.
    PutVarint(out, static_cast<uint64_t>(std::max(0, f.screenWidth)));
    PutVarint(out, static_cast<uint64_t>(std::max(0, f.screenHeight)));
  }
  if (mask & kPaused) out += static_cast<char>(f.paused ? 1 : 0);
  return out;
}

// Holds no difference from anything before it, so it can stand between two frames without
// disturbing how the second one decodes. A negative frame number is stored as 0.
std::string EncodeCheckpoint(const Checkpoint& c) {
  std::string out;
  out += static_cast<char>(kCheckpoint);
  PutVarint(out, static_cast<uint64_t>(std::max<int64_t>(0, c.frame)));
  PutLE(out, c.hash);
  out += static_cast<char>(c.kind);
  return out;
}

// The map is walked in key order, so equal headers give equal bytes. The entries are built apart
// because their total length goes before them.
std::string EncodeHeader(const std::map<std::string, std::string>& header) {
  std::string entries;
  for (const auto& [key, value] : header) {
    PutVarint(entries, key.size());
    entries += key;
    PutVarint(entries, value.size());
    entries += value;
  }
  std::string out(kMagic, sizeof kMagic);
  PutLE(out, InputRecordWriter::kFormatVersion);
  PutLE(out, static_cast<uint32_t>(entries.size()));
  out += entries;
  // Sums everything appended so far, so it must come last. A header with no entries is 8 + 2 + 4 +
  // 4 = 18 bytes.
  PutLE(out, Crc32(reinterpret_cast<const uint8_t*>(out.data()), out.size()));
  return out;
}

// ---- writing -----------------------------------------------------------------------

std::string EncodeBlock(const std::string& records) {
  std::string out;
  PutLE(out, static_cast<uint32_t>(records.size()));
  // The length has a sum of its own: a damaged length is told from a block cut short.
  PutLE(out, Crc32(reinterpret_cast<const uint8_t*>(out.data()), 4));
  out += records;
  PutLE(out, Crc32(reinterpret_cast<const uint8_t*>(records.data()), records.size()));
  return out;
}

// Writes the frames still buffered, so an object that goes out of scope without Close() keeps
// them.
InputRecordWriter::~InputRecordWriter() { Close(); }

bool InputRecordWriter::Open(const std::string& path, const std::map<std::string, std::string>& header,
                             std::string* error) {
  // Comes before path_ changes, as it may still write the last block of the file open until now.
  Close();
  path_ = path;
  error_.clear();
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) {
    error_ = path + ": " + std::strerror(errno);
    if (error) *error = error_;
    return false;
  }
  // The first frame is compared with a default one, which is also where ParseRecording and
  // ReplayInput start. Keeping the last frame of an earlier file here would make the new file
  // decode wrongly.
  last_ = RecordedFrame{};
  block_.clear();
  size_ = 0;
  if (!Put(EncodeHeader(header))) {
    if (error) *error = error_;
    // Put has already closed the file by now, so this finds nothing left to do.
    Close();
    return false;
  }
  return true;
}

bool InputRecordWriter::Put(const std::string& bytes) {
  if (!file_) return false;
  // Flushes each time, so a block handed over does not sit in the C library's buffer if the
  // program crashes.
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size() || std::fflush(file_) != 0) {
    // The reason is read before fclose, which may change errno. With file_ null afterwards, later
    // writes return false and the first error stays in error_.
    error_ = path_ + ": " + std::strerror(errno);
    std::fclose(file_);
    file_ = nullptr;
    return false;
  }
  size_ += bytes.size();
  return true;
}

bool InputRecordWriter::WriteBlock() {
  // An empty block is skipped, not written: ParseRecording takes a length of 0 for damage.
  if (block_.empty()) return file_ != nullptr;
  const bool ok = Put(EncodeBlock(block_));
  // Cleared even when the write failed, since the file is closed then and the records have nowhere
  // to go.
  block_.clear();
  return ok;
}

bool InputRecordWriter::WriteFrame(const RecordedFrame& frame) {
  if (!file_) return false;
  // Only whole records are appended and the size is tested afterwards, so a block never splits a
  // frame but may pass kBlockBytes by part of one record. True may mean that the frame is only
  // buffered so far.
  block_ += EncodeFrame(frame, last_);
  // Not reset at a block's end: the first frame of the next block is a difference from this one.
  last_ = frame;
  return block_.size() < kBlockBytes || WriteBlock();
}

bool InputRecordWriter::WriteCheckpoint(const Checkpoint& checkpoint) {
  if (!file_) return false;
  block_ += EncodeCheckpoint(checkpoint);
  // Writes at once, whatever the block's size, so the frames leading up to a checkpoint reach the
  // file together with it.
  return WriteBlock();
}

void InputRecordWriter::Close() {
  // file_ is tested again below because a failed WriteBlock closes the file and sets it to null.
  // Calling Close twice does nothing the second time.
  if (file_) WriteBlock();
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

// ---- reading -----------------------------------------------------------------------

DecodeResult DecodeFrame(const uint8_t* bytes, size_t size, size_t& at, const RecordedFrame& previous,
                         RecordedFrame& out) {
  // `at` and `out` change only on Ok. The fields are built in a copy of `previous`, so both
  // references may name the same object, as in Recording::Frames.
  Cursor c(bytes, size, at);
  const uint8_t kind = c.U8();
  if (c.Short()) return DecodeResult::Short;
  if (kind == kSameFrame) {
    out = previous;
    at = c.At();
    return DecodeResult::Ok;
  }
  if (kind != kFrame) return DecodeResult::Damaged;
  uint64_t mask = 0;
  if (!c.Varint(mask)) return DecodeResult::Damaged;
  if (c.Short()) return DecodeResult::Short;
  // Refuses unknown bits, whose length could not be known, and an empty mask, which is written as
  // kSameFrame instead.
  if ((mask & ~uint64_t{kAllFields}) || mask == 0) return DecodeResult::Damaged;
  RecordedFrame f = previous;
  bool damaged = false;
  if (mask & kSeconds) f.seconds = c.F64();
  if (mask & kPointerFlags) {
    const uint8_t bits = c.U8();
    damaged |= bits > 7;
    f.pointerHeld = bits & kHeld;
    f.pointerPressed = bits & kPressed;
    f.pointerReleased = bits & kReleased;
  }
  if (mask & kPointer) f.pointer = c.Vec();
  if (mask & kPressPoint) f.pressPoint = c.Vec();
  if (mask & kScroll) f.scroll = c.Vec();
  if (mask & kKeys) {
    uint64_t n = 0;
    damaged |= !c.Varint(n) || n > RecordedFrame::kKeys;
    // Stops at the first bad or missing byte. The index is checked before it is used, so a damaged
    // key cannot write outside the array.
    for (uint64_t i = 0; i < n && !damaged && !c.Short(); ++i) {
      const uint8_t key = c.U8(), bits = c.U8();
      damaged |= key >= RecordedFrame::kKeys || bits > 7;
      if (!damaged) f.keys[key] = bits;
    }
  }
  if (mask & kText) {
    uint64_t n = 0;
    // The length is limited before any text is copied, to 1 MiB.
    damaged |= !c.Varint(n) || n > (uint64_t{1} << 20);
    if (!damaged) c.Bytes(n, f.text);
  }
  if (mask & kActions)
    for (uint8_t& a : f.actions) {
      a = c.U8();
      damaged |= a > 7;
    }
  if (mask & kScreenSize) {
    uint64_t w = 0, h = 0;
    damaged |= !c.Varint(w) || !c.Varint(h) || w > 1u << 16 || h > 1u << 16;
    f.screenWidth = static_cast<int>(w);
    f.screenHeight = static_cast<int>(h);
  }
  if (mask & kPaused) {
    const uint8_t p = c.U8();
    damaged |= p > 1;
    f.paused = p == 1;
  }
  // Asked before `damaged`, because reads past the end return made-up zeros: a record that runs
  // out is reported as Short whatever its values looked like.
  if (c.Short()) return DecodeResult::Short;
  // A frame of 1e300 s would never let the clock move on again.
  if (damaged || !std::isfinite(f.seconds) || f.seconds < 0.0 || f.seconds > kLongestFrameSeconds)
    return DecodeResult::Damaged;
  out = std::move(f);
  at = c.At();
  return DecodeResult::Ok;
}

std::vector<RecordedFrame> Recording::Frames() const {
  std::vector<RecordedFrame> out;
  out.reserve(frameCount);
  const auto* data = reinterpret_cast<const uint8_t*>(frameRecords.data());
  size_t at = 0;
  RecordedFrame last;
  // `last` is both the frame before and the result. A record that does not decode ends the list
  // early, without an error.
  while (out.size() < frameCount && DecodeFrame(data, frameRecords.size(), at, last, last) == DecodeResult::Ok)
    out.push_back(last);
  return out;
}

namespace {

// The records of one block into `out`: false with `why` on anything a writer
// never puts in a block (a block holds whole records).
bool ParseBlock(const uint8_t* data, size_t size, Recording& out, RecordedFrame& last, std::string& why) {
  size_t at = 0;
  while (at < size) {
    const size_t start = at;
    if (data[at] == kCheckpoint) {
      Cursor c(data, size, at + 1);
      uint64_t frame = 0;
      const bool varintOk = c.Varint(frame);
      Checkpoint cp;
      cp.frame = static_cast<int64_t>(frame);
      cp.hash = c.LE<uint64_t>();
      const uint8_t k = c.U8();
      // Checked once after all three reads, relying on Short() staying set. The kind is tested
      // before the cast to the enum, and `cp` is dropped if anything is off.
      if (!varintOk || c.Short() || k > static_cast<uint8_t>(CheckpointKind::Final) || frame > (uint64_t{1} << 40)) {
        why = "a checkpoint at offset " + std::to_string(start);
        return false;
      }
      cp.kind = static_cast<CheckpointKind>(k);
      out.checkpoints.push_back(cp);
      at = c.At();
      continue;
    }
    RecordedFrame f;
    // Short is an error here too: the block's checksum already matched, so a record that runs past
    // its end was not cut off but is wrong.
    if (DecodeFrame(data, size, at, last, f) != DecodeResult::Ok) {
      why = (data[start] == kSameFrame || data[start] == kFrame ? "a frame" : "an unknown record") +
            std::string(" at offset ") + std::to_string(start);
      return false;
    }
    // Copies the bytes as they stand. With the checkpoints left out, the frames still follow each
    // other as they were encoded, so ReplayInput can decode them as one run.
    out.frameRecords.append(reinterpret_cast<const char*>(data + start), at - start);
    ++out.frameCount;
    last = std::move(f);
  }
  return true;
}

}  // namespace

ReadRecordingResult ParseRecording(const std::vector<uint8_t>& bytes, Recording& out, std::string* error) {
  auto fail = [&](ReadRecordingResult r, const std::string& why) {
    if (error) *error = why;
    return r;
  };
  // A failure further on leaves in `out` what was read before it, so only a result of Ok makes it
  // usable.
  out = Recording{};
  const size_t fixed = sizeof kMagic + 2 + 4;
  if (bytes.size() < sizeof kMagic) {
    // A file too short for the magic is judged by the bytes it has: "SWRE" is an incomplete
    // header, "ABC" is no recording. An empty file counts as incomplete.
    if (!bytes.empty() && std::memcmp(bytes.data(), kMagic, bytes.size()) != 0)
      return fail(ReadRecordingResult::NotARecording, "it is not a swarmway recording");
    return fail(ReadRecordingResult::HeaderIncomplete,
                "its header is incomplete (the file has " + std::to_string(bytes.size()) + " bytes)");
  }
  if (std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
    return fail(ReadRecordingResult::NotARecording, "it is not a swarmway recording");
  Cursor head(bytes.data(), bytes.size(), sizeof kMagic);
  const uint16_t version = head.LE<uint16_t>();
  const uint32_t length = head.LE<uint32_t>();
  if (head.Short())
    return fail(ReadRecordingResult::HeaderIncomplete,
                "its header is incomplete (the file has " + std::to_string(bytes.size()) + " bytes)");
  // Judged before the length and the checksum, so a file in another format is named as such and
  // not called damaged.
  if (version != InputRecordWriter::kFormatVersion)
    return fail(ReadRecordingResult::OtherFormat, "it is in recording format " + std::to_string(version) +
                                                      ", this build reads format " +
                                                      std::to_string(InputRecordWriter::kFormatVersion));
  // Tested before the file's size, or a damaged length would be reported as a file cut short.
  if (length > kLongestHeader)
    return fail(ReadRecordingResult::Damaged, "it is damaged: a header of " + std::to_string(length) + " bytes");
  if (bytes.size() < fixed + length + 4)
    return fail(ReadRecordingResult::HeaderIncomplete, "its header is incomplete (the file has " +
                                                           std::to_string(bytes.size()) + " of its " +
                                                           std::to_string(fixed + length + 4) + " bytes)");
  Cursor crcAt(bytes.data(), bytes.size(), fixed + length);
  if (crcAt.LE<uint32_t>() != Crc32(bytes.data(), fixed + length))
    return fail(ReadRecordingResult::Damaged, "it is damaged: its header does not match its checksum");
  // Ends at the checksum, so a wrong entry length cannot read into it or the blocks.
  Cursor entries(bytes.data(), fixed + length, fixed);
  while (!entries.AtEnd()) {
    uint64_t n = 0;
    std::string key, value;
    // The closing Short() is needed because Varint returns true when it runs out of bytes.
    if (!entries.Varint(n) || !entries.Bytes(n, key) || !entries.Varint(n) || !entries.Bytes(n, value) ||
        entries.Short())
      return fail(ReadRecordingResult::Damaged, "it is damaged: a header entry" + At(entries.At()));
    // A key that appears twice keeps its later value.
    out.header[key] = std::move(value);
  }

  size_t at = fixed + length + 4;
  RecordedFrame last;
  for (int block = 1; at < bytes.size(); ++block) {
    const std::string where = "block " + std::to_string(block) + At(at);
    Cursor c(bytes.data(), bytes.size(), at);
    const uint32_t size = c.LE<uint32_t>();
    const uint32_t sizeCrc = c.LE<uint32_t>();
    // Fewer than 8 bytes are left, too few for a length and its sum. The result is still Ok, with
    // the blocks before it kept.
    if (c.Short()) {
      out.truncated = true;
      break;
    }
    // Must come before the size is used: a flipped bit could make the length larger than the file,
    // which would pass for a cut block.
    if (sizeCrc != Crc32(bytes.data() + at, 4))
      return fail(ReadRecordingResult::Damaged, "it is damaged: " + where + " has a damaged length");
    if (size == 0 || size > kLongestBlock)
      return fail(ReadRecordingResult::Damaged,
                  "it is damaged: " + where + " claims " + std::to_string(size) + " bytes");
    const size_t records = at + 8;
    // Cannot wrap, as the 8 bytes before `records` were just read. The 4 is the checksum after the
    // records.
    if (bytes.size() - records < size_t{size} + 4) {
      out.truncated = true;  // the last block, cut short
      break;
    }
    Cursor crc(bytes.data(), bytes.size(), records + size);
    if (crc.LE<uint32_t>() != Crc32(bytes.data() + records, size))
      return fail(ReadRecordingResult::Damaged, "it is damaged: " + where + " does not match its checksum");
    std::string why;
    if (!ParseBlock(bytes.data() + records, size, out, last, why))
      return fail(ReadRecordingResult::Damaged, "it is damaged: " + where + " holds " + why);
    // A block at byte 18 with 100 bytes of records has them at 26, and the next block starts at
    // 130.
    at = records + size + 4;
  }
  // Also catches a file that ends neatly between two blocks, which the loop cannot tell from a
  // finished one.
  if (out.checkpoints.empty() || out.checkpoints.back().kind != CheckpointKind::Final) out.truncated = true;
  return ReadRecordingResult::Ok;
}

ReadRecordingResult ReadRecording(const std::string& path, Recording& out, std::string* error) {
  std::vector<uint8_t> bytes;
  std::string why;
  switch (ReadFileStatus(path, bytes, &why, kLargestRecordingBytes)) {
    case ReadStatus::Ok:
      break;
    case ReadStatus::TooLarge:
      if (error) *error = "it is larger than " + std::to_string(kLargestRecordingBytes >> 20) + " MiB";
      return ReadRecordingResult::Unreadable;
    case ReadStatus::NotRegular:
      if (error) *error = "it is not a regular file";
      return ReadRecordingResult::Unreadable;
    default: {
      // "cannot read PATH: why": the caller names the file already.
      const size_t colon = why.rfind(": ");
      // Cuts after the last ": ", so a path that holds one itself does no harm: "cannot read a: b:
      // no access" leaves "no access". Without a colon the whole text is kept.
      if (error) *error = colon == std::string::npos ? why : why.substr(colon + 2);
      return ReadRecordingResult::Unreadable;
    }
  }
  return ParseRecording(bytes, out, error);
}

// ---- replaying ---------------------------------------------------------------------

ReplayInput::ReplayInput(std::string frameRecords, size_t frameCount)
    : records_(std::move(frameRecords)), count_(frameCount) {
  // Decodes the first frame right away, so NextSeconds can answer before the first BeginFrame.
  DecodeUpcoming();
}

// Encodes the frames and then plays them through the same path as a file. A frame that DecodeFrame
// refuses, such as one of negative length, therefore ends the replay there.
ReplayInput::ReplayInput(const std::vector<RecordedFrame>& frames) : count_(frames.size()) {
  RecordedFrame previous;
  for (const RecordedFrame& f : frames) {
    records_ += EncodeFrame(f, previous);
    previous = f;
  }
  DecodeUpcoming();
}

void ReplayInput::DecodeUpcoming() {
  if (done()) return;
  // The records were checked when the file was read.
  const RecordedFrame previous = upcoming_;
  // On failure count_ shrinks to the frames already fed, so done() turns true and the replay goes
  // idle instead of repeating a stale frame.
  if (DecodeFrame(reinterpret_cast<const uint8_t*>(records_.data()), records_.size(), at_, previous, upcoming_) !=
      DecodeResult::Ok)
    count_ = next_;
}

void ReplayInput::BeginFrame(InputFrame& frame) {
  using actions_internal::kActionCount;
  // What is fed past the end: nothing held, but the present screen size and pause, so that running
  // out neither resizes the screen nor sends a pause.
  RecordedFrame idle;
  idle.screenWidth = Screen::width();
  idle.screenHeight = Screen::height();
  idle.paused = paused_;
  // A copy, because DecodeUpcoming overwrites upcoming_ just below.
  const RecordedFrame f = done() ? idle : upcoming_;
  if (!done()) {
    ++next_;
    DecodeUpcoming();
  }
  // A recorded size of 0 is not passed on; the screen then keeps the size it has.
  if (f.screenWidth > 0 && f.screenHeight > 0 &&
      (f.screenWidth != Screen::width() || f.screenHeight != Screen::height()))
    Screen::SetSize(f.screenWidth, f.screenHeight);
  // Sent only when the state changes. paused_ starts false, so a recording that begins paused
  // sends it with the first frame.
  if (f.paused != paused_) {
    // As the window did it, before the frame's hooks.
    paused_ = f.paused;
    Engine::Get().SendApplicationPause(paused_);
  }
  f.ApplyTo(frame);
  bool held[kActionCount] = {}, pressed[kActionCount] = {}, released[kActionCount] = {};
  for (int a = 0; a < kActionCount; ++a) {
    held[a] = f.actions[a] & kHeld;
    pressed[a] = f.actions[a] & kPressed;
    released[a] = f.actions[a] & kReleased;
  }
  // Puts the actions back from the recording, flags and all, since the keys alone need not account
  // for them.
  actions_internal::Restore(held, pressed, released);
}

double FrameSecondsFromClock(double realtimeBefore) {
  const double after = Time::realtimeSinceStartup();
  const float unscaled = Time::unscaledDeltaTime();
  // after = fl(before + d) and unscaled = float(d) for the d the loop gave.
  // after - before is exact (the sum is never smaller than what it added)
  // but may not be d itself; find a d' that gives both results again.
  double d = after - realtimeBefore;
  // Exact equality is meant here: the replay must reach the same clock to the last bit, not one
  // close to it.
  auto sumOk = [&](double x) { return realtimeBefore + x == after; };
  auto floatOk = [&](double x) { return static_cast<float>(std::max(0.0, x)) == unscaled; };
  // The usual way out. Near 1000 s doubles lie about 1.1e-13 apart, while floats near 1/60 lie
  // about 1.9e-9 apart, so the error in d matters only when d is almost halfway between two
  // floats.
  if (floatOk(d) || !std::isfinite(d)) return d;
  // On the way from d to the float's value the sum holds for a stretch,
  // the float from some point on, and the two stretches meet.
  double lo = d, hi = static_cast<double>(unscaled);
  // Bisects with `lo` failing the float test and `hi` passing it. A midpoint that passes only the
  // float test becomes `hi`, which moves back towards d, where the sum holds. `hi` may be below
  // `lo`; the midpoint works either way.
  for (int i = 0; i < 200 && lo != hi; ++i) {
    const double mid = lo + (hi - lo) / 2;
    // The two are neighbouring doubles now, with nothing left between them to try.
    if (mid == lo || mid == hi) break;
    if (floatOk(mid)) {
      if (sumOk(mid)) return mid;
      hi = mid;
    } else {
      lo = mid;
    }
  }
  if (sumOk(hi) && floatOk(hi)) return hi;
  // No value gave both results, so the plain difference is returned: it keeps the real time exact
  // and lets the float be off.
  return d;
}

}  // namespace sw
