#include "engine/platform/program_launcher.h"

#include <spawn.h>     // Required for: posix_spawnp()
#include <sys/wait.h>  // Required for: waitpid()

#include <cerrno>
#include <cstring>
#include <thread>

extern char** environ;

namespace sw {

namespace {
ProgramLauncher*& Installed() {
  static ProgramLauncher* installed = nullptr;
  return installed;
}
}  // namespace

ProgramLauncher& ProgramLauncher::Current() {
  static SpawningProgramLauncher spawning;
  ProgramLauncher* installed = Installed();
  return installed ? *installed : spawning;
}

void ProgramLauncher::SetCurrent(ProgramLauncher* launcher) { Installed() = launcher; }

pid_t SpawningProgramLauncher::Spawn(const std::vector<std::string>& argv, std::string* error) {
  if (argv.empty() || argv[0].empty()) {
    if (error) *error = "no program to start";
    return -1;
  }
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = -1;
  // glibc's posix_spawnp reports a program that is not there (ENOENT) here,
  // not only as an exit status of the child.
  int rc = ::posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
  if (rc != 0) {
    if (error) *error = "cannot start " + argv[0] + ": " + std::strerror(rc);
    return -1;
  }
  return pid;
}

bool SpawningProgramLauncher::Launch(const std::vector<std::string>& argv, std::string* error) {
  pid_t pid = Spawn(argv, error);
  if (pid < 0) return false;
  // The opener may run as long as the browser it starts; reap it whenever it ends.
  std::thread([pid] {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
  }).detach();
  return true;
}

bool RecordingProgramLauncher::Launch(const std::vector<std::string>& argv, std::string* error) {
  launches.push_back(argv);
  if (!succeed && error) *error = "cannot start " + (argv.empty() ? std::string() : argv[0]) + ": refused by the test";
  return succeed;
}

ScopedProgramLauncher::ScopedProgramLauncher(ProgramLauncher* launcher) : previous_(Installed()) {
  ProgramLauncher::SetCurrent(launcher);
}

ScopedProgramLauncher::~ScopedProgramLauncher() { ProgramLauncher::SetCurrent(previous_); }

}  // namespace sw
