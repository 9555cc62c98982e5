/*
 * Checks a lock that lets one holder at a time own a folder, using real files, a forked process
 * and captured log lines. Each test makes its own temporary folder, calls Acquire and compares the
 * result: Locked with a lock object, Busy when another holder has the folder, or Failed when the
 * folder or its lock file cannot be used. The holder's process id stands both in the lock file and
 * in the error a refused caller gets. Destroying the lock object releases the folder, so the
 * lifetime of each unique_ptr is part of what is tested.
 */
#include "engine/platform/folder_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "engine/core/log.h"
#include "tests/support/temp_folder.h"

namespace sw::test {
namespace {

using Result = FolderLock::Result;

TEST(FolderLockTest, OneHolderAtATimeAndFreeAgainWhenReleased) {
  TempFolder temp;
  std::unique_ptr<FolderLock> first, second;
  std::string error;
  ASSERT_EQ(FolderLock::Acquire(temp.path(), first, &error), Result::Locked) << error;
  EXPECT_EQ(first->path(), temp / FolderLock::kFileName);
  EXPECT_EQ(ReadText(first->path()), std::to_string(::getpid()) + "\n") << "the holder names itself";

  // A second open of the same file is a second holder, even in this process.
  EXPECT_EQ(FolderLock::Acquire(temp.path(), second, &error), Result::Busy);
  EXPECT_EQ(second, nullptr);
  EXPECT_EQ(error, "held by process " + std::to_string(::getpid()));

  // Destroying the object gives the lock up, with no separate unlock call.
  first.reset();
  EXPECT_EQ(FolderLock::Acquire(temp.path(), second, &error), Result::Locked) << error;
}

TEST(FolderLockTest, AFolderThatCannotHoldTheLockFails) {
  TempFolder temp;
  WriteText(temp / "plain-file", "x");
  std::filesystem::create_directories(temp / "fifo-folder-parent");
  // Opening a pipe with nobody at the other end can block, so an Acquire that simply opened it
  // would hang here and not return Failed.
  ASSERT_EQ(::mkfifo((temp / "fifo-folder-parent" / FolderLock::kFileName).c_str(), 0644), 0);
  std::filesystem::create_directories(temp / "link-folder");
  // The link's target does not exist. An open that followed the link and created the file would
  // leave elsewhere.lock behind, which the last check looks for.
  std::filesystem::create_symlink(temp / "elsewhere.lock", temp / "link-folder" / FolderLock::kFileName);
  struct Case {
    const char* name;
    std::filesystem::path folder;
  };
  const Case cases[] = {
      {"missing folder", temp / "missing"},
      {"a file where the folder should be", temp / "plain-file"},
      {"a named pipe as the lock file", temp / "fifo-folder-parent"},
      {"a link as the lock file", temp / "link-folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<FolderLock> lock;
    std::string error;
    EXPECT_EQ(FolderLock::Acquire(c.folder, lock, &error), Result::Failed);
    EXPECT_EQ(lock, nullptr);
    EXPECT_NE(error.find(c.folder.string()), std::string::npos) << error;
  }
  EXPECT_FALSE(std::filesystem::exists(temp / "elsewhere.lock")) << "the link was not followed";
}

TEST(FolderLockTest, DeletingTheLockFileLetsNoSecondHolderIn) {
  TempFolder temp;
  std::unique_ptr<FolderLock> first, second;
  std::string error;
  ASSERT_EQ(FolderLock::Acquire(temp.path(), first, &error), Result::Locked) << error;
  // Removing the name does not touch the open file behind it. The next Acquire finds no file and
  // could lock a fresh one, so a lock on the file alone would let a second holder in.
  std::filesystem::remove(first->path());
  EXPECT_EQ(FolderLock::Acquire(temp.path(), second, &error), Result::Busy) << "the folder itself is locked";
  EXPECT_EQ(second, nullptr);

  ScopedLogCapture log;
  EXPECT_TRUE(first->CheckStillHeld());
  EXPECT_TRUE(log.Contains("was removed while the game ran; made again")) << "one line says so";
  EXPECT_EQ(ReadText(first->path()), std::to_string(::getpid()) + "\n");
  // The first check put the file back, so this one finds nothing wrong and must add no log entry.
  EXPECT_TRUE(first->CheckStillHeld());
  EXPECT_EQ(log.sink().entries.size(), 1u) << "said once";
}

TEST(FolderLockTest, AReplacedFolderIsALostLockSaidOnce) {
  TempFolder temp;
  const std::filesystem::path folder = temp / "data";
  std::filesystem::create_directories(folder);
  std::unique_ptr<FolderLock> lock;
  ASSERT_EQ(FolderLock::Acquire(folder, lock), Result::Locked);
  EXPECT_TRUE(FolderLock::CheckHeldByThisProcess());
  // The path looks the same afterwards, but it leads to a new directory that the held lock does
  // not cover. Unlike a deleted lock file, this cannot be mended by writing the file again.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  ScopedLogCapture log;
  // The static check and the object's own must both answer false, yet together they leave one log
  // entry.
  EXPECT_FALSE(FolderLock::CheckHeldByThisProcess());
  EXPECT_FALSE(lock->CheckStillHeld());
  ASSERT_EQ(log.sink().entries.size(), 1u);
  EXPECT_NE(log.sink().entries[0].text.find("its lock is lost"), std::string::npos);
  lock.reset();
  EXPECT_TRUE(FolderLock::CheckHeldByThisProcess()) << "no lock held: nothing to lose";
}

// The point of flock over a pid file: a holder that dies without a word
// (SIGKILL, a crash) leaves no lock behind.
TEST(FolderLockTest, AKilledHolderLeavesTheFolderFree) {
  TempFolder temp;
  // The child answers through this pipe after its Acquire, so the parent does not try the lock too
  // early.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::unique_ptr<FolderLock> lock;
    char answer = FolderLock::Acquire(temp.path(), lock) == Result::Locked ? 'y' : 'n';
    if (::write(ready[1], &answer, 1) != 1) ::_exit(1);
    // The child must not return into the test runner, and it keeps its lock until the signal ends
    // it, so no destructor gets to release anything.
    for (;;) ::pause();
  }
  ::close(ready[1]);
  char answer = 0;
  // The parent's write end is already closed, so a child that exits without answering makes this
  // read return 0 instead of waiting forever.
  ASSERT_EQ(::read(ready[0], &answer, 1), 1);
  ::close(ready[0]);
  ASSERT_EQ(answer, 'y');

  std::unique_ptr<FolderLock> lock;
  std::string error;
  EXPECT_EQ(FolderLock::Acquire(temp.path(), lock, &error), Result::Busy);
  EXPECT_EQ(error, "held by process " + std::to_string(child));

  ::kill(child, SIGKILL);
  int status = 0;
  // The kernel drops the lock when it closes the dead child's descriptors. Waiting for the child
  // first keeps the next Acquire from racing with that.
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_EQ(FolderLock::Acquire(temp.path(), lock, &error), Result::Locked) << error;
}

}  // namespace
}  // namespace sw::test
