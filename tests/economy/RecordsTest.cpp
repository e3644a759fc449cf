// The six player records over the real preference store: a fresh install, stored values over the
// defaults, restarts, the full wipe and the daily bookkeeping.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "RecordsFixture.h"
#include "datacenter/DataManager.h"
#include "datacenter/PlayerPrefsOperator.h"
#include "economy/DB.h"
#include "timing/DateTime.h"

namespace quillo::test {
namespace {

using platform::PrefValue;
using testing::ElementsAre;
using testing::IsEmpty;

// Checks the player records together with the preference store beneath them. A test changes
// records through the DB accessors or prepares the store with StartWithStore(), then compares the
// stored keys and values with what the records return. Restart() separates what was saved from
// what lived in memory, because it creates the records anew and loads them from the same data
// folder. The daily tests also move the clock, which must happen after the restart, since a new
// run takes over the clock reading of the last one.
class RecordsTest : public RecordsFixture {};

// Collects the keys without their values. The set is sorted and free of duplicates, so a
// comparison does not depend on the order of the store's entries.
std::set<std::string> StoredKeys(platform::PrefsStore& store) {
    std::set<std::string> keys;
    for (const auto& [key, value] : store.Entries())
        keys.insert(key);
    return keys;
}

// Shared by the fresh install and the wipe, so both must lead to the same state. The defaults are
// not all zero: the maximum levels and the chest level start at 1, and music, sound and vibration
// are on. EXPECT is used instead of ASSERT so that one run lists every field that differs.
void ExpectFreshDefaults() {
    const User& user = DB::User();
    EXPECT_EQ(user.MaxLv(), 1);
    EXPECT_EQ(user.MaxEndlessLv(), 1);
    EXPECT_EQ(user.NewLv(), 0);
    EXPECT_EQ(user.CurLv(), 0);
    EXPECT_EQ(user.StarNumber(), 0);
    EXPECT_TRUE(user.BMusic());
    EXPECT_TRUE(user.BSound());
    EXPECT_TRUE(user.BVibrate());
    EXPECT_EQ(user.Languageid(), "");
    EXPECT_EQ(user.LevelStars.Count(), 0u);
    EXPECT_EQ(user.EndlessLevelStars.Count(), 0u);
    EXPECT_EQ(user.HardLevelList.Count(), 0u);
    EXPECT_EQ(user.HardEndlessLevelList.Count(), 0u);

    const Track& track = DB::Track();
    EXPECT_EQ(track.OpenAppCount(), 0);
    EXPECT_EQ(track.LastLoginDay(), 0);
    EXPECT_EQ(track.PlayDays(), 0);
    EXPECT_EQ(track.LoginTime(), "");
    EXPECT_EQ(track.AdForEnergy(), 0);
    EXPECT_EQ(track.AdForPropTrack(), 0);
    EXPECT_EQ(track.AdsNumBanner(), 0);
    EXPECT_EQ(track.AdsRevenue(), 0.0f);

    const Bag& bag = DB::Bag();
    EXPECT_EQ(bag.Money(), 0);
    EXPECT_EQ(bag.Energy(), 0);
    EXPECT_EQ(bag.Star(), 0);
    EXPECT_EQ(bag.TrackNumber(), 0);
    EXPECT_EQ(bag.UnlimitedEnergy(), "");
    EXPECT_EQ(bag.EnergyAutoRecoveryTime(), "");
    EXPECT_EQ(bag.EnergyAutoRecoveryUpLimit(), 0);
    EXPECT_EQ(bag.UseNum.Count(), 0u);
    EXPECT_EQ(bag.UseTotalNum.Count(), 0u);

    EXPECT_EQ(DB::Chest().IdLv(), 1);
    EXPECT_EQ(DB::Other().ReviveRefreshTime(), "");
    EXPECT_EQ(DB::Other().ReviveAdWatchNumber(), 0);
    EXPECT_EQ(DB::Account().Uid(), "");
    EXPECT_EQ(DB::Account().Token(), "");
}

TEST_F(RecordsTest, AFreshInstallStartsFromTheDefaultsWithAnEmptyStore) {
    ExpectFreshDefaults();
    // Checked after the reads above: neither loading nor reading a default may write a key.
    EXPECT_THAT(StoredKeys(store()), IsEmpty());

    std::vector<std::string> names;
    for (const auto& binding : DataManager::I().assembles())
        names.push_back(binding->DBName());
    // The order counts here, as well as the names; it is the order in which the records are
    // created.
    EXPECT_THAT(names, ElementsAre("Account", "Bag", "Chest", "Other", "Track", "User"));
}

TEST_F(RecordsTest, RecordsHoldTheirDefaultsBetweenInitAndLoad) {
    StartWithStore({{"User.maxLv", PrefValue(int32_t{30})}});
    // StartWithStore() has already loaded the value, so the run is ended and started again by hand
    // to stop between Init() and LoadData().
    Stop();
    StartContext();
    DB::Init();
    // The store holds 30 at this point, but creating the records does not read it.
    EXPECT_EQ(DB::User().MaxLv(), 1);
    DataManager::I().LoadData();
    EXPECT_EQ(DB::User().MaxLv(), 30);
}

TEST_F(RecordsTest, AnAccessorBeforeInitCreatesAllSixRecordsInOrder) {
    Stop();
    StartContext();
    // Neither Init() nor LoadData() has run in this context, so this access is what creates the
    // records.
    DB::User().SetMaxLv(3);
    // An ASSERT, because front() below needs a list that is not empty.
    ASSERT_EQ(DataManager::I().assembles().size(), 6u);
    EXPECT_EQ(DataManager::I().assembles().front()->DBName(), "Account");
    DB::Init();  // a second Init keeps the records
    EXPECT_EQ(DB::User().MaxLv(), 3);
    EXPECT_EQ(DataManager::I().assembles().size(), 6u);
}

TEST_F(RecordsTest, EveryStoredFieldIsWrittenUnderItsKeyAndSurvivesARestart) {
    User& user = DB::User();
    user.SetLanguageid("fr");
    user.SetBMusic(false);
    user.SetBSound(false);
    user.SetBVibrate(false);
    user.SetMaxLv(12);
    user.SetNewLv(4);
    user.SetStarNumber(27);
    user.SetMaxEndlessLv(3);
    user.LevelStars.Add(1, 3, true);
    user.LevelStars.Add(2, 2, true);
    user.EndlessLevelStars.Add(1, 1, true);
    user.HardLevelList.Add(5, true);
    user.HardLevelList.Add(9, true);
    user.HardEndlessLevelList.Add(2, true);

    Track& track = DB::Track();
    track.SetOpenAppCount(7);
    track.SetLastLoginDay(60);
    track.SetPlayDays(5);
    track.SetLoginTime("03/01/2026 10:00:00");
    track.SetAfAdRewardAD(1);
    track.SetAfInsertionADs(2);
    track.SetTotalInterstitialSucNum(3);
    track.SetTotalRewardVideoSucNum(4);
    track.SetTotalResurgenceCount(5);
    track.SetTotalGetGoldNum(6);
    track.SetTotalUseGoldNum(7);
    track.SetAdsNumBanner(8);
    track.SetAdForPropTrack(2);
    track.SetAdForEnergy(1);
    track.SetAdsRevenue(0.5f);
    track.SetAdsRevenueMax(1.5f);
    track.SetLifetimeRevenue(2.5f);
    track.SetThatDayResurgenceCount(9);
    track.SetBestSocreRefreshCount(10);
    track.SetEnterRankNum(11);
    track.SetLumberRow_GameNum(12);
    track.SetTotalGetStarNum(13);
    track.SetGashaponNum(14);

    Bag& bag = DB::Bag();
    bag.SetMoney(150);
    bag.SetEnergy(4);
    bag.SetUnlimitedEnergy("20260101010000");
    bag.SetEnergyAutoRecoveryUpLimit(6);
    bag.SetEnergyAutoRecoveryTime("20260101000000");
    bag.SetStar(2);
    bag.SetTrackNumber(3);
    // Spending one takes the track count from 3 to 2. It is also counted in UseTotalNum, which is
    // stored, and in UseNum, which is not.
    bag.Modify(PropID::Track, -1, false, "");

    DB::Chest().SetIdLv(4);
    DB::Other().SetReviveRefreshTime("x");
    DB::Other().SetReviveAdWatchNumber(2);
    Account& account = DB::Account();
    account.SetName("n");
    account.SetEmail("e");
    account.SetPhotoUrl("p");
    account.SetProviderid("pr");
    account.SetUid("u");
    account.SetUserid("ui");
    account.SetDeviceid("d");
    account.SetToken("t");
    account.SetLoginPlatform("lp");

    // Fields kept in memory only.
    user.SetCurLv(17);

    // The sets must match exactly, so a key that is missing and a key that should not be stored
    // both fail the test. Current level and UseNum are absent because they live in memory only.
    // Saved data is found by these texts: a renamed key would leave the values of earlier runs
    // unread.
    const std::set<std::string> expected = {
        "User.languageid",
        "User.bMusic",
        "User.bSound",
        "User.bVibrate",
        "User.maxLv",
        "User.newLv",
        "User.levelStars",
        "User.starNumber",
        "User.hardLevelList",
        "User.maxEndlessLv",
        "User.endlessLevelStars",
        "User.hardEndlessLevelList",
        "Track.openAppCount",
        "Track.lastLoginDay",
        "Track.playDays",
        "Track.loginTime",
        "Track.afAdRewardAD",
        "Track.afInsertionADs",
        "Track.totalInterstitialSucNum",
        "Track.totalRewardVideoSucNum",
        "Track.totalResurgenceCount",
        "Track.totalGetGoldNum",
        "Track.totalUseGoldNum",
        "Track.adsNumBanner",
        "Track.adForPropTrack",
        "Track.adForEnergy",
        "Track.adsRevenue",
        "Track.adsRevenueMax",
        "Track.lifetimeRevenue",
        "Track.thatDayResurgenceCount",
        "Track.bestSocreRefreshCount",
        "Track.enterRankNum",
        "Track.lumberRow_GameNum",
        "Track.totalGetStarNum",
        "Track.gashaponNum",
        "Bag.money",
        "Bag.energy",
        "Bag.unlimitedEnergy",
        "Bag.energyAutoRecoveryUpLimit",
        "Bag.energyAutoRecoveryTime",
        "Bag.useTotalNum",
        "Bag.star",
        "Bag.trackNumber",
        "Chest.idLv",
        "Other.reviveRefreshTime",
        "Other.reviveAdWatchNumber",
        "Account.name",
        "Account.email",
        "Account.photoUrl",
        "Account.providerid",
        "Account.uid",
        "Account.userid",
        "Account.deviceid",
        "Account.token",
        "Account.loginPlatform",
    };
    EXPECT_EQ(StoredKeys(store()), expected);
    // Switches are stored as whole numbers, 0 for off.
    EXPECT_EQ(*Stored("User.bMusic"), PrefValue(int32_t{0}));
    // Dictionaries are stored as JSON objects, whose keys are texts even for level numbers; lists
    // become arrays, and item kinds are written by name.
    EXPECT_EQ(*Stored("User.levelStars"), PrefValue(std::string(R"({"1":3,"2":2})")));
    EXPECT_EQ(*Stored("User.hardLevelList"), PrefValue(std::string("[5,9]")));
    EXPECT_EQ(*Stored("Bag.useTotalNum"), PrefValue(std::string(R"({"Track":1})")));
    EXPECT_EQ(*Stored("Track.adsRevenue"), PrefValue(0.5f));

    Restart();
    // The records are fetched again because Restart() has created new ones; the references taken
    // above belong to the ended run.
    const User& u = DB::User();
    EXPECT_EQ(u.Languageid(), "fr");
    EXPECT_FALSE(u.BMusic());
    EXPECT_FALSE(u.BSound());
    EXPECT_FALSE(u.BVibrate());
    EXPECT_EQ(u.MaxLv(), 12);
    EXPECT_EQ(u.NewLv(), 4);
    EXPECT_EQ(u.StarNumber(), 27);
    EXPECT_EQ(u.MaxEndlessLv(), 3);
    // The 17 set before the restart was held in memory only, so the default is back.
    EXPECT_EQ(u.CurLv(), 0);
    EXPECT_EQ(u.LevelStars[2], 2);
    EXPECT_EQ(u.EndlessLevelStars[1], 1);
    ASSERT_EQ(u.HardLevelList.Count(), 2u);
    EXPECT_EQ(u.HardLevelList[1], 9);
    EXPECT_TRUE(u.HardEndlessLevelList.Contains(2));

    const Track& t = DB::Track();
    EXPECT_EQ(t.OpenAppCount(), 7);
    EXPECT_EQ(t.LoginTime(), "03/01/2026 10:00:00");
    EXPECT_EQ(t.AdForPropTrack(), 2);
    EXPECT_EQ(t.LifetimeRevenue(), 2.5f);
    EXPECT_EQ(t.GashaponNum(), 14);

    const Bag& b = DB::Bag();
    EXPECT_EQ(b.Money(), 150);
    EXPECT_EQ(b.Energy(), 4);
    EXPECT_EQ(b.UnlimitedEnergy(), "20260101010000");
    EXPECT_EQ(b.EnergyAutoRecoveryUpLimit(), 6);
    EXPECT_EQ(b.EnergyAutoRecoveryTime(), "20260101000000");
    EXPECT_EQ(b.Star(), 2);
    // 3 set, 1 spent: the stored count already includes the spending.
    EXPECT_EQ(b.TrackNumber(), 2);
    EXPECT_EQ(b.UseTotalNum[PropID::Track], 1);
    EXPECT_EQ(b.GetUseNum(PropID::Track), 0);  // this run's spending starts again

    EXPECT_EQ(DB::Chest().IdLv(), 4);
    EXPECT_EQ(DB::Other().ReviveAdWatchNumber(), 2);
    EXPECT_EQ(DB::Account().Deviceid(), "d");
    EXPECT_EQ(DB::Account().LoginPlatform(), "lp");
}

TEST_F(RecordsTest, SettingTheCurrentLevelWritesNothing) {
    DB::User().SetCurLv(9);
    EXPECT_EQ(DB::User().CurLv(), 9);
    // The setter changes the value for this run without leaving a key behind.
    EXPECT_THAT(StoredKeys(store()), IsEmpty());
    Restart();
    EXPECT_EQ(DB::User().CurLv(), 0);
}

TEST_F(RecordsTest, AStoreWithOneFieldLoadsItOverTheDefaults) {
    StartWithStore({{"User.starNumber", PrefValue(int32_t{12})}});
    EXPECT_EQ(DB::User().StarNumber(), 12);
    // A key absent from the store keeps the default 1 instead of being read as 0, even though
    // another field of the same record was loaded.
    EXPECT_EQ(DB::User().MaxLv(), 1);
    EXPECT_EQ(DB::User().MaxEndlessLv(), 1);
    EXPECT_TRUE(DB::User().BMusic());
    EXPECT_EQ(DB::Chest().IdLv(), 1);
    EXPECT_EQ(DB::Bag().Money(), 0);
}

TEST_F(RecordsTest, StructuredFieldsLoadFromTheirStoredJson) {
    StartWithStore({
        {"User.levelStars", PrefValue(std::string(R"({"1":3,"12":1})"))},
        {"User.hardEndlessLevelList", PrefValue(std::string("[4,2]"))},
        {"Bag.useTotalNum", PrefValue(std::string(R"({"Track":4,"Money":10})"))},
        // An empty text gives no value: the field keeps its default.
        {"User.hardLevelList", PrefValue(std::string(""))},
    });
    const User& user = DB::User();
    // The JSON key "12" is turned back into the number 12.
    EXPECT_EQ(user.LevelStars[12], 1);
    EXPECT_EQ(user.LevelStars.Count(), 2u);
    ASSERT_EQ(user.HardEndlessLevelList.Count(), 2u);
    // The list keeps its stored order and is not sorted: 4 comes before 2.
    EXPECT_EQ(user.HardEndlessLevelList[0], 4);
    EXPECT_EQ(user.HardLevelList.Count(), 0u);
    EXPECT_EQ(DB::Bag().UseTotalNum[PropID::Track], 4);
    EXPECT_EQ(DB::Bag().UseTotalNum[PropID::Money], 10);
}

TEST_F(RecordsTest, TheWipeEmptiesTheStoreAndPutsEveryRecordBackToItsDefaults) {
    DB::User().SetMaxLv(9);
    DB::User().SetBMusic(false);
    DB::User().LevelStars.Add(3, 2, true);
    DB::Bag().SetMoney(500);
    DB::Bag().Modify(PropID::Track, -1, false, "");
    DB::Track().SetOpenAppCount(4);
    // This key belongs to none of the records, so it shows that the wipe clears the whole store
    // and not just the record fields.
    PlayerPrefsOperator::SetString("LanguageIdentify", "de");
    // Without this check the test could pass with nothing to wipe.
    ASSERT_FALSE(StoredKeys(store()).empty());

    BusLog bus;
    // Listening starts after the changes above, so the log holds only what the wipe raises.
    bus.ListenBare(std::string(DB::kInitLocalDataAll));
    bus.ListenCounts("Update.Money");
    DB::WipeAllData();

    EXPECT_THAT(StoredKeys(store()), IsEmpty());
    ExpectFreshDefaults();
    // The spending above also raised this run's counter, which has no stored key and must be reset
    // in memory.
    EXPECT_EQ(DB::Bag().GetUseNum(PropID::Track), 0);
    // The general event comes first. Update.Money then carries 0 as both old and new value, not
    // the former 500, so listeners see no loss.
    EXPECT_THAT(bus.lines, ElementsAre("InitLocalDataAll", "Update.Money 0 0"));
    // The wipe leaves a save waiting; the restart below shows that the emptied store is what the
    // next run finds.
    EXPECT_TRUE(PlayerPrefsOperator::IsSaveWaiting());

    // Nothing was written back: the next start is a first start.
    Restart();
    EXPECT_THAT(StoredKeys(store()), IsEmpty());
    ExpectFreshDefaults();
}

// The daily bookkeeping over a series of starts, each a new run of the game.
struct StartCase {
    const char* what;
    int y, mo, d, h;  // UTC time of the start
    // Expected result of DailyLogin(); true also means that the daily ad counters are reset.
    bool newDay;
    int openAppCount;
    int playDays;
    // Day of the year counted from 1: 10 March 2026 is 31 + 28 + 10 = 69.
    int lastLoginDay;
};

TEST_F(RecordsTest, DailyBookkeepingCountsStartsAndDaysByTheUtcDayOfTheYear) {
    // The rows build on each other through the store, so their order matters. A start counts as a
    // new day when its day number differs from the stored one, in either direction: going from 70
    // back to 69 adds a play day, while day 69 one year later does not. 31 December is 365 in 2026
    // and 366 in the leap year 2028.
    const StartCase starts[] = {
        {"first start", 2026, 3, 10, 8, true, 1, 1, 69},
        {"same day, later", 2026, 3, 10, 22, false, 2, 1, 69},
        {"next day", 2026, 3, 11, 0, true, 3, 2, 70},
        {"next day again", 2026, 3, 11, 23, false, 4, 2, 70},
        {"back on day 69", 2026, 3, 10, 12, true, 5, 3, 69},
        {"same day of the year, one year on", 2027, 3, 10, 12, false, 6, 3, 69},
        {"new year's eve", 2026, 12, 31, 12, true, 7, 4, 365},
        {"leap year's last day", 2028, 12, 31, 12, true, 8, 5, 366},
    };
    for (const StartCase& c : starts) {
        SCOPED_TRACE(c.what);
        Restart();
        // Set after Restart(), which would otherwise put back the clock reading of the previous
        // row.
        SetUtcNow(c.y, c.mo, c.d, c.h);
        // Values other than zero make the reset visible: a new day clears both, a repeated start
        // keeps 2 and 3.
        DB::Track().SetAdForEnergy(2);
        DB::Track().SetAdForPropTrack(3);

        // Read after the setters, so the difference below belongs to DailyLogin() alone: it must
        // flush exactly once, on a new day or not.
        const int64_t flushesBefore = store().stats().flushes;
        EXPECT_EQ(DB::DailyLogin(), c.newDay);
        EXPECT_EQ(store().stats().flushes, flushesBefore + 1);
        EXPECT_EQ(DB::Track().OpenAppCount(), c.openAppCount);
        EXPECT_EQ(DB::Track().PlayDays(), c.playDays);
        EXPECT_EQ(DB::Track().LastLoginDay(), c.lastLoginDay);
        EXPECT_EQ(DB::Track().AdForEnergy(), c.newDay ? 0 : 2);
        EXPECT_EQ(DB::Track().AdForPropTrack(), c.newDay ? 0 : 3);
    }
}

TEST_F(RecordsTest, DailyBookkeepingNotesTheLocalDateAndTimeOfTheStart) {
    ZoneScope zone("XST-8");  // eight hours ahead of UTC
    SetUtcNow(2026, 3, 1, 10, 0, 0);
    ASSERT_TRUE(DB::DailyLogin());
    // In UTC this is 1 March, day 31 + 28 + 1 = 60; the local time is 18:00 on the same date.
    EXPECT_EQ(DB::Track().LastLoginDay(), 60);

    // Local 2 March 07:05:09 is still 1 March in UTC: the same day for the counters.
    Restart();
    // 07:05:09 less eight hours is 23:05:09 UTC on 1 March, still day 60.
    SetLocalNow(2026, 3, 2, 7, 5, 9);
    EXPECT_FALSE(DB::DailyLogin());
    EXPECT_EQ(DB::Track().PlayDays(), 1);
    // The login time is updated even though no new day began, and it shows the local date, one day
    // ahead of the day used for counting.
    EXPECT_EQ(DB::Track().LoginTime(), "03/02/2026 07:05:09");
    // The current day is the local date at midnight, without the time of the start.
    EXPECT_EQ(DB::Track().dtCurDay, DateTime(2026, 3, 2));
    EXPECT_EQ(DB::Track().dtCurDay.Kind(), DateTimeKind::Local);
    EXPECT_EQ(*Stored("Track.loginTime"), PrefValue(std::string("03/02/2026 07:05:09")));
    // Both starts are counted, although they make up a single play day.
    EXPECT_EQ(*Stored("Track.openAppCount"), PrefValue(int32_t{2}));
}

}  // namespace
}  // namespace quillo::test
