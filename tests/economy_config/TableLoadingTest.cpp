// Reading row tables and the start-up load of every table and constant file.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "economy/ConfigManager.h"
#include "economy/ConstManager.h"
#include "platform/Log.h"
#include "support/ContextFixture.h"

namespace quillo {
namespace {

// Covers two layers of config loading. ConfigManager::ParseTable turns a JSON array into typed
// rows and returns either the rows or an error text. ConfigManager::Initialize reads ten table and
// constant files and returns false if one of them fails. The ParseTable tests pass text directly,
// while the ConfigLoad tests write asset files first, load them, and then look at the tables, the
// holders' Instance(), Problems() and the captured log. Tables and holders are reached through
// static accessors but start fresh with each GameContext, which the last test proves.
TEST(ParseTable, ReadsRowsInFileOrderWithDefaultsForMissingKeys) {
    auto rows = ConfigManager::ParseTable<cfgLevelData>(
        R"([{"Id": 7, "Pools": 2, "LevelShape": "L7", "DecorativeModel": [1], "RailNum": 9, "StarRating": [9, 7, 5]},
            {"Id": 3, "RailNum": 4.0}])",
        "Json/cfgLevelData");
    ASSERT_TRUE(rows) << rows.error();
    ASSERT_EQ(rows->size(), 2u);
    EXPECT_EQ(rows.value()[0], (cfgLevelData{7, 2, "L7", {1}, 9, {9, 7, 5}}));
    EXPECT_EQ(rows.value()[1], (cfgLevelData{3, 0, "", {}, 4, {}}));
}

TEST(ParseTable, ReadsFlagsAndStrings) {
    auto chests = ConfigManager::ParseTable<cfgLevelChest>(
        R"([{"Index": 1, "LevelId": 5, "Rewards": "0:100", "IsUnLockAtlas": true}])", "chest");
    ASSERT_TRUE(chests) << chests.error();
    // at(0) throws when there is no row, so an empty result fails the test instead of reading out
    // of bounds.
    EXPECT_EQ(chests.value().at(0), (cfgLevelChest{1, 5, "0:100", true}));
}

// Success with no rows differs from failure: the result tests true although the table in it is
// empty.
TEST(ParseTable, AnEmptyArrayIsAnEmptyTable) {
    auto rows = ConfigManager::ParseTable<cfgLevelReward>("[]", "r");
    ASSERT_TRUE(rows);
    EXPECT_TRUE(rows->empty());
}

TEST(ParseTable, ListsUnknownKeysAsNotices) {
    std::vector<std::string> notices;
    auto rows =
        ConfigManager::ParseTable<cfgLevelFixed>(R"([{"LevelNum": 1, "Levelid": 4}])", "fixed", &notices);
    ASSERT_TRUE(rows);
    // "Levelid" differs from LevelId only in case, yet it does not match, so the field keeps its
    // default of 0 and the key is reported. Rows are counted from 0 in the message.
    EXPECT_EQ(rows.value()[0].LevelId, 0);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], "fixed: row 0: unknown key \"Levelid\" is ignored");
}

// The text is a whole file here, not a fragment, since some cases break the outer array itself.
struct BadTableCase {
    const char* text;
    const char* message;  // the whole error after "Json/cfgLevelData: "
};

class ParseTableErrors : public testing::TestWithParam<BadTableCase> {};

TEST_P(ParseTableErrors, NameTheFileRowAndKey) {
    auto rows = ConfigManager::ParseTable<cfgLevelData>(GetParam().text, "Json/cfgLevelData");
    ASSERT_FALSE(rows);
    // The full text is compared, so file, row, key and reason must appear in exactly this order.
    EXPECT_EQ(rows.error(), std::string("Json/cfgLevelData: ") + GetParam().message);
}

