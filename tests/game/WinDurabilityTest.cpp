// A win is stored whole: a kill before any write of a victory's bookkeeping leaves the records
// consistent (the star total is the sum of the level stars, the highest level is past every level
// with stars), and winning the level again then stores all of it.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "GameFixture.h"
#include "datacenter/DataManager.h"
#include "datacenter/PlayerPrefsOperator.h"
#include "economy/DB.h"
#include "gameplay/core/StoredGameRecords.h"
#include "platform/prefs/PrefsStore.h"

namespace quillo::test {
namespace {

struct StoredProgress {
    bool readable = false;
    std::int32_t maxLv = 0;
    std::int32_t starNumber = 0;
    std::map<std::int32_t, std::int32_t> levelStars;
};

StoredProgress ReadProgress(const std::string& dataDir) {
    StoredProgress p;
    std::string error;
    auto store = platform::PrefsStore::OpenReadOnly(platform::PrefsStore::PathIn(dataDir), &error);
    if (!store) return p;
    p.readable = true;
    p.maxLv = store->GetInt("User.maxLv", 1);
    p.starNumber = store->GetInt("User.starNumber", 0);
    const std::string stars = store->GetString("User.levelStars", "{}");
    const nlohmann::json entries = nlohmann::json::parse(stars.empty() ? "{}" : stars);
    for (const auto& [level, count] : entries.items())
        p.levelStars[std::stoi(level)] = count.get<std::int32_t>();
    return p;
}

class WinDurabilityTest : public GameFixture {
protected:
    // One start of the game in a child process: load the records, win level 1, and report the win on
    // the pipe once Win returned. With killAtWrite > 0 the process is killed right before that write
    // to the store of the victory. Returns whether the win was reported.
    bool StartAndWin(int killAtWrite) {
        int fds[2];
        EXPECT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            DB::Init();
            DataManager::I().LoadData();
            UseStoredGameRecords(GameContext::Current());
            ConfigManager::cfgLevelData() = {Config(7, "Game/Wide", 10)};
            ConfigManager::cfgLevelFixed() = {{1, 7, 1, 0, 1}, {2, 7, 1, 50, 1}, {3, 7, 1, 0, 1}};
            DB::Bag().SetTrackNumber(4);
            if (game->InitGame(1, true, false)) _exit(2);
            Drag({{0, 0}, {1, 0}, {2, 0}, {3, 0}});
            if (!PressToolButton(OperatingStatus::UsingProp, *game).applied) _exit(3);
            Drag({{4, 0}});
            game->TrainBoxMove();
            int writes = 0;
            PlayerPrefsOperator::Store().SetBeforeWriteHook([&] {
                if (++writes == killAtWrite) raise(SIGKILL);
            });
            game->Win();
            if (write(fds[1], "won", 3) != 3) _exit(4);
            _exit(0);
        }
        close(fds[1]);
        char buffer[8] = {};
        const bool reported = read(fds[0], buffer, sizeof buffer) == 3;
        close(fds[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0))
            << "the start failed before the win: " << status;
        return reported;
    }

    void ExpectConsistent(const StoredProgress& p) {
        ASSERT_TRUE(p.readable);
        std::int32_t sum = 0;
        for (const auto& [level, stars] : p.levelStars) {
            sum += stars;
            if (stars > 0) {
                EXPECT_GT(p.maxLv, level) << "the highest level is behind level " << level;
            }
        }
        EXPECT_EQ(p.starNumber, sum) << "the star total differs from the level stars";
    }
};

TEST_F(WinDurabilityTest, AKillBeforeEachWriteOfAWinLeavesConsistentRecordsAndAReplayStoresIt) {
    int killPoints = 0;
    for (int killAt = 1;; ++killAt) {
        SCOPED_TRACE("killed before write " + std::to_string(killAt));
        for (const auto& e : std::filesystem::directory_iterator(data.path()))
            std::filesystem::remove_all(e.path());
        const bool reported = StartAndWin(killAt);
        StoredProgress afterKill = ReadProgress(data.path());
        ExpectConsistent(afterKill);
        if (reported) {
            // No write left to kill before: the whole win is stored.
            EXPECT_EQ(afterKill.levelStars[1], 3);
            break;
        }
        ++killPoints;
        ASSERT_TRUE(StartAndWin(0));
        StoredProgress replayed = ReadProgress(data.path());
        ExpectConsistent(replayed);
        EXPECT_EQ(replayed.levelStars[1], 3);
        EXPECT_EQ(replayed.starNumber, 3);
        EXPECT_EQ(replayed.maxLv, 3);
        ASSERT_LT(killAt, 100) << "the win never completes";
    }
    EXPECT_GT(killPoints, 1);
    std::printf("[  sweep   ] %d kill points in a win, each consistent and replayed\n", killPoints);
}

}  // namespace
}  // namespace quillo::test
