// When the preference store is flushed: once, a fixed time after the first unflushed write, and at
// once when the app goes to the background.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ProgressRecord.h"
#include "StoreFixture.h"
#include "datacenter/AppUtil.h"
#include "support/FileSizeLimit.h"

namespace quillo::test {
namespace {

class FlushPolicyTest : public StoreFixture {
protected:
    // The record is made in the constructor, so the base fixture must already have its game
    // context running by then.
    FlushPolicyTest() : progress(&DataManager::I().Create<Progress>()) { DataManager::I().LoadData(); }

    // Asks for the store anew at each call, so after the operator is replaced the count is that of
    // the new store.
    int64_t Flushes() { return store().stats().flushes; }
    // Size of the write-ahead log next to the store file. The error_code overload does not throw,
    // and a log that does not exist counts as 0.
    uintmax_t LogSize() {
        std::error_code ec;
        const uintmax_t size = std::filesystem::file_size(StorePath() + "-wal", ec);
        return ec ? 0 : size;
    }

    // Belongs to the context it was created in; a test that restarts must create a new record
    // instead of using this one.
    Progress* progress;
};

TEST_F(FlushPolicyTest, WritesWithinTheIntervalShareOneFlushAfterTheFirstOfThem) {
    ASSERT_EQ(PlayerPrefsOperator::AutoSaveIntervalTime(), 60);
    // Twenty writes half a second apart cover the first 10 seconds. The later ones do not push the
    // flush back: it stays due 60 seconds after the first write.
    for (int i = 0; i < 20; ++i) {
        progress->SetMaxLv(i + 2);
        runtime().RunFor(0.5);
    }
    EXPECT_TRUE(PlayerPrefsOperator::IsSaveWaiting());
    // RunFor takes a duration, so the time already passed is subtracted: 59.8 - 10 = 49.8 seconds.
    // The clock then stands just before the flush, and the next 0.3 seconds carry it past 60.
    runtime().RunFor(59.8 - runtime().clock().RealtimeSinceStartup());
    EXPECT_EQ(Flushes(), 0);
    runtime().RunFor(0.3);
    EXPECT_EQ(Flushes(), 1);
    EXPECT_FALSE(PlayerPrefsOperator::IsSaveWaiting());

    runtime().RunFor(100);
    EXPECT_EQ(Flushes(), 1);  // nothing written since
    // The interval is counted from this new write, not from the previous flush, so the next flush
    // is due 60 seconds after this moment.
    const double second = runtime().clock().RealtimeSinceStartup();
    progress->SetBMusic(false);
    EXPECT_TRUE(PlayerPrefsOperator::IsSaveWaiting());
    runtime().RunFor(second + 59.9 - runtime().clock().RealtimeSinceStartup());
    EXPECT_EQ(Flushes(), 1);
    runtime().RunFor(0.2);
    EXPECT_EQ(Flushes(), 2);
}

// A full disk: the timed flush keeps coming back until the changes are stored.
TEST_F(FlushPolicyTest, WritesThatCannotReachTheFileAreTriedAtEachTimedFlushUntilTheyAre) {
    progress->SetMaxLv(2);
    ASSERT_TRUE(store().Flush());
    FileSizeLimit full(1024);
    progress->SetMaxLv(3);
    EXPECT_FALSE(store().saving());
    // Each round of 61 seconds covers one full interval, so a timed flush is tried and fails in
    // it, and must leave another one scheduled.
    for (int minute = 0; minute < 3; ++minute) {
        runtime().RunFor(61);
        EXPECT_FALSE(store().saving());
        EXPECT_TRUE(PlayerPrefsOperator::IsSaveWaiting()) << "no flush is scheduled any more";
    }
    full.Lift();
    // No setter is called after the limit is lifted; the timed flush alone has to bring level 3
    // into the file.
    runtime().RunFor(61);
    EXPECT_TRUE(store().saving());
    EXPECT_FALSE(PlayerPrefsOperator::IsSaveWaiting());
    Restart();
    Progress& again = DataManager::I().Create<Progress>();
    DataManager::I().LoadData();
    EXPECT_EQ(again.MaxLv(), 3);
}

TEST_F(FlushPolicyTest, AZeroIntervalSchedulesNoFlush) {
    PlayerPrefsOperator::SetAutoSaveIntervalTime(0);
    progress->SetMaxLv(3);
    EXPECT_FALSE(PlayerPrefsOperator::IsSaveWaiting());
    runtime().RunFor(120);
    EXPECT_EQ(Flushes(), 0);
    EXPECT_EQ(PlayerPrefsOperator::Get<int32_t>("Progress.maxLv"), 3);  // written all the same
}

// SetObject leaves the timer alone, while SetString starts it.
TEST_F(FlushPolicyTest, SetObjectSchedulesNoFlush) {
    PlayerPrefsOperator::SetObject("Other.list", std::vector<int32_t>{1});
    EXPECT_FALSE(PlayerPrefsOperator::IsSaveWaiting());
    PlayerPrefsOperator::SetString("LanguageIdentify", "de");
    EXPECT_TRUE(PlayerPrefsOperator::IsSaveWaiting());
}

// The flush on pause does not cancel the timed one. The write at 0 seconds is still due at 60, so
// running 10 + 51 = 61 seconds brings the second flush.
TEST_F(FlushPolicyTest, GoingToTheBackgroundFlushesAtOnceAndThePendingFlushStillRuns) {
    progress->SetMaxLv(5);
    EXPECT_GT(LogSize(), 0u);
    runtime().RunFor(10);
    DataManager::OnApplicationPause(false);
    EXPECT_EQ(Flushes(), 0);
    DataManager::OnApplicationPause(true);
    EXPECT_EQ(Flushes(), 1);
    EXPECT_EQ(LogSize(), 0u);  // everything is in the database file now
    EXPECT_TRUE(PlayerPrefsOperator::IsSaveWaiting());
    runtime().RunFor(51);
    EXPECT_EQ(Flushes(), 2);
    EXPECT_FALSE(PlayerPrefsOperator::IsSaveWaiting());
}

// Registering again, directly or after another creator is made, must not add a second hook: one
// pause then gives exactly one flush.
TEST_F(FlushPolicyTest, ThePauseHookIsRegisteredOncePerContext) {
    EXPECT_TRUE(PlayerPrefsOperator::IsRegisterEnd());
    DefaultPlantCreator another;
    PlayerPrefsOperator::RegisterApplicationEvent();
    AppUtil::ApplicationPause(true);
    EXPECT_EQ(Flushes(), 1);
}

TEST_F(FlushPolicyTest, SaveFlushesNow) {
    progress->SetMaxLv(5);
    PlayerPrefsOperator::Save();
    EXPECT_EQ(Flushes(), 1);
    EXPECT_EQ(LogSize(), 0u);
}

TEST_F(FlushPolicyTest, AFlushPendingWhenTheOperatorGoesLeavesItsSuccessorAlone) {
    progress->SetMaxLv(5);  // flush due at 60 s
    runtime().RunFor(30);
    GameContext::Current().Drop<PlayerPrefsOperator>();
    progress->SetMaxLv(6);  // a new operator and store; its flush is due at 90 s
    ASSERT_TRUE(PlayerPrefsOperator::IsSaveWaiting());
    // The clock is now at 61 seconds, past the time of the dropped operator's flush. That flush
    // must neither reach the new store nor clear the new operator's waiting mark.
    runtime().RunFor(31);
    EXPECT_TRUE(PlayerPrefsOperator::IsSaveWaiting());
    EXPECT_EQ(Flushes(), 0);
    runtime().RunFor(30);
    EXPECT_FALSE(PlayerPrefsOperator::IsSaveWaiting());
    EXPECT_EQ(Flushes(), 1);
    EXPECT_EQ(PlayerPrefsOperator::Get<int32_t>("Progress.maxLv"), 6);
}

}  // namespace
}  // namespace quillo::test