// Tables are stricter than constant files: the text "1" is not converted to an integer and 2.5 is
// not rounded. 4294967296 is 2 to the power 32 and would turn into 0 if it were cut to 32 bits.
// For an overflow the position is the end of the number: 1E+999 fills columns 24 to 29 of the
// second line. Such a failure happens before any row is read, so its message has no row or key.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseTableErrors,
    testing::Values(BadTableCase{R"({"Id": 1})", "expected an array of rows, got an object"},
                    BadTableCase{R"([{"Id": 1}, 5])", "row 1: expected an object, got an integer"},
                    BadTableCase{R"([{"Id": "1"}])", "row 0: key \"Id\": expected an integer, got a string"},
                    BadTableCase{R"([{"RailNum": 2.5}])",
                                 "row 0: key \"RailNum\": expected a whole number in the 32-bit range"},
                    BadTableCase{R"([{"RailNum": 4294967296}])",
                                 "row 0: key \"RailNum\": expected a whole number in the 32-bit range"},
                    BadTableCase{R"([{"LevelShape": 12}])",
                                 "row 0: key \"LevelShape\": expected a string, got an integer"},
                    BadTableCase{R"([{"StarRating": 5}])",
                                 "row 0: key \"StarRating\": expected an array of integers, got an integer"},
                    BadTableCase{R"([{"StarRating": [5, null]}])",
                                 "row 0: key \"StarRating\": element 1: expected an integer, got null"},
                    BadTableCase{R"([{"RailNum": 1e999}])",
                                 "not valid JSON (number overflow parsing '1e999' at line 1, column 18)"},
                    BadTableCase{"[{\"Id\": 1},\n {\"StarRating\": [5, 4, 1E+999]}]",
                                 "not valid JSON (number overflow parsing '1E+999' at line 2, column 29)"}));

TEST(ParseTable, NotJsonGivesTheParserPosition) {
    auto rows = ConfigManager::ParseTable<cfgTrainShow>("[{\"Id\": 1,}]", "Json/cfgTrainShow");
    ASSERT_FALSE(rows);
    // Only the prefix and the line number are fixed; the rest of the sentence belongs to the JSON
    // parser.
    EXPECT_EQ(rows.error().rfind("Json/cfgTrainShow: not valid JSON (", 0), 0u) << rows.error();
    EXPECT_NE(rows.error().find("line 1"), std::string::npos) << rows.error();
}

// --- start-up load -------------------------------------------------------------------------------------

class ConfigLoad : public test::ContextFixture {
protected:
    // The console is turned off and each log message is kept in logged, so tests can check the
    // type, text and number of messages.
    void SetUp() override {
        runtime().log().SetConsole(false);
        // The sink holds this, so it must not be called once the fixture is gone. The message
        // arrives as a view and is stored as a std::string, so the entry stays valid after the
        // call.
        runtime().log().SetSink(
            [this](platform::LogType type, std::string_view message) { logged.emplace_back(type, message); });
    }

    // A complete, minimal set of files.
    void WriteAllFiles() {
        WriteAsset("Json/Const/ads_const.json", R"({"BannerUnlockLevel": 4})");
        WriteAsset("Json/Const/base_const.json", R"({"InitialtEnergyNum": 5, "EnergyRecoverCycle": 1800})");
        WriteAsset("Json/Chest/cfgLevelChest.json", "[]");
        WriteAsset("Json/cfgLevelData.json", R"([{"Id": 1, "LevelShape": "A", "RailNum": 3}])");
        WriteAsset("Json/cfgLevelLoopStage.json",
                   R"([{"Id": 1, "LoopOrder": 1, "PoolIds": [1], "StartLevel": 2}])");
        WriteAsset("Json/cfgLevelFixed.json", R"([{"LevelNum": 1, "LevelId": 1, "ResourcesId": 1}])");
        WriteAsset("Json/cfgLevelReward.json", R"([{"Id": 1, "LevelId": 1, "GoldReward": "20"}])");
        WriteAsset("Json/cfgTrainShow.json", R"([{"Id": 1, "MapScene": "S"}])");
        WriteAsset("Json/cfgGuildShow.json", R"([{"LevelNum": 1, "GetGuideStatus": 1}])");
        WriteAsset("Json/Const/level_const.json", R"({"EndlessChapterLevelShowLimit": 10})");
    }

    // Entries stay in the order in which they were logged.
    std::vector<std::pair<platform::LogType, std::string>> logged;
};

TEST_F(ConfigLoad, EverythingIsEmptyBeforeInitialize) {
    EXPECT_TRUE(ConfigManager::cfgLevelData().empty());
    EXPECT_TRUE(ConfigManager::cfgLevelFixed().empty());
    // base_const is zero until a file fills it, whereas ConstManager below has its values without
    // any file being loaded.
    EXPECT_EQ(base_const::Instance().InitialtEnergyNum, 0);
    EXPECT_EQ(ConstManager::Instance().EndlessLevelTexture, (std::vector<std::int32_t>{1, 2, 3, 4}));
    EXPECT_FLOAT_EQ(ConstManager::Instance().NoPassLevelTime, 3.0f);
}

