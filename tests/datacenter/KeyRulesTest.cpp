// Which key each kind of save writes and hands to the server, seen through recording plants.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ProgressRecord.h"
#include "StoreFixture.h"
#include "support/LogCapture.h"

namespace quillo::test {
namespace {

using platform::PrefValue;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;

// Both kinds of plant append to one of these, in call order. The tests compare whole vectors, so
// an extra, missing or reordered entry fails them.
struct Recorded {
    std::vector<std::pair<std::string, PrefValue>> writes;  // (store key, encoded value)
    std::vector<std::pair<std::string, PrefValue>> handedOver;
    std::vector<std::string> initialized;
};

// Takes the place of the storage behind a record. Writes end up in the log instead of a store, and
// Read leaves the field alone.
class RecordingStoragePlant final : public IStoragePlant {
public:
    explicit RecordingStoragePlant(Recorded& log) : _log(&log) {}
    void Initialize(std::string_view dbName) override {
        // Keeps its own copy, since a string_view need not outlive the call. Initialize has to run
        // before the first Write: both overloads put this name in front of the key, and without it
        // maxLv would be logged as ".maxLv".
        _dbName = dbName;
        _log->initialized.push_back(_dbName);
    }
    void Read(DataModel&, const FieldInfo&) override {}
    void Write(std::string_view name, ValueRef value) override {
        // The name may already contain a dot: "useNum.Track" in the record Progress is logged as
        // "Progress.useNum.Track".
        _log->writes.emplace_back(_dbName + "." + std::string(name), value.Encode());
    }
    void Write(const FieldInfo& field, ValueRef value) override {
        _log->writes.emplace_back(_dbName + "." + field.name, value.Encode());
    }

private:
    Recorded* _log;
    std::string _dbName;
};

class RecordingServerPlant final : public ServerPlant {
public:
    RecordingServerPlant(IDispatchServlet& dispatch, std::string dbName, Recorded& log)
        : ServerPlant(dispatch, std::move(dbName)), _log(&log) {}
    // Logs the call before the base class handles it, so a hand-over is seen even when the base
    // class then queues nothing.
    void AddDataCache(std::string_view key, ValueRef value) override {
        _log->handedOver.emplace_back(std::string(key), value.Encode());
        ServerPlant::AddDataCache(key, value);
    }

private:
    Recorded* _log;
};

// Makes plants that all record into one log. They hold it by pointer, so the log must stay alive
// for as long as they record.
class RecordingCreator final : public IPlantCreator {
public:
    explicit RecordingCreator(Recorded& log) : _log(&log) {}
    // The name is dropped here because the storage plant gets it later through Initialize; the
    // server plant takes it in its constructor.
    std::unique_ptr<IStoragePlant> CreateStoragePlant(std::string_view) override {
        return std::make_unique<RecordingStoragePlant>(*_log);
    }
    std::unique_ptr<ServerPlant> CreateServerPlant(IDispatchServlet& dispatch,
                                                   std::string_view dbName) override {
        return std::make_unique<RecordingServerPlant>(dispatch, std::string(dbName), *_log);
    }

private:
    Recorded* _log;
};

class KeyRulesTest : public StoreFixture {
protected:
    // The creator is replaced before Create, so that the record is built with recording plants
    // from the start.
    KeyRulesTest() {
        DataManager::I().SetPlantCreator(std::make_unique<RecordingCreator>(log));
        progress = &DataManager::I().Create<Progress>();
    }
    Recorded log;
    // Refers to the record made in the constructor. The table test restarts the context and works
    // on a record of its own instead of this one.
    Progress* progress = nullptr;
};

// Booleans are expected in this form too: SetBMusic(false) is logged as Int(0).
PrefValue Int(int32_t v) {
    return PrefValue(v);
}
// Text is also the expected form of dictionaries, lists, 64-bit integers and doubles, so the
// int64_t -5 is compared as "-5".
PrefValue TextValue(const char* s) {
    return PrefValue(std::string(s));
}

// One row of the table. Both lists must match in full, so an empty list asserts that nothing was
// written or handed over.
struct SaveCase {
    const char* label;
    std::function<void(Progress&)> act;
    std::vector<std::pair<std::string, PrefValue>> writes;
    std::vector<std::pair<std::string, PrefValue>> handedOver;
};

// Runs each action on a new record. Taken together the rows show that Save goes by the policy of
// the field, which for a dotted key is the part before the dot, while SaveForced writes under the
// key as given and uses the policy only for the put check.
TEST_F(KeyRulesTest, EachSaveWritesAndHandsOverByTheKeyRules) {
    const std::vector<SaveCase> cases = {
        {"stored scalar, kept local",
         [](Progress& p) { p.SetBMusic(false); },
         {{"Progress.bMusic", Int(0)}},
         {}},
        {"stored scalar, also remote",
         [](Progress& p) { p.SetMaxLv(7); },
         {{"Progress.maxLv", Int(7)}},
         {{"maxLv", Int(7)}}},
        {"unstored field", [](Progress& p) { p.SetCurLv(9); }, {}, {}},
        {"a field name that is not stored, saved directly",
         [](Progress& p) { p.Assemble->Save("curLv", int32_t{9}); },
         {},
         {}},
        {"entry key writes the whole field",
         [](Progress& p) {
             // Set changes the map without saving. The save under "levelStars.12" then writes the
             // map as it stands, {"1":2}, with no entry 12, while the server gets exactly the key
             // and the value 3 that were passed.
             p.LevelStars.Set(1, 2);
             p.Assemble->Save("levelStars.12", int32_t{3});
         },
         {{"Progress.levelStars", TextValue(R"({"1":2})")}},
         {{"levelStars.12", Int(3)}}},
        {"entry key of an unknown field",
         [](Progress& p) { p.Assemble->Save("nosuch.12", int32_t{3}); },
         {},
         {}},
        {"entry key of an unstored field",
         [](Progress& p) { p.Assemble->Save("useNum.Track", int32_t{3}); },
         {},
         {}},
        {"forced save uses the key whole",
         [](Progress& p) { p.Assemble->SaveForced("useNum.Track", int32_t{2}, true); },
         {{"Progress.useNum.Track", Int(2)}},
         {}},
        {"forced save with put check of a remote field",
         [](Progress& p) { p.Assemble->SaveForced("maxLv.x", int32_t{2}, true); },
         {{"Progress.maxLv.x", Int(2)}},
         {{"maxLv.x", Int(2)}}},
        {"forced save without put check always hands over",
         [](Progress& p) { p.Assemble->SaveForced("anything", int32_t{2}, false); },
         {{"Progress.anything", Int(2)}},
         {{"anything", Int(2)}}},
        {"stored dictionary entry added with saving",
         [](Progress& p) { p.LevelStars.Add(12, 3, true); },
         {{"Progress.levelStars", TextValue(R"({"12":3})")}},
         {{"levelStars.12", Int(3)}}},
        {"stored dictionary entry added without saving",
         [](Progress& p) { p.LevelStars.Add(12, 3, false); },
         {},
         {}},
        {"stored dictionary saved whole",
         [](Progress& p) {
             // Set saves nothing, so the single write and hand-over come from Save. The enum key
             // is encoded by its member name, Track, and not by its number 3.
             p.UseTotalNum.Set(Item::Track, 4);
             p.UseTotalNum.Save();
         },
         {{"Progress.useTotalNum", TextValue(R"({"Track":4})")}},
         {{"useTotalNum", TextValue(R"({"Track":4})")}}},
        {"unstored dictionary entry goes under its own key",
         [](Progress& p) { p.UseNum.Add(Item::Track, 2, true); },
         {{"Progress.useNum.Track", Int(2)}},
         {}},
        {"list add and remove save the whole list",
         [](Progress& p) {
             // Adding 5 saves [5]. Adding 9 without saving makes [5,9] in memory only, and
             // removing 5 then saves [9]. Removing 42, which is not in the list, still saves,
             // hence the second [9].
             p.HardLevelList.Add(5, true);
             p.HardLevelList.Add(9, false);
             p.HardLevelList.Remove(5, true);
             p.HardLevelList.Remove(42, true);
         },
         {{"Progress.hardLevelList", TextValue("[5]")},
          {"Progress.hardLevelList", TextValue("[9]")},
          {"Progress.hardLevelList", TextValue("[9]")}},
         {{"hardLevelList", TextValue("[5]")},
          {"hardLevelList", TextValue("[9]")},
          {"hardLevelList", TextValue("[9]")}}},
        {"text and wide numbers",
         [](Progress& p) {
             // The 64-bit and double values are expected as text, while the float stays a float.
             // All four fields share the policy kSaveRemote, so each one is both written and
             // handed over.
             p.SetLoginTime("01/02/2026 03:04:05");
             p.SetTotalGold(-5);
             p.SetRevenue(0.25);
             p.SetPlaySeconds(1.5f);
         },
         {{"Progress.loginTime", TextValue("01/02/2026 03:04:05")},
          {"Progress.totalGold", TextValue("-5")},
          {"Progress.revenue", TextValue("0.25")},
          {"Progress.playSeconds", PrefValue(1.5f)}},
         {{"loginTime", TextValue("01/02/2026 03:04:05")},
          {"totalGold", TextValue("-5")},
          {"revenue", TextValue("0.25")},
          {"playSeconds", PrefValue(1.5f)}}},
    };
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.label);
        // The restart frees the name Progress, which Create refuses to bind a second time.
        Restart();
        // Assigned in place, because the recorders point at this object. Without it each row would
        // also be compared with the entries of the rows before it.
        log = {};
        DataManager::I().SetPlantCreator(std::make_unique<RecordingCreator>(log));
        Progress& p = DataManager::I().Create<Progress>();
        c.act(p);
        EXPECT_EQ(log.writes, c.writes);
        EXPECT_EQ(log.handedOver, c.handedOver);
    }
}

