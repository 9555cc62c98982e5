/*
 * Starts real child processes and checks what comes back: a pid to wait for, or -1 with a message
 * in the error string. Two tests go straight to SpawningProgramLauncher; the third works through
 * ProgramLauncher::Current() and swaps a recording launcher in for one scope. A child that did
 * start is waited for before its effect on disk is examined.
 */
#include "engine/platform/program_launcher.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>

#include "tests/support/temp_folder.h"

namespace sw::test {
namespace {

// Blocks until the child ends. A failed wait and a death by signal both give -1, which no real
// exit code (0 to 255) can equal.
int WaitFor(pid_t pid) {
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// No shell between the game and the program: an argument full of shell
// syntax reaches it as one plain argument.
TEST(ProgramLauncherTest, ArgumentsReachTheProgramAsTheyAreWithoutAShell) {
  TempFolder temp;
  // The last part holds no slash, so touch can create it as a single file directly inside temp.
  const std::string tricky = (temp / "a b; touch pwned $(touch pwned2) `touch pwned3`").string();
  std::string error;
  pid_t pid = SpawningProgramLauncher::Spawn({"touch", tricky}, &error);
  ASSERT_GT(pid, 0) << error;
  EXPECT_EQ(WaitFor(pid), 0);
  EXPECT_TRUE(std::filesystem::exists(tricky));
  size_t entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(temp.path())) {
    (void)entry;
    ++entries;
  }
  EXPECT_EQ(entries, 1u) << "nothing else was run";
}

TEST(ProgramLauncherTest, AProgramThatIsNotThereIsReportedAtOnce) {
  std::string error;
  EXPECT_EQ(SpawningProgramLauncher::Spawn({"swarmway-no-such-program"}, &error), -1);
  EXPECT_NE(error.find("cannot start swarmway-no-such-program"), std::string::npos) << error;
  EXPECT_EQ(SpawningProgramLauncher::Spawn({}, &error), -1);
  EXPECT_FALSE(SpawningProgramLauncher().Launch({"swarmway-no-such-program"}, &error));
}

TEST(ProgramLauncherTest, AnInstalledLauncherTakesTheCallsAndTheRealOneComesBack) {
  ProgramLauncher* real = &ProgramLauncher::Current();
  EXPECT_NE(dynamic_cast<SpawningProgramLauncher*>(real), nullptr);
  RecordingProgramLauncher recording;
  {
    ScopedProgramLauncher scope(&recording);
    EXPECT_EQ(&ProgramLauncher::Current(), &recording);
    std::string error;
    EXPECT_TRUE(ProgramLauncher::Current().Launch({"xdg-open", "https://example.org/"}, &error));
    // A refused launch is still recorded, which is why two launches are expected below.
    recording.succeed = false;
    EXPECT_FALSE(ProgramLauncher::Current().Launch({"xdg-open", "https://example.org/b"}, &error));
    EXPECT_NE(error.find("cannot start xdg-open"), std::string::npos);
  }
  EXPECT_EQ(&ProgramLauncher::Current(), real);
  ASSERT_EQ(recording.launches.size(), 2u);
  EXPECT_EQ(recording.launches[0], (std::vector<std::string>{"xdg-open", "https://example.org/"}));
}

}  // namespace
}  // namespace sw::test
