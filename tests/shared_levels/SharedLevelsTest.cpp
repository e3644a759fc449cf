// Importing a shared code: a winnable level is kept under shared/ in a file named after its code's
// hash, once; a changed code, a map the checker refuses and an unwinnable level are refused and leave
// nothing behind.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "gameplay/core/ReadLevelData.h"
#include "platform/FileSystem.h"
#include "platform/Resources.h"
#include "solver/SharedLevels.h"
#include "support/TempDir.h"

namespace quillo::test {
namespace {

namespace fs = std::filesystem;

SharedLevel Shipped(const char* shape, std::int32_t railNum, std::vector<std::int32_t> stars) {
    const std::string path =
        std::string(QUILLO_ASSETS_DIR) + "/" + ReadLevelData::LevelMapPath(shape) + ".json";
    const std::optional<std::string> text = platform::fs::ReadText(path);
    EXPECT_TRUE(text) << path;
    LoadResult<MapInfo> map = ReadLevelData::ParseLevelMap(text.value_or(""), path);
    EXPECT_TRUE(map);
    return {map ? map.value() : MapInfo{}, railNum, std::move(stars)};
}

std::vector<std::string> SharedFiles(const TempDir& data) {
    std::vector<std::string> names;
    const fs::path folder = fs::path(data.path()) / std::string(kSharedFolder);
    if (!fs::exists(folder)) return names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

TEST(SharedLevels, AWinnableLevelIsKeptOnceUnderTheHashOfItsCode) {
    TempDir data;
    const std::string assets = platform::Resources::DefaultAssetsDir();
    const std::string code = EncodeShareCode(Shipped("Chapter1/Level01", 5, {5, 5, 3})).code;

    const SharedImport first = ImportSharedLevel(code, data.path(), assets);
    ASSERT_TRUE(first.error.empty()) << first.error;
    EXPECT_FALSE(first.alreadyKept);
    EXPECT_EQ(first.minimum, 3);
    EXPECT_TRUE(std::regex_match(first.file, std::regex("shared/[0-9a-f]{16}\\.json"))) << first.file;
    const std::optional<std::string> kept =
        platform::fs::ReadText(platform::fs::Join(data.path(), first.file));
    ASSERT_TRUE(kept);
    EXPECT_NE(kept->find("\"code\": \"" + code + "\""), std::string::npos) << *kept;
    EXPECT_NE(kept->find("\"stars\": 0"), std::string::npos) << *kept;

    // The same code as a player may paste it: the same file, kept as it was.
    std::string pasted = code.substr(0, 5) + "-" + code.substr(5);
    for (char& c : pasted)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const SharedImport again = ImportSharedLevel(pasted, data.path(), assets);
    EXPECT_TRUE(again.error.empty()) << again.error;
    EXPECT_TRUE(again.alreadyKept);
    EXPECT_EQ(again.file, first.file);
    EXPECT_EQ(SharedFiles(data).size(), 1u);
}

TEST(SharedLevels, ALevelThatNeedsPropsBeyondItsBudgetIsKept) {
    // The props chapter's kind of level: three pieces win it, the budget gives two.
    TempDir data;
    const std::string code = EncodeShareCode(Shipped("Chapter1/Level01", 2, {2, 2, 2})).code;
    const SharedImport imported =
        ImportSharedLevel(code, data.path(), platform::Resources::DefaultAssetsDir());
    ASSERT_TRUE(imported.error.empty()) << imported.error;
    EXPECT_EQ(imported.minimum, 2);
    EXPECT_EQ(SharedFiles(data).size(), 1u);
}

TEST(SharedLevels, CodesThatMakeNoPlayableLevelAreRefusedAndLeaveNothing) {
    const std::string assets = platform::Resources::DefaultAssetsDir();
    std::string changed = EncodeShareCode(Shipped("Chapter1/Level01", 5, {5, 5, 3})).code;
    changed[3] = changed[3] == 'Q' ? 'R' : 'Q';
    SharedLevel noPiece = Shipped("Chapter1/Level01", 5, {5, 5, 3});
    noPiece.map.TracksInMap.clear();  // the car and the exit stand on no piece
    const struct {
        const char* name;
        std::string code;
        const char* why;
    } cases[] = {
        {"a changed character", changed, "checksum"},
        {"a map the checker refuses", EncodeShareCode(noPiece).code, "the shared level"},
        // Five pieces win it: more than the two props a budget may be topped up with.
        {"a budget too small to win", EncodeShareCode(Shipped("Chapter1/Level02", 2, {2, 2, 2})).code,
         "cannot be won within its budget of 2 pieces and 2 props"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir data;
        ASSERT_FALSE(c.code.empty());
        const SharedImport imported = ImportSharedLevel(c.code, data.path(), assets);
        EXPECT_NE(imported.error.find(c.why), std::string::npos) << imported.error;
        EXPECT_TRUE(imported.file.empty());
        EXPECT_TRUE(SharedFiles(data).empty());
    }
}

}  // namespace
}  // namespace quillo::test
