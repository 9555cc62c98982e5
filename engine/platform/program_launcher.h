// Starts another program of the desktop (the system's URL opener) from an
// argument vector, never through a shell: no argument is ever parsed as a
// command, whatever characters it holds.
//
// ProgramLauncher::Current() is the real launcher unless a test installed
// another; RecordingProgramLauncher keeps the launches instead of running
// them, as RecordingOsBridge does for the phone's calls.
#pragma once

#include <sys/types.h>  // Required for: pid_t

#include <string>
#include <vector>

namespace sw {

class ProgramLauncher {
 public:
  virtual ~ProgramLauncher() = default;

  /// The installed launcher; the process-spawning one when none is installed.
  static ProgramLauncher& Current();
  /// Installs `launcher` (not owned; null restores the real one).
  static void SetCurrent(ProgramLauncher* launcher);

  /// Starts argv[0] (looked up in PATH) with argv[1..] and returns without
  /// waiting; the finished child is reaped in the background. False, with
  /// `error` saying why, when the program could not be started.
  virtual bool Launch(const std::vector<std::string>& argv, std::string* error) = 0;
};

/// Runs programs with posix_spawnp.
class SpawningProgramLauncher : public ProgramLauncher {
 public:
  bool Launch(const std::vector<std::string>& argv, std::string* error) override;
  /// The spawn alone: the child's pid, or -1 with `error`. The caller waits for it.
  static pid_t Spawn(const std::vector<std::string>& argv, std::string* error);
};

/// Keeps every launch; starts nothing.
class RecordingProgramLauncher : public ProgramLauncher {
 public:
  bool succeed = true;  // what Launch answers
  bool Launch(const std::vector<std::string>& argv, std::string* error) override;
  std::vector<std::vector<std::string>> launches;
};

/// Installs a launcher for one scope and restores the previous one (tests).
class ScopedProgramLauncher {
 public:
  explicit ScopedProgramLauncher(ProgramLauncher* launcher);
  ~ScopedProgramLauncher();
  ScopedProgramLauncher(const ScopedProgramLauncher&) = delete;
  ScopedProgramLauncher& operator=(const ScopedProgramLauncher&) = delete;

 private:
  ProgramLauncher* previous_;
};

}  // namespace sw