TEST_F(ConfigLoad, ReadsEveryFileInTheStartUpOrder) {
    WriteAllFiles();
    std::vector<std::string> asked;
    // The replacement source notes each path and then forwards to the built-in resources, so the
    // load still succeeds. It holds asked by reference and so must not be used after this test
    // ends.
    ConfigManager::SetTextSource([&](std::string_view path) {
        asked.emplace_back(path);
        return runtime().resources().LoadBuiltinText(path);
    });
    ASSERT_TRUE(ConfigManager::Initialize());
    // Paths are requested without the .json extension. The order matters to other tests as well,
    // since Problems() lists failures in the order of loading.
    EXPECT_EQ(asked,
              (std::vector<std::string>{"Json/Const/ads_const", "Json/Const/base_const",
                                        "Json/Chest/cfgLevelChest", "Json/cfgLevelData",
                                        "Json/cfgLevelLoopStage", "Json/cfgLevelFixed", "Json/cfgLevelReward",
                                        "Json/cfgTrainShow", "Json/cfgGuildShow", "Json/Const/level_const"}));
    EXPECT_TRUE(ConfigManager::Problems().empty());
}

TEST_F(ConfigLoad, FillsTablesAndHoldersFromTheBuiltInResources) {
    WriteAllFiles();
    ASSERT_TRUE(ConfigManager::Initialize());
    ASSERT_EQ(ConfigManager::cfgLevelData().size(), 1u);
    EXPECT_EQ(ConfigManager::cfgLevelData()[0].LevelShape, "A");
    EXPECT_EQ(ConfigManager::cfgLevelLoopStage().at(0).PoolIds, (IntList{1}));
    EXPECT_EQ(ConfigManager::cfgTrainShow().at(0).MapScene, "S");
    EXPECT_EQ(ConfigManager::cfgGuildShow().at(0).GetGuideStatus, 1);
    EXPECT_EQ(ConfigManager::cfgLevelReward().at(0).GoldReward, "20");
    EXPECT_EQ(base_const::Instance().EnergyRecoverCycle, 1800);
    EXPECT_EQ(ads_const::Instance().BannerUnlockLevel, 4);
    EXPECT_EQ(level_const::Instance().EndlessChapterLevelShowLimit, 10);
}

TEST_F(ConfigLoad, ALocalCopyInTheDataFolderDoesNotReplaceABuiltInTable) {
    WriteAllFiles();
    WriteLocal("Json/cfgLevelData.json", R"([{"Id": 99}])");
    ASSERT_TRUE(ConfigManager::Initialize());
    // Id 1 comes from the asset and 99 from the local copy, so the value shows which file was
    // read.
    EXPECT_EQ(ConfigManager::cfgLevelData().at(0).Id, 1);
}

TEST_F(ConfigLoad, AMissingFileLogsAWarningAndTheOthersStillLoad) {
    WriteAllFiles();
    // The full set is written first and one file is then removed, so that file is the only
    // possible cause of the failure.
    ASSERT_TRUE(platform::fs::Remove(assets / "Json/cfgLevelData.json"));
    EXPECT_FALSE(ConfigManager::Initialize());
    EXPECT_TRUE(ConfigManager::cfgLevelData().empty());
    EXPECT_EQ(ConfigManager::cfgLevelFixed().size(), 1u);
    // level_const is the last file in the load order, so its value shows that loading went on past
    // the missing one.
    EXPECT_EQ(level_const::Instance().EndlessChapterLevelShowLimit, 10);
    ASSERT_EQ(logged.size(), 1u);
    // A missing file is a warning, while a file that cannot be parsed is logged as an error, as
    // the next test shows.
    EXPECT_EQ(logged[0].first, platform::LogType::Warning);
    EXPECT_EQ(logged[0].second, "load text error file:Json/cfgLevelData");
    EXPECT_EQ(ConfigManager::Problems(), (std::vector<std::string>{"Json/cfgLevelData: file is missing"}));
}

