// Share codes: every shipped level map comes back byte for byte with its budget and thresholds; a code
// with a character changed is refused by its checksum; what people do when they copy a code is
// forgiven; a level that does not fit a code is refused with the value that does not fit.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "gameplay/core/ReadLevelData.h"
#include "gameplay/core/ShareCode.h"
#include "platform/FileSystem.h"

namespace quillo::test {
namespace {

namespace fs = std::filesystem;

// Directory iteration has no fixed order, so the paths are sorted to make every run go through the
// maps alike. A missing folder throws here, which fails the test.
std::vector<fs::path> ShippedMaps() {
    std::vector<fs::path> maps;
    for (const auto& entry :
         fs::recursive_directory_iterator(fs::path(QUILLO_ASSETS_DIR) / ReadLevelData::kLevelMapFolder))
        if (entry.path().extension() == ".json") maps.push_back(entry.path());
    std::sort(maps.begin(), maps.end());
    return maps;
}

// A small level that fits a code; the refusal tests spoil it one value at a time. On its 3 by 5
// board the valid cells run from (0, 0) to (2, 4), so the exit at (1, 4) is in the last row. The
// second track differs from the first in each field but its type, so a round trip that dropped one
// of those would show.
SharedLevel Small() {
    MapInfo map;
    map.MapX = 3;
    map.MapY = 5;
    map.ExitX = 1;
    map.ExitY = 4;
    map.TrainsInMap.push_back({{1, 0}, Direction::Up, 0});
    map.ObstaclesInMap.push_back({{0, 2}, ObstacleType::Stone});
    map.TracksInMap.push_back({{1, 0},
                               TrackType::VerticalTrack,
                               TrackFunctionType::Normal,
                               Direction::None,
                               TrackColor::Color_1,
                               false});
    map.TracksInMap.push_back({{1, 4},
                               TrackType::VerticalTrack,
                               TrackFunctionType::Tunnel,
                               Direction::Down,
                               TrackColor::Color_3,
                               true});
    return {map, 5, {5, 4, 3}};
}

TEST(ShareCode, EveryShippedMapComesBackByteForByte) {
    const std::vector<fs::path> maps = ShippedMaps();
    // Without this an empty folder would pass, as the loop would check nothing.
    ASSERT_FALSE(maps.empty());
    std::size_t shortest = 1000, longest = 0;
    for (const fs::path& file : maps) {
        SCOPED_TRACE(file.string());
        const std::optional<std::string> text = platform::fs::ReadText(file.string());
        ASSERT_TRUE(text);
        const LoadResult<MapInfo> map = ReadLevelData::ParseLevelMap(*text, file.string());
        ASSERT_TRUE(map) << map.error();
        // A map file supplies only the MapInfo, so the budget and thresholds are made up here.
        // They are the same for every map, which leaves the map alone to account for differences
        // in code length.
        const SharedLevel level{map.value(), 9, {9, 7, 4}};
        const ShareCodeEncoding code = EncodeShareCode(level);
        ASSERT_FALSE(code.code.empty()) << code.error;
        EXPECT_EQ(code.code.find_first_not_of(kShareCodeAlphabet), std::string::npos);
        shortest = std::min(shortest, code.code.size());
        longest = std::max(longest, code.code.size());

        const ShareCodeDecoding back = DecodeShareCode(code.code);
        ASSERT_TRUE(back.level) << back.error;
        EXPECT_EQ(*back.level, level);
        // Stricter than comparing the levels: the map written out again must equal the file's
        // text. A shipped file with other spacing or key order fails here even though its level is
        // the same.
        EXPECT_EQ(LevelMapText(back.level->map), *text);
    }
    // Short enough to type: the shipped boards come to 23 to 50 characters.
    EXPECT_LE(longest, 52u);
    std::printf("share codes of %zu shipped maps: %zu to %zu characters\n", maps.size(), shortest, longest);
}

TEST(ShareCode, EveryChangedCharacterIsRefusedByTheChecksum) {
    const std::string code = EncodeShareCode(Small()).code;
    ASSERT_FALSE(code.empty());
    for (std::size_t i = 0; i < code.size(); ++i) {
        // The replacements must themselves be letters of the code, because a foreign character is
        // refused with a different message. Where the code already has the replacement it is
        // skipped, since the unchanged code would decode.
        for (const char replacement : {'0', 'Z', 'M'}) {
            if (code[i] == replacement) continue;
            std::string changed = code;
            changed[i] = replacement;
            const ShareCodeDecoding decoded = DecodeShareCode(changed);
            EXPECT_FALSE(decoded.level) << changed;
            // A changed character may also spoil the board's own values. Demanding this message at
            // every position means the checksum is judged before the contents.
            EXPECT_TRUE(decoded.error.starts_with("checksum")) << changed << ": " << decoded.error;
        }
    }
}

TEST(ShareCode, WhatPeopleDoWhenCopyingIsForgiven) {
    const SharedLevel level = Small();
    const std::string code = EncodeShareCode(level).code;
    std::string lower = code;
    // The cast matters because tolower is undefined for negative values, which a plain char can
    // hold.
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string misread = code;
    // Swaps 0 for the letter O and 1 for a small L, the usual slips when reading a code aloud or
    // from a picture.
    for (char& c : misread)
        c = c == '0' ? 'O' : (c == '1' ? 'l' : c);
    // Splits the code as four characters, a hyphen, four more, a space and the rest. A code
    // shorter than eight characters would make substr throw.
    const std::string grouped = code.substr(0, 4) + "-" + code.substr(4, 4) + " " + code.substr(8);
    for (const std::string& text : {lower, misread, grouped}) {
        const ShareCodeDecoding decoded = DecodeShareCode(text);
        ASSERT_TRUE(decoded.level) << text << ": " << decoded.error;
        EXPECT_EQ(*decoded.level, level);
    }
}

TEST(ShareCode, CodesThatHoldNoLevelAreRefusedWithAReason) {
    const std::string code = EncodeShareCode(Small()).code;
    // The rows with U and # replace the sixth character and keep the length, so only the letter
    // can be at fault. Losing or adding a character leaves valid letters, and there the checksum
    // has to notice.
    const struct {
        std::string text;
        const char* why;
    } cases[] = {
        {"", "too short"},
        {"70", "too short"},
        {code.substr(0, code.size() - 1), "checksum"},  // a character lost
        {code + "0", "checksum"},                       // one too many
        {code.substr(0, 5) + "U" + code.substr(6), "not one of its letters"},
        {code.substr(0, 5) + "#" + code.substr(6), "not one of its letters"},
    };
    for (const auto& c : cases) {
        const ShareCodeDecoding decoded = DecodeShareCode(c.text);
        EXPECT_FALSE(decoded.level) << c.text;
        EXPECT_NE(decoded.error.find(c.why), std::string::npos) << c.text << ": " << decoded.error;
    }
}

TEST(ShareCode, ALevelThatDoesNotFitIsRefusedNamingWhat) {
    // Each row spoils one thing in the small level and expects the message to name it. 16 by 16 is
    // refused for its 256 cells although neither side is as long as the refused 32. The exit at
    // (1, 5) is one row too far, as MapY 5 allows rows 0 to 4. The changes are plain function
    // pointers, so the lambdas cannot capture anything.
    const struct {
        const char* name;
        void (*change)(SharedLevel&);
        const char* why;
    } cases[] = {
        {"wide board", [](SharedLevel& l) { l.map.MapX = 32; }, "MapX 32"},
        {"too many cells", [](SharedLevel& l) { l.map.MapX = l.map.MapY = 16; }, "256 cells"},
        {"exit off the board", [](SharedLevel& l) { l.map.ExitY = 5; }, "the exit (1, 5) is off the board"},
        {"car off the board",
         [](SharedLevel& l) {
             l.map.TrainsInMap[0].Position = {-1, 0};
         },
         "a car (-1, 0)"},
        {"big budget", [](SharedLevel& l) { l.railNum = 128; }, "the budget 128"},
        {"two thresholds",
         [](SharedLevel& l) {
             l.starRating = {5, 4};
         },
         "exactly three star thresholds"},
        {"negative threshold", [](SharedLevel& l) { l.starRating[2] = -1; }, "a star threshold -1"},
        {"car index", [](SharedLevel& l) { l.map.TrainsInMap[0].Index = 16; }, "a car's Index 16"},
        {"odd colour", [](SharedLevel& l) { l.map.TracksInMap[1].TrackColor = static_cast<TrackColor>(7); },
         "TrackColor 7"},
    };
    for (const auto& c : cases) {
        // A fresh level for each row, so that one row's damage does not reach the next and cause
        // the refusal in its place.
        SharedLevel level = Small();
        c.change(level);
        const ShareCodeEncoding code = EncodeShareCode(level);
        // A refusal leaves the code empty and puts the reason in error, so callers can tell the
        // two results apart by the code alone.
        EXPECT_TRUE(code.code.empty()) << c.name;
        EXPECT_NE(code.error.find(c.why), std::string::npos) << c.name << ": " << code.error;
    }
}

TEST(ShareCode, Crc16IsTheCcittFalseCheck) {
    EXPECT_EQ(Crc16("123456789"), 0x29B1);  // the published check value of CRC-16/CCITT-FALSE
    // With no bytes to work in, the starting value 0xFFFF comes back unchanged; this variant
    // applies no final inversion.
    EXPECT_EQ(Crc16(""), 0xFFFF);
}

}  // namespace
}  // namespace quillo::test