// The record's name defaults to its type name and can be given instead. It reaches Initialize and
// prefixes the store keys, so two records of one type keep separate entries.
TEST_F(KeyRulesTest, TheBindingSetsUpTheRecordUnderItsTypeName) {
    EXPECT_THAT(log.initialized, ElementsAre("Progress"));
    EXPECT_EQ(progress->Assemble, DataManager::I().Find("Progress"));
    EXPECT_EQ(progress->Assemble->DBName(), "Progress");
    Progress& named = DataManager::I().Create<Progress>("Other");
    EXPECT_THAT(log.initialized, ElementsAre("Progress", "Other"));
    named.SetMaxLv(3);
    EXPECT_THAT(log.writes, ElementsAre(Pair("Other.maxLv", Int(3))));
}

// Checks the bound policies against the rows of BaseProgress::Fields(). curLv has no policy there
// and so gets the default one, and a name outside the table gives null.
TEST_F(KeyRulesTest, TheBindingKnowsEveryFieldsPolicy) {
    // ValueType and fields() are reached through AssembleBase, so the cast has to succeed before
    // the checks can go on.
    auto* binding = dynamic_cast<AssembleBase*>(progress->Assemble);
    ASSERT_NE(binding, nullptr);
    EXPECT_EQ(*binding->ValueType("curLv"), kDefaultValueType);
    EXPECT_EQ(*binding->ValueType("levelStars"),
              DBValueAttribute(DBStoreType::Save, DBPutType::Remote, DBMergeType::Max));
    EXPECT_EQ(*binding->ValueType("bMusic"),
              DBValueAttribute(DBStoreType::Permanent, DBPutType::Local, DBMergeType::Remote));
    EXPECT_EQ(binding->ValueType("LevelStars"), nullptr);  // the public wrapper is not a field
    // One for each row of BaseProgress::Fields(); adding a field there changes this number.
    EXPECT_EQ(binding->fields().size(), 11u);
}