TEST_F(ConfigLoad, AMalformedFileIsReportedAndLeavesItsTableEmpty) {
    WriteAllFiles();
    WriteAsset("Json/cfgLevelFixed.json", R"([{"LevelNum": 1, "LevelId": "one"}])");
    WriteAsset("Json/Const/base_const.json", R"({"InitialtEnergyNum": 5, "EnergyRecoverCycle": "soon"})");
    // The file offers a valid 5 for this key before the bad EnergyRecoverCycle. Keeping the 2
    // proves that the valid part of a bad constant file is dropped too.
    base_const::Instance().InitialtEnergyNum = 2;
    EXPECT_FALSE(ConfigManager::Initialize());
    EXPECT_TRUE(ConfigManager::cfgLevelFixed().empty());
    EXPECT_EQ(ConfigManager::cfgLevelData().size(), 1u);
    EXPECT_EQ(base_const::Instance().InitialtEnergyNum, 2) << "a bad constant file assigns nothing";
    // base_const comes before cfgLevelFixed because it is loaded earlier. The two tests below rely
    // on that order.
    ASSERT_EQ(ConfigManager::Problems().size(), 2u);
    EXPECT_NE(ConfigManager::Problems()[0].find("Json/Const/base_const: key \"EnergyRecoverCycle\""),
              std::string::npos);
    EXPECT_NE(ConfigManager::Problems()[1].find("Json/cfgLevelFixed: row 0: key \"LevelId\""),
              std::string::npos);
    ASSERT_EQ(logged.size(), 2u) << "each bad file is logged once";
    for (const auto& [type, message] : logged)
        EXPECT_EQ(type, platform::LogType::Error) << message;
}

TEST_F(ConfigLoad, InitializeStartsFromEmptyTablesButKeepsConstants) {
    WriteAllFiles();
    ASSERT_TRUE(ConfigManager::Initialize());
    // The extra row makes two. If the second load added to the table there would be three, so a
    // size of 1 shows that the table was emptied first.
    ConfigManager::cfgLevelData().push_back(cfgLevelData{});
    // This version leaves out EnergyRecoverCycle. Constants are not reset between loads, so the
    // 1800 from the first load has to survive.
    WriteAsset("Json/Const/base_const.json", R"({"InitialtEnergyNum": 7})");
    ASSERT_TRUE(ConfigManager::Initialize());
    EXPECT_EQ(ConfigManager::cfgLevelData().size(), 1u);
    EXPECT_EQ(base_const::Instance().InitialtEnergyNum, 7);
    EXPECT_EQ(base_const::Instance().EnergyRecoverCycle, 1800) << "a key gone from the file keeps its value";
}

TEST_F(ConfigLoad, LoadersReadTheirOwnPathOrAnother) {
    WriteAllFiles();
    WriteAsset("Json/Other/levels.json", R"([{"Id": 5}, {"Id": 6}])");
    // A loader works without Initialize. With no argument it reads its own path, where
    // WriteAllFiles put a single row.
    auto own = cfgLevelDataLoader::Deserialize();
    ASSERT_TRUE(own);
    EXPECT_EQ(own->size(), 1u);
    auto other = cfgLevelDataLoader::Deserialize("Json/Other/levels");
    ASSERT_TRUE(other);
    EXPECT_EQ(other->at(1).Id, 6);
    // A missing path gives a result that tests false, and logs the same warning as the start-up
    // load.
    EXPECT_FALSE(cfgLevelDataLoader::Deserialize("Json/Other/none"));
    EXPECT_EQ(logged.back().second, "load text error file:Json/Other/none");
}

// The inner block destroys the first context before the second is created. A table row, a constant
// and a ConstManager flag are changed in the first, and none of them may show up in the second.
TEST(ConfigContext, AFreshContextStartsEmpty) {
    {
        GameContext first(platform::Runtime::CreateHeadless());
        ConfigManager::cfgTrainShow().push_back(cfgTrainShow{1});
        base_const::Instance().PropStartNum = 3;
        ConstManager::Instance().IsPop = true;
    }
    GameContext second(platform::Runtime::CreateHeadless());
    EXPECT_TRUE(ConfigManager::cfgTrainShow().empty());
    EXPECT_EQ(base_const::Instance().PropStartNum, 0);
    EXPECT_FALSE(ConstManager::Instance().IsPop);
}

}  // namespace
}  // namespace quillo
