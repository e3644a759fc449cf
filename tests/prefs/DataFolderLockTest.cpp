// One game per data folder: the lock is exclusive, ends with its holder, and is not fooled by a link.

#include "platform/DataFolderLock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "support/TempDir.h"

namespace quillo::platform {
namespace {

using test::TempDir;

TEST(DataFolderLockTest, OneHolderAtATimeAndTheLockEndsWithItsHolder) {
    TempDir dir;
    const std::string folder = dir / "new/folder";
    DataFolderLock first = DataFolderLock::Acquire(folder);
    ASSERT_TRUE(first.held()) << first.error();
    DataFolderLock second = DataFolderLock::Acquire(folder);
    EXPECT_EQ(second.state(), DataFolderLock::State::HeldByAnother);
    first.Release();
    EXPECT_TRUE(DataFolderLock::Acquire(folder).held());

    // A holder killed without a word leaves the folder free.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        DataFolderLock held = DataFolderLock::Acquire(folder);
        const char c = held.held() ? 'y' : 'n';
        if (write(ready[1], &c, 1) != 1) _exit(1);
        pause();
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    EXPECT_EQ(c, 'y');
    EXPECT_EQ(DataFolderLock::Acquire(folder).state(), DataFolderLock::State::HeldByAnother);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    EXPECT_TRUE(DataFolderLock::Acquire(folder).held());
}

TEST(DataFolderLockTest, ALinkPlantedAsTheLockFileIsRefused) {
    TempDir dir;
    std::filesystem::create_symlink(dir / "elsewhere", dir / DataFolderLock::kFileName);
    const DataFolderLock lock = DataFolderLock::Acquire(dir.path());
    EXPECT_EQ(lock.state(), DataFolderLock::State::Unavailable);
    EXPECT_FALSE(std::filesystem::exists(dir / "elsewhere"));
}

}  // namespace
}  // namespace quillo::platform