// The table has maxLv but no maxLevel. The save must end in one error that names the key, with no
// entry written under it.
TEST_F(KeyRulesTest, SavingAnUnknownFieldIsReportedAndWritesNothing) {
    LogCapture logged;
    progress->Assemble->Save("maxLevel", int32_t{3});
    EXPECT_THAT(log.writes, IsEmpty());
    ASSERT_EQ(logged.entries.size(), 1u);
    EXPECT_EQ(logged.entries[0].type, platform::LogType::Error);
    EXPECT_NE(logged.entries[0].text.find("maxLevel"), std::string::npos);
}

TEST_F(KeyRulesTest, AValueOfAnotherTypeWritesTheFieldsOwnValue) {
    LogCapture logged;
    progress->SetMaxLv(4);
    // Drops the write made by SetMaxLv, so that only the mismatched save below is counted.
    log.writes.clear();
    // A 64-bit value would be stored as text and read back as 0 by the int field.
    progress->Assemble->Save("maxLv", int64_t{4});
    EXPECT_THAT(log.writes, ElementsAre(Pair("Progress.maxLv", Int(4))));
    EXPECT_EQ(logged.entries.size(), 1u);
}

// useNum has no store policy, so it cannot be saved as a whole. Its entries are saved one at a
// time under their own keys, as Add with saving does in the table above.
TEST_F(KeyRulesTest, SavingAnUnstoredDictionaryWholeLogsAndSavesNothing) {
    LogCapture logged;
    progress->UseNum.Set(Item::Track, 2);
    progress->UseNum.Save();
    EXPECT_THAT(log.writes, IsEmpty());
    ASSERT_EQ(logged.entries.size(), 1u);
    EXPECT_EQ(logged.entries[0].type, platform::LogType::Error);
    EXPECT_EQ(logged.entries[0].text, "存储属性为DBStoreType.None时，请使用Save(Key)");
}

