// The shared folder as the game reads it back: every readable record is listed with its own stars, a
// damaged one is left out with a line naming the file and what is wrong (and stays as it was), and a win
// only ever raises the stars a record holds.

#include <gtest/gtest.h>

#include <filesystem>

#include "gameplay/core/ReadLevelData.h"
#include "platform/FileSystem.h"
#include "screens/shared/SharedLevelStore.h"
#include "support/TempDir.h"

namespace quillo::test {
namespace {

namespace fs = std::filesystem;

// Builds the level these tests encode, from a shipped map file. A parse failure is recorded as a
// failed expectation and an empty map is returned, so the caller runs on with a level that is not
// the real one.
SharedLevel FirstLevel() {
    const std::string path =
        std::string(QUILLO_ASSETS_DIR) + "/" + ReadLevelData::LevelMapPath("Chapter1/Level01") + ".json";
    LoadResult<MapInfo> map = ReadLevelData::ParseLevelMap(platform::fs::ReadText(path).value_or(""), path);
    EXPECT_TRUE(map);
    return {map ? map.value() : MapInfo{}, 5, {5, 5, 3}};
}

// A folder that already exists is no error, so this can be called once per file. ASSERT_TRUE
// returns from this helper alone: after a failed write the test body goes on, with the failure
// recorded.
void Write(const TempDir& data, const std::string& name, const std::string& text) {
    fs::create_directories(fs::path(data.path()) / "shared");
    ASSERT_TRUE(platform::fs::WriteText(data.path() + "/shared/" + name, text));
}

// A file that cannot be read gives a marker text, which keeps it distinct from an empty file in
// the comparisons.
std::string Read(const TempDir& data, const std::string& name) {
    return platform::fs::ReadText(data.path() + "/shared/" + name).value_or("<missing>");
}

TEST(SharedLevelStore, DamagedRecordsAreLeftOutWithTheirReasonAndKeptAsTheyAre) {
    TempDir data;
    const std::string code = EncodeShareCode(FirstLevel()).code;
    // Stops before the indexing below, which needs a code with characters in it.
    ASSERT_FALSE(code.empty());
    std::string changed = code;
    // The replacement differs from the original whatever it was: 'Q' becomes 'R' and any other
    // character becomes 'Q'.
    changed[3] = changed[3] == 'Q' ? 'R' : 'Q';
    Write(data, "a.json", SharedLevelRecordText(code, 2));
    // Rows stand in file name order, since the checks below pair skipped[i] with damaged[i]. A new
    // row must keep that order and sort before i.json, as the last two lines are expected to be
    // i.json and j.json. The h.json row is one byte over the limit.
    const struct {
        const char* name;
        std::string text;
        const char* why;
    } damaged[] = {
        {"b.json", "{\"code\": \"", "not valid JSON"},
        {"c.json", "{\"stars\": 1}", "has no \"code\" text"},
        {"d.json", "[\"" + code + "\"]", "has no \"code\" text"},
        {"e.json", "{\"code\": \"" + code + "\", \"stars\": 7}",
         "\"stars\" is not a whole number from 0 to 3"},
        {"f.json", "{\"code\": \"" + code + "\", \"stars\": \"3\"}", "\"stars\" is not a whole number"},
        {"g.json", SharedLevelRecordText(changed, 0), "its code does not read: checksum"},
        {"h.json", std::string(kMaxSharedRecordBytes + 1, ' '), "larger than"},
    };
    for (const auto& d : damaged)
        Write(data, d.name, d.text);
    fs::create_directories(fs::path(data.path()) / "shared" / "i.json");
    // The link points at the good record: were it followed, a second level with 2 stars would be
    // listed.
    fs::create_symlink(fs::path(data.path()) / "shared" / "a.json",
                       fs::path(data.path()) / "shared" / "j.json");
    // Other files are no records.
    Write(data, ".a.json", "{}");
    Write(data, "notes.txt", "hello");

    const SharedLevelListing listing = ListSharedLevels(data.path());
    ASSERT_EQ(listing.levels.size(), 1u);
    EXPECT_EQ(listing.levels[0].file, "shared/a.json");
    EXPECT_EQ(listing.levels[0].code, code);
    EXPECT_EQ(listing.levels[0].stars, 2);
    EXPECT_EQ(listing.levels[0].level, FirstLevel());

    // Seven damaged rows plus the folder and the link make nine.
    ASSERT_EQ(listing.skipped.size(), std::size(damaged) + 2);
    for (size_t i = 0; i < std::size(damaged); ++i) {
        SCOPED_TRACE(damaged[i].name);
        EXPECT_NE(listing.skipped[i].find("shared/" + std::string(damaged[i].name) + " is skipped"),
                  std::string::npos)
            << listing.skipped[i];
        EXPECT_NE(listing.skipped[i].find(damaged[i].why), std::string::npos) << listing.skipped[i];
        EXPECT_EQ(Read(data, damaged[i].name), damaged[i].text);
    }
    EXPECT_NE(listing.skipped[std::size(damaged)].find("shared/i.json is skipped: not a regular file"),
              std::string::npos);
    EXPECT_NE(listing.skipped[std::size(damaged) + 1].find("shared/j.json is skipped: not a regular file"),
              std::string::npos);
}

TEST(SharedLevelStore, NoFolderIsAnEmptyList) {
    TempDir data;
    const SharedLevelListing listing = ListSharedLevels(data.path());
    EXPECT_TRUE(listing.levels.empty());
    EXPECT_TRUE(listing.skipped.empty());
}

TEST(SharedLevelStore, AWinOnlyEverRaisesTheStarsARecordHolds) {
    TempDir data;
    const std::string code = EncodeShareCode(FirstLevel()).code;
    Write(data, "a.json", SharedLevelRecordText(code, 0));
    // The wins are applied in turn to the same file, so each row starts from the stars the row
    // before left: 0 rises to 2, a win of 1 or another 2 leaves it at 2, and 3 raises it to 3.
    const struct {
        std::int32_t won;
        bool improved;
        std::int32_t held;
    } wins[] = {{2, true, 2}, {1, false, 2}, {2, false, 2}, {3, true, 3}};
    for (const auto& w : wins) {
        SCOPED_TRACE(w.won);
        const SharedStarsOutcome kept = KeepSharedStars(data.path(), "shared/a.json", w.won);
        // A win that raises nothing is still a success; improved is what tells the two apart.
        EXPECT_TRUE(kept.ok) << kept.error;
        EXPECT_EQ(kept.improved, w.improved);
        EXPECT_EQ(Read(data, "a.json"), SharedLevelRecordText(code, w.held));
    }
    // A record removed or damaged since the list was read is not written again.
    fs::remove(fs::path(data.path()) / "shared" / "a.json");
    EXPECT_FALSE(KeepSharedStars(data.path(), "shared/a.json", 3).ok);
    EXPECT_EQ(Read(data, "a.json"), "<missing>");
    Write(data, "b.json", "{cut");
    EXPECT_FALSE(KeepSharedStars(data.path(), "shared/b.json", 3).ok);
    EXPECT_EQ(Read(data, "b.json"), "{cut");
}

}  // namespace
}  // namespace quillo::test
