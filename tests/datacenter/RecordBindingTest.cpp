// Records bound to the real preference store: defaults, loading over them, restarts and the wipe.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "ProgressRecord.h"
#include "StoreFixture.h"
#include "support/LogCapture.h"

namespace quillo::test {
namespace {

using platform::PrefValue;
using testing::ElementsAre;
using testing::IsEmpty;

// Lets a test act out several runs of the game on one data folder, with the real store behind the
// record.
class RecordBindingTest : public StoreFixture {
protected:
    // The record is created before LoadData, so that it is there to be filled. After a Restart
    // this has to be called again, as the earlier reference belongs to the context that ended.
    Progress& CreateAndLoad() {
        Progress& p = DataManager::I().Create<Progress>();
        DataManager::I().LoadData();
        return p;
    }
    // Entries written by a previous run of the game.
    void Preload(const std::map<std::string, PrefValue>& entries) {
        // The context is stopped first and started only after the file is released, so the two
        // never have the store open at once and the new context finds the entries when it opens
        // it.
        Stop();
        auto file = platform::PrefsStore::Open(StorePath());
        for (const auto& [key, value] : entries)
            ASSERT_TRUE(file->Set(key, value));
        file.reset();
        Start();
    }
    // Repeats the defaults from BaseProgress::Fields(), so a default changed there has to be
    // changed here as well.
    static void ExpectDefaults(const Progress& p) {
        EXPECT_TRUE(p.BMusic());
        EXPECT_EQ(p.MaxLv(), 1);
        EXPECT_EQ(p.CurLv(), 0);
        EXPECT_EQ(p.PlaySeconds(), 0.0f);
        EXPECT_EQ(p.LoginTime(), "");
        EXPECT_EQ(p.TotalGold(), 0);
        EXPECT_EQ(p.Revenue(), 0.0);
        EXPECT_THAT(p.levelStarsField(), IsEmpty());
        EXPECT_EQ(p.HardLevelList.Count(), 0u);
        EXPECT_EQ(p.UseNum.Count(), 0u);
        EXPECT_THAT(p.useTotalNumField(), IsEmpty());
    }
};

// Loading from an empty store must leave the defaults in place without writing them back, and must
// call each of the two load hooks once.
TEST_F(RecordBindingTest, AFreshInstallHoldsTheDefaultsAndAnEmptyStore) {
    Progress& p = CreateAndLoad();
    ExpectDefaults(p);
    EXPECT_TRUE(store().Entries().empty());
    EXPECT_EQ(p.beforeReadCalls, 1);
    EXPECT_EQ(p.afterReadCalls, 1);
}

// Each stored field gets a value other than its default, so one that failed to load would show.
// curLv and useNum are changed too, but have to come back as defaults because they are not stored.
TEST_F(RecordBindingTest, EveryStoredFieldSurvivesARestart) {
    {
        // The inner block keeps this reference from being used after Restart, which ends the
        // context it came from.
        Progress& p = CreateAndLoad();
        p.SetBMusic(false);
        p.SetMaxLv(42);
        p.SetCurLv(17);
        p.SetPlaySeconds(12.5f);
        p.SetLoginTime("03/04/2026 10:11:12");
        // Too large for 32 bits, so the check after the restart also proves that the full width
        // survives being stored as text.
        p.SetTotalGold(5000000000);
        p.SetRevenue(0.015);
        p.LevelStars.Add(1, 3, true);
        p.LevelStars.Add(2, 1, true);
        p.HardLevelList.Add(5, true);
        p.HardLevelList.Add(9, true);
        p.UseTotalNum.Add(Item::Track, 4, true);
        p.UseNum.Set(Item::Track, 4);
    }
    // std::map keeps its keys in ascending order, so the stored text can be compared literally.
    EXPECT_EQ(*Stored("Progress.levelStars"), PrefValue(std::string(R"({"1":3,"2":1})")));
    EXPECT_EQ(*Stored("Progress.hardLevelList"), PrefValue(std::string("[5,9]")));
    EXPECT_EQ(*Stored("Progress.useTotalNum"), PrefValue(std::string(R"({"Track":4})")));
    EXPECT_FALSE(store().HasKey("Progress.curLv"));
    EXPECT_FALSE(store().HasKey("Progress.useNum"));
    Restart();
    Progress& p = CreateAndLoad();
    EXPECT_FALSE(p.BMusic());
    EXPECT_EQ(p.MaxLv(), 42);
    EXPECT_EQ(p.CurLv(), 0);
    EXPECT_EQ(p.PlaySeconds(), 12.5f);
    EXPECT_EQ(p.LoginTime(), "03/04/2026 10:11:12");
    EXPECT_EQ(p.TotalGold(), 5000000000);
    EXPECT_EQ(p.Revenue(), 0.015);
    EXPECT_EQ(p.levelStarsField(), (std::map<int32_t, int32_t>{{1, 3}, {2, 1}}));
    ASSERT_EQ(p.HardLevelList.Count(), 2u);
    EXPECT_EQ(p.HardLevelList[1], 9);
    EXPECT_EQ(p.useTotalNumField(), (std::map<Item, int32_t>{{Item::Track, 4}}));
    EXPECT_EQ(p.UseNum.Count(), 0u);
}

// The store holds only maxLv, which goes from its default 1 to 12. levelStars has no entry and
// keeps the {4: 2} set before the load, so loading does not reset a field it finds nothing for.
TEST_F(RecordBindingTest, LoadingReadsOnlyWhatTheStoreHasOverTheDefaults) {
    Preload({{"Progress.maxLv", PrefValue(int32_t{12})}});
    Progress& p = DataManager::I().Create<Progress>();
    p.LevelStars.Set(4, 2);  // in memory before the load, as a record may be touched early
    DataManager::I().LoadData();
    EXPECT_EQ(p.MaxLv(), 12);
    EXPECT_EQ(p.levelStarsField(), (std::map<int32_t, int32_t>{{4, 2}}));
    EXPECT_TRUE(p.BMusic());
    EXPECT_EQ(p.TotalGold(), 0);
}

// A bad entry does not stop the load. Scalars fall to zero or false, even where the default is 1
// or true, while the containers keep what they held.
TEST_F(RecordBindingTest, StoredValuesOfTheWrongKindReadAsTheirTypeSays) {
    Preload({
        {"Progress.maxLv", PrefValue(std::string("12"))},           // text for an int: 0
        {"Progress.bMusic", PrefValue(int32_t{2})},                 // only 1 is true
        {"Progress.playSeconds", PrefValue(int32_t{3})},            // int for a float: 0
        {"Progress.totalGold", PrefValue(std::string("lots"))},     // unparsable: 0
        {"Progress.levelStars", PrefValue(std::string(""))},        // empty: keeps the default
        {"Progress.hardLevelList", PrefValue(std::string("[5,"))},  // broken: keeps the default
        {"Progress.curLv", PrefValue(int32_t{8})},                  // unstored fields are read too
        {"Progress.useNum.Track", PrefValue(int32_t{2})},           // entry keys are never read
    });
    LogCapture logged;  // the run that reads the entries back
    Progress& p = DataManager::I().Create<Progress>();
    // Puts something in the list, so that the check after the load can tell a list left alone from
    // one that was cleared.
    p.HardLevelList.Add(1, false);
    DataManager::I().LoadData();
    EXPECT_EQ(p.MaxLv(), 0);
    EXPECT_FALSE(p.BMusic());
    EXPECT_EQ(p.PlaySeconds(), 0.0f);
    EXPECT_EQ(p.TotalGold(), 0);
    EXPECT_THAT(p.levelStarsField(), IsEmpty());
    ASSERT_EQ(p.HardLevelList.Count(), 1u);
    EXPECT_EQ(p.HardLevelList[0], 1);
    EXPECT_EQ(p.CurLv(), 8);
    EXPECT_EQ(p.UseNum.Count(), 0u);
    // Of all the mismatched entries only the list text that cannot be parsed gives a warning, and
    // it names the full store key. Log entries of other types are not counted.
    std::vector<std::string> warnings;
    for (const auto& e : logged.entries)
        if (e.type == platform::LogType::Warning) warnings.push_back(e.text);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("Progress.hardLevelList"), std::string::npos);
}

// Two records of one type read only the entries under their own name, and the manager lists them
// in the order they were created.
TEST_F(RecordBindingTest, RecordsLoadInCreationOrderUnderTheirOwnNames) {
    Preload({{"Progress.maxLv", PrefValue(int32_t{3})}, {"Second.maxLv", PrefValue(int32_t{4})}});
    Progress& first = DataManager::I().Create<Progress>();
    Progress& second = DataManager::I().Create<Progress>("Second");
    DataManager::I().LoadData();
    EXPECT_EQ(first.MaxLv(), 3);
    EXPECT_EQ(second.MaxLv(), 4);
    ASSERT_EQ(DataManager::I().assembles().size(), 2u);
    EXPECT_EQ(DataManager::I().assembles()[0]->DBName(), "Progress");
    EXPECT_EQ(DataManager::I().assembles()[1]->DBName(), "Second");
}

TEST_F(RecordBindingTest, LoadDataCallsBackAfterLoading) {
    Preload({{"Progress.maxLv", PrefValue(int32_t{3})}});
    Progress& p = DataManager::I().Create<Progress>();
    int seen = 0;
    // Seeing 3 and not the default 1 shows that the callback runs once the values are in place. It
    // has also run by the time LoadData returns, as the check follows directly.
    DataManager::I().LoadData([&] { seen = p.MaxLv(); });
    EXPECT_EQ(seen, 3);
}

// Both calls come down to the name Progress. Refusing them must leave a single binding, and the
// first record must still be able to save.
TEST_F(RecordBindingTest, ANameUsedTwiceIsRefused) {
    Progress& p = DataManager::I().Create<Progress>();
    EXPECT_THROW(DataManager::I().Create<Progress>(), std::logic_error);
    EXPECT_THROW(DataManager::I().Create<Progress>("Progress"), std::logic_error);
    EXPECT_EQ(DataManager::I().assembles().size(), 1u);
    p.SetMaxLv(2);  // the first binding is untouched
    EXPECT_EQ(*Stored("Progress.maxLv"), PrefValue(int32_t{2}));
}

TEST_F(RecordBindingTest, AWipeEmptiesTheStoreAndRestoresDefaultsWithoutWriting) {
    Progress& p = CreateAndLoad();
    p.SetMaxLv(9);
    p.SetBMusic(false);
    p.LevelStars.Add(1, 3, true);
    // A key that belongs to no record, to show that the wipe empties the whole store and not only
    // the records' entries.
    PlayerPrefsOperator::SetString("LanguageIdentify", "fr");

    // The wipe takes two steps: the store is emptied, then the records in memory go back to their
    // defaults. The second step must not save, or the store would hold entries again.
    PlayerPrefsOperator::DeleteAll();
    DataManager::I().InitLocalDataAll();
    ExpectDefaults(p);
    EXPECT_TRUE(store().Entries().empty());
    Restart();
    Progress& again = CreateAndLoad();
    ExpectDefaults(again);
    EXPECT_TRUE(store().Entries().empty());
    // Saving works again after the wipe, and only the changed field is stored; the other defaults
    // stay out.
    again.SetMaxLv(2);
    EXPECT_THAT(store().Entries(), ElementsAre(testing::Pair("Progress.maxLv", PrefValue(int32_t{2}))));
}

// A record whose table names a field twice cannot be bound.
class BrokenRecord final : public DataModel {
public:
    BrokenRecord() { InitData(); }
    static RecordFields Fields() {
        // The rows point at different members, so the repeated name alone is what makes the table
        // invalid.
        return {DBField("a", &BrokenRecord::a, 1), DBField("a", &BrokenRecord::b, 2)};
    }
    void InitData() override { Fields().ApplyDefaults(*this); }

private:
    int32_t a;
    int32_t b;
};

// Besides the exception, Find must return null, so that no half-made binding stays registered
// under the name.
TEST_F(RecordBindingTest, AFieldTableWithARepeatedNameIsRefused) {
    EXPECT_THROW(DataManager::I().Create<BrokenRecord>(), std::logic_error);
    EXPECT_EQ(DataManager::I().Find("BrokenRecord"), nullptr);
}

// A record whose table lists the fields of another record type cannot be bound.
class Borrower final : public DataModel {
public:
    // These rows point at members of BaseProgress, and Borrower does not derive from it.
    static RecordFields Fields() { return BaseProgress::Fields(); }
    // Applies no defaults, so the mismatch is met when the table is bound and not while the record
    // is being constructed.
    void InitData() override {}
};

TEST_F(RecordBindingTest, AFieldTableOfAnotherRecordTypeIsRefused) {
    EXPECT_THROW(DataManager::I().Create<Borrower>(), std::logic_error);
    EXPECT_EQ(DataManager::I().Find("Borrower"), nullptr);
}

}  // namespace
}  // namespace quillo::test
