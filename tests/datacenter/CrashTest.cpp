// A value whose setter returned is in the store even when the process is killed right afterwards.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <random>

#include "ProgressRecord.h"
#include "StoreFixture.h"
#include "platform/Log.h"

namespace quillo::test {
namespace {

// Runs body in a child process with its own game context on dataDir; the child never returns.
template <class Body>
pid_t Spawn(const TempDir& data, const TempDir& assets, Body body) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    {
        GameContext context(MakeRuntime(data.path(), assets.path()));
        context.Runtime().log().SetConsole(false);
        Progress& progress = DataManager::I().Create<Progress>();
        DataManager::I().LoadData();
        body(progress);
    }
    _exit(0);
}

struct Reopened {
    Reopened(const TempDir& data, const TempDir& assets) : context(MakeRuntime(data.path(), assets.path())) {
        progress = &DataManager::I().Create<Progress>();
        DataManager::I().LoadData();
    }
    GameContext context;
    Progress* progress;
};

TEST(CrashTest, ValuesWrittenRightBeforeSigkillAreFoundAfterwards) {
    TempDir data, assets;
    constexpr int kRuns = 200;
    int found = 0;
    for (int run = 0; run < kRuns; ++run) {
        const bool withStars = run % 2 == 1;
        const pid_t pid = Spawn(data, assets, [&](Progress& p) {
            p.SetMaxLv(1000 + run);
            if (withStars) p.LevelStars.Add(run, 3, true);
            raise(SIGKILL);
        });
        ASSERT_GT(pid, 0);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "run " << run;

        Reopened after(data, assets);
        ASSERT_EQ(PlayerPrefsOperator::Store().openResult(), platform::PrefsOpenResult::Opened);
        const bool hasStars = after.progress->levelStarsField().count(run) == 1;
        if (after.progress->MaxLv() == 1000 + run && hasStars == withStars) ++found;
    }
    std::printf("[  crash   ] %d of %d values written just before SIGKILL were found\n", found, kRuns);
    RecordProperty("found", found);
    EXPECT_EQ(found, kRuns);
}

// The parent kills a child that keeps writing at a moment of its own choosing: the store is always
// healthy and holds the last value whose setter returned, or the one after it.
TEST(CrashTest, AKillAtAnyMomentLeavesTheLastCompletedWrite) {
    TempDir data, assets;
    std::mt19937 random(20260101);
    constexpr int kRuns = 40;
    for (int run = 0; run < kRuns; ++run) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = Spawn(data, assets, [&](Progress& p) {
            close(fds[0]);
            for (int32_t n = 1;; ++n) {
                p.SetMaxLv(n);
                if (write(fds[1], &n, sizeof n) != sizeof n) break;
            }
        });
        ASSERT_GT(pid, 0);
        close(fds[1]);
        const int32_t killAfter = std::uniform_int_distribution<int32_t>(1, 300)(random);
        int32_t last = 0, n = 0;
        while (last < killAfter && read(fds[0], &n, sizeof n) == sizeof n)
            last = n;
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        while (read(fds[0], &n, sizeof n) == sizeof n)
            last = n;
        close(fds[0]);
        ASSERT_GE(last, killAfter);

        Reopened after(data, assets);
        ASSERT_EQ(PlayerPrefsOperator::Store().openResult(), platform::PrefsOpenResult::Opened);
        const int32_t stored = after.progress->MaxLv();
        EXPECT_TRUE(stored == last || stored == last + 1)
            << "run " << run << ": last reported " << last << ", stored " << stored;
    }
}

}  // namespace
}  // namespace quillo::test