TEST_F(KeyRulesTest, DictionaryAndListWrappersWorkOnTheRecordsFields) {
    progress->LevelStars.Add(3, 2, false);
    EXPECT_EQ(progress->LevelStars[3], 2);
    // Unlike operator[] of std::map, a missing key throws. The failed TryGetValue further down
    // shows that no entry 4 was inserted either.
    EXPECT_THROW(progress->LevelStars[4], std::out_of_range);
    // Add refuses a key that is present and keeps the old value 2. Saving was asked for, yet
    // nothing is written, as the empty log below confirms.
    EXPECT_THROW(progress->LevelStars.Add(3, 1, true), std::invalid_argument);
    EXPECT_EQ(progress->LevelStars[3], 2);
    int32_t out = -1;
    EXPECT_FALSE(progress->LevelStars.TryGetValue(4, out));
    EXPECT_EQ(out, -1);
    EXPECT_TRUE(progress->LevelStars.TryGetValue(3, out));
    EXPECT_EQ(out, 2);
    // Set overwrites where Add would throw. The new value shows in the record's own map because
    // the wrapper works on that field.
    progress->LevelStars.Set(3, 3);
    EXPECT_EQ(progress->levelStarsField().at(3), 3);
    EXPECT_THAT(log.writes, IsEmpty());

    progress->HardLevelList.Add(5, false);
    progress->HardLevelList.Add(6, false);
    progress->HardLevelList.Add(5, false);
    // Only the first match goes: [5,6,5] becomes [6,5].
    progress->HardLevelList.Remove(5, false);
    ASSERT_EQ(progress->HardLevelList.Count(), 2u);
    EXPECT_EQ(progress->HardLevelList[0], 6);
    EXPECT_EQ(progress->HardLevelList[1], 5);
    EXPECT_THROW(progress->HardLevelList[2], std::out_of_range);
}

// Handing over and queueing are separate steps. The setter reaches the server plant once, but
// without a login the plant's cache stays empty.
TEST_F(KeyRulesTest, NothingIsQueuedForTheServerWithoutALogin) {
    progress->SetMaxLv(7);
    EXPECT_EQ(log.handedOver.size(), 1u);
    EXPECT_FALSE(DataManager::I().Logined());
    EXPECT_EQ(progress->Assemble->GetServer().CachedCount(), 0u);
}

}  // namespace
}  // namespace quillo::test
