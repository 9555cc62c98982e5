// One log for the whole program with any number of sinks.
//
// The game writes colour tags into its lines ("<color=#00FF00>text</color>").
// The terminal sink turns them into ANSI colours, the file sink keeps them as
// text, and the capture sink keeps every line for tests.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sw {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
  LogLevel level = LogLevel::Info;
  std::string text;  // as written, colour tags included
};

class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Write(const LogEntry& entry) = 0;
};

class Log {
 public:
  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  /// Sinks are owned by the log; the returned pointer stays valid until removed.
  static LogSink* AddSink(std::unique_ptr<LogSink> sink);
  static void RemoveSink(LogSink* sink);
  static void ClearSinks();
  /// Lines go to a terminal sink on stderr until the first sink is added.
  static bool HasSinks();
};

/// Writes to a stdio stream; colour tags become ANSI colours when `ansi` is true.
class TerminalSink : public LogSink {
 public:
  explicit TerminalSink(FILE* stream, bool ansi);
  void Write(const LogEntry& entry) override;

 private:
  FILE* stream_;
  bool ansi_;
};

/// Appends lines to a file, colour tags kept as written.
class FileSink : public LogSink {
 public:
  explicit FileSink(const std::string& path);
  ~FileSink() override;
  bool IsOpen() const { return file_ != nullptr; }
  void Write(const LogEntry& entry) override;

 private:
  FILE* file_ = nullptr;
};

/// Keeps every entry; tests read it.
class CaptureSink : public LogSink {
 public:
  void Write(const LogEntry& entry) override { entries.push_back(entry); }
  bool Contains(std::string_view fragment) const;
  /// Index of the first entry containing `fragment` at or after `from`, or -1.
  int Find(std::string_view fragment, size_t from = 0) const;
  void Clear() { entries.clear(); }
  std::vector<LogEntry> entries;
};

/// Adds a capture sink for the lifetime of the object (tests).
class ScopedLogCapture {
 public:
  ScopedLogCapture();
  ~ScopedLogCapture();
  ScopedLogCapture(const ScopedLogCapture&) = delete;
  ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;
  CaptureSink& sink() { return *sink_; }
  bool Contains(std::string_view fragment) const { return sink_->Contains(fragment); }

 private:
  CaptureSink* sink_;
};

/// Turns "<color=#RRGGBB>x</color>" into ANSI 24-bit colour escapes.
std::string ColorTagsToAnsi(std::string_view text);
/// Removes colour tags, keeping the text between them.
std::string StripColorTags(std::string_view text);

}  // namespace sw
