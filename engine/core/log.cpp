/*
 * Sends each log line to every registered sink, in the order they were added. Log::Write wraps the
 * text in a LogEntry with its tags intact, and each sink decides what to do with them. Terminal
 * output passes through Rewrite, which scans once for colour tags and lets its two callbacks
 * choose what replaces them. The sink list is shared by the whole program and owns its sinks.
 */
#include "engine/core/log.h"

#include <algorithm>

namespace sw {

namespace {

// Built on first use, so code running during static initialisation can already log.
std::vector<std::unique_ptr<LogSink>>& Sinks() {
  static std::vector<std::unique_ptr<LogSink>> sinks;
  return sinks;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Parses "<color=#RRGGBB>" or "<color=#RRGGBBAA>" at `pos`; returns the tag
// length (0 when no tag starts there) and the colour bytes.
size_t ParseOpenTag(std::string_view s, size_t pos, int rgb[3]) {
  // The caller must keep `pos` within the text, since compare() throws beyond its end. For
  // "<color=#FF8000>" the result is 8 + 6 + 1 = 15 and rgb is 255, 128, 0.
  constexpr std::string_view open = "<color=#";
  if (s.compare(pos, open.size(), open) != 0) return 0;
  size_t p = pos + open.size();
  size_t digits = 0;
  while (p + digits < s.size() && HexValue(s[p + digits]) >= 0) ++digits;
  // Eight digits are accepted, but the last two (alpha) only add to the length and never reach
  // rgb.
  if ((digits != 6 && digits != 8) || p + digits >= s.size() || s[p + digits] != '>') return 0;
  for (int i = 0; i < 3; ++i) rgb[i] = HexValue(s[p + i * 2]) * 16 + HexValue(s[p + i * 2 + 1]);
  return open.size() + digits + 1;
}

constexpr std::string_view kCloseTag = "</color>";

// Text that is not a complete tag, such as "<color=#12>", is copied through one character at a
// time.
template <typename OnOpen, typename OnClose>
std::string Rewrite(std::string_view text, OnOpen onOpen, OnClose onClose) {
  std::string out;
  out.reserve(text.size() + 16);
  for (size_t i = 0; i < text.size();) {
    int rgb[3];
    if (size_t n = ParseOpenTag(text, i, rgb)) {
      onOpen(out, rgb);
      i += n;
    } else if (text.compare(i, kCloseTag.size(), kCloseTag) == 0) {
      onClose(out);
      i += kCloseTag.size();
    } else {
      out += text[i++];
    }
  }
  return out;
}

}  // namespace

std::string ColorTagsToAnsi(std::string_view text) {
  return Rewrite(
      text,
      [](std::string& out, const int rgb[3]) {
        out +=
            "\x1b[38;2;" + std::to_string(rgb[0]) + ";" + std::to_string(rgb[1]) + ";" + std::to_string(rgb[2]) + "m";
      },
      [](std::string& out) { out += "\x1b[0m"; });
}

std::string StripColorTags(std::string_view text) {
  return Rewrite(
      text, [](std::string&, const int*) {}, [](std::string&) {});
}

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
  LogEntry entry{level, std::string(text)};
  auto& sinks = Sinks();
  if (sinks.empty()) {
    // Not put in the list, so HasSinks() stays false and the first added sink takes over from it.
    static TerminalSink fallback(stderr, false);
    fallback.Write(entry);
    return;
  }
  for (auto& sink : sinks) sink->Write(entry);
}

LogSink* Log::AddSink(std::unique_ptr<LogSink> sink) {
  // Taken before the move, which leaves `sink` empty.
  LogSink* raw = sink.get();
  Sinks().push_back(std::move(sink));
  return raw;
}

void Log::RemoveSink(LogSink* sink) {
  auto& sinks = Sinks();
  // Erasing destroys the sink, so the caller's pointer is dead afterwards; an unknown pointer
  // removes nothing.
  sinks.erase(std::remove_if(sinks.begin(), sinks.end(), [&](auto& s) { return s.get() == sink; }), sinks.end());
}

void Log::ClearSinks() { Sinks().clear(); }
bool Log::HasSinks() { return !Sinks().empty(); }

TerminalSink::TerminalSink(FILE* stream, bool ansi) : stream_(stream), ansi_(ansi) {}

void TerminalSink::Write(const LogEntry& entry) {
  const char* prefix = entry.level == LogLevel::Error ? "error: " : entry.level == LogLevel::Warning ? "warning: " : "";
  std::string body = ansi_ ? ColorTagsToAnsi(entry.text) : StripColorTags(entry.text);
  std::fprintf(stream_, "%s%s\n", prefix, body.c_str());
  // Flushed after each line, so output is not left in the stdio buffer if the program dies.
  std::fflush(stream_);
}

FileSink::FileSink(const std::string& path) : file_(std::fopen(path.c_str(), "a")) {}
FileSink::~FileSink() {
  if (file_) std::fclose(file_);
}

void FileSink::Write(const LogEntry& entry) {
  // A file that could not be opened leaves file_ null, and its lines are dropped silently.
  if (!file_) return;
  const char* prefix = entry.level == LogLevel::Error ? "[E] " : entry.level == LogLevel::Warning ? "[W] " : "[I] ";
  std::fprintf(file_, "%s%s\n", prefix, entry.text.c_str());
  std::fflush(file_);
}

// Index 0 is a match, so only -1 means absent.
bool CaptureSink::Contains(std::string_view fragment) const { return Find(fragment) >= 0; }

int CaptureSink::Find(std::string_view fragment, size_t from) const {
  for (size_t i = from; i < entries.size(); ++i)
    if (entries[i].text.find(fragment) != std::string::npos) return static_cast<int>(i);
  return -1;
}

// Ownership goes to the log; sink_ only observes, and serves as the key for removal in the
// destructor.
ScopedLogCapture::ScopedLogCapture() {
  auto sink = std::make_unique<CaptureSink>();
  sink_ = sink.get();
  Log::AddSink(std::move(sink));
}

ScopedLogCapture::~ScopedLogCapture() { Log::RemoveSink(sink_); }

}  // namespace sw
