// A dictionary field written while another program changed the same stored field: the entries this
// game changed win, the others keep what the other program stored, and the record learns them.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ProgressRecord.h"
#include "StoreFixture.h"
#include "datacenter/DataBatch.h"

namespace quillo::test {
namespace {

class DictionaryMergeTest : public StoreFixture {};

struct MergeCase {
    const char* label;
    const char* storedAtStart;              // what both programs read
    const char* writtenByTheOther;          // what the other program stored meanwhile
    std::function<void(Progress&)> change;  // what this game changes and saves
    std::map<int32_t, int32_t> expected;    // in the file and in the record afterwards
};

TEST_F(DictionaryMergeTest, EntriesChangedHereWinAndTheOthersKeepTheStoredValue) {
    const std::vector<MergeCase> cases = {
        {"each adds a level",
         R"({"1":3})",
         R"({"1":3,"2":3})",
         [](Progress& p) { p.LevelStars.Add(3, 2, true); },
         {{1, 3}, {2, 3}, {3, 2}}},
        {"this one improves a level, the other adds one",
         R"({"1":1})",
         R"({"1":1,"2":3})",
         [](Progress& p) {
             p.LevelStars.Set(1, 3);
             p.LevelStars.Save();
         },
         {{1, 3}, {2, 3}}},
        {"the other improved a level this one did not touch",
         R"({"1":1,"2":1})",
         R"({"1":3,"2":1})",
         [](Progress& p) {
             p.LevelStars.Set(2, 2);
             p.LevelStars.Save();
         },
         {{1, 3}, {2, 2}}},
        {"both changed the same level: this write is the later one",
         R"({"1":1})",
         R"({"1":2})",
         [](Progress& p) {
             p.LevelStars.Set(1, 3);
             p.LevelStars.Save();
         },
         {{1, 3}}},
    };
    for (const MergeCase& c : cases) {
        SCOPED_TRACE(c.label);
        Stop();
        platform::PrefsStore::Open(StorePath())->SetString("Progress.levelStars", c.storedAtStart);
        Start();
        Progress& progress = DataManager::I().Create<Progress>();
        DataManager::I().LoadData();

        platform::PrefsStore::Open(StorePath())->SetString("Progress.levelStars", c.writtenByTheOther);
        c.change(progress);

        EXPECT_EQ(progress.levelStarsField(), c.expected);
        Restart();
        Progress& again = DataManager::I().Create<Progress>();
        DataManager::I().LoadData();
        EXPECT_EQ(again.levelStarsField(), c.expected);
    }
}

TEST_F(DictionaryMergeTest, AWriteWithNobodyElseIsTheRecordsWholeValue) {
    Progress& progress = DataManager::I().Create<Progress>();
    DataManager::I().LoadData();
    progress.LevelStars.Set(1, 3);  // assigned without saving, written with the next save
    progress.LevelStars.Add(2, 1, true);
    Restart();
    Progress& again = DataManager::I().Create<Progress>();
    DataManager::I().LoadData();
    EXPECT_EQ(again.levelStarsField(), (std::map<int32_t, int32_t>{{1, 3}, {2, 1}}));
}

// Fields set in one batch are in the file together after it, and none of them before.
TEST_F(DictionaryMergeTest, ABatchReachesTheFileAtItsEnd) {
    Progress& progress = DataManager::I().Create<Progress>();
    DataManager::I().LoadData();
    auto reader = [&] {
        std::string error;
        auto store = platform::PrefsStore::OpenReadOnly(StorePath(), &error);
        EXPECT_NE(store, nullptr) << error;
        return store;
    };
    {
        DataBatch batch;
        progress.SetMaxLv(5);
        progress.LevelStars.Add(4, 3, true);
        {
            DataBatch nested;
            progress.SetBMusic(false);
        }
        EXPECT_FALSE(reader()->HasKey("Progress.maxLv"));
        EXPECT_FALSE(reader()->HasKey("Progress.bMusic"));
    }
    auto after = reader();
    EXPECT_EQ(after->GetInt("Progress.maxLv"), 5);
    EXPECT_EQ(after->GetInt("Progress.bMusic", 1), 0);
    EXPECT_EQ(after->GetString("Progress.levelStars"), R"({"4":3})");
}

}  // namespace
}  // namespace quillo::test
