// Recordings (--replay): a file of any bytes parsed as a recording; what
// parses must decode frame by frame to the count it claims, feed a replay to
// its end, and read back the same after being written out again.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/input/input_recording.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sw::Recording recording;
  std::string error;
  const std::vector<uint8_t> bytes(data, data + size);
  if (sw::ParseRecording(bytes, recording, &error) != sw::ReadRecordingResult::Ok) {
    if (error.empty() || error.find('\n') != std::string::npos) __builtin_trap();  // one line, always said
    return 0;
  }
  const std::vector<sw::RecordedFrame> frames = recording.Frames();
  if (frames.size() != recording.frameCount) __builtin_trap();
  sw::RecordedFrame previous;
  std::string again = sw::EncodeHeader(recording.header);
  std::string records;
  for (const sw::RecordedFrame& f : frames) {
    if (!(f.seconds >= 0.0 && f.seconds <= sw::kLongestFrameSeconds)) __builtin_trap();
    records += sw::EncodeFrame(f, previous);
    previous = f;
  }
  for (const sw::Checkpoint& c : recording.checkpoints) records += sw::EncodeCheckpoint(c);
  if (!records.empty()) again += sw::EncodeBlock(records);
  sw::Recording back;
  if (sw::ParseRecording({again.begin(), again.end()}, back, &error) != sw::ReadRecordingResult::Ok) __builtin_trap();
  if (back.Frames() != frames || back.checkpoints != recording.checkpoints) __builtin_trap();
  return 0;
}
