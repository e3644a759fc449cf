/*
 * Checks the zip helpers at three points: which entry names count as safe relative paths, what a
 * good archive leaves on disk, and what a damaged one leaves. The archive tests write a zip into a
 * fresh temporary directory, extract it into "out" and compare the files, the listing and the
 * reported result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/Zip.h"
#include "support/TempDir.h"

namespace quillo {
namespace {

namespace zip = platform::zip;

TEST(Zip, SafeRelativeNames) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"Json.zip", true},   {"Json/Other/cfgAudio.json", true},
        {"a b/ü.json", true}, {"", false},
        {"/x", false},        {"../x", false},
        {"a/../x", false},    {"a/./x", false},
        {"a//x", false},      {"a/", false},
        {"a\\..\\x", false},  {"C:x", false},
        {"c:/x", false},      {"a\nb", false},
        {"..", false},
    };
    for (const auto& [name, safe] : cases)
        EXPECT_EQ(zip::IsSafeRelativePath(name), safe) << name;
}

TEST(Zip, ExtractsWholeIntoTheTargetAndLeavesNoStaging) {
    test::TempDir dir;
    ASSERT_TRUE(
        zip::WriteArchive(dir / "a.zip", {{"Json/a.json", "A"}, {"b.txt", std::string(100000, 'b')}}));
    const auto result = zip::ExtractSafely(dir / "a.zip", dir / "out");
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.files, (std::vector<std::string>{"Json/a.json", "b.txt"}));
    EXPECT_EQ(platform::fs::ReadText(dir / "out/Json/a.json"), "A");
    EXPECT_EQ(platform::fs::ReadText(dir / "out/b.txt")->size(), 100000u);
    // The listing is compared whole, so a leftover working folder inside "out" would fail here.
    EXPECT_EQ(platform::fs::ListDirectory(dir / "out"), (std::vector<std::string>{"Json", "b.txt"}));
    // The same entries give the same bytes.
    ASSERT_TRUE(
        zip::WriteArchive(dir / "b.zip", {{"Json/a.json", "A"}, {"b.txt", std::string(100000, 'b')}}));
    EXPECT_EQ(platform::fs::ReadText(dir / "a.zip"), platform::fs::ReadText(dir / "b.zip"));
}

TEST(Zip, ACorruptedEntryIsRefusedBeforeAnythingLands) {
    test::TempDir dir;
    // Noise does not compress, so the byte flipped below lies inside the second entry's data.
    std::string noise(5000, '\0');
    // A fixed seed gives the same noise on each run. The first step yields 1015568748, whose top
    // byte is 60, the character '<'.
    uint32_t seed = 1;
    for (char& c : noise) {
        seed = seed * 1664525u + 1013904223u;
        c = static_cast<char>(seed >> 24);
    }
    ASSERT_TRUE(zip::WriteArchive(dir / "a.zip", {{"first.txt", "fine"}, {"second.txt", noise}}));
    std::string bytes = *platform::fs::ReadText(dir / "a.zip");
    // The search finds the name's first occurrence, ahead of the entry's data; 400 bytes on lies
    // well inside the 5000 bytes of noise.
    const size_t at = bytes.find("second.txt") + 400;
    ASSERT_LT(at, bytes.size() - 200);
    bytes[at] = static_cast<char>(bytes[at] ^ 0x55);
    platform::fs::WriteText(dir / "a.zip", bytes);
    const auto result = zip::ExtractSafely(dir / "a.zip", dir / "out");
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("second.txt"), std::string::npos) << result.error;
    // The intact first.txt precedes the damaged entry, yet it must not appear either.
    EXPECT_TRUE(platform::fs::ListDirectory(dir / "out").empty());
    EXPECT_FALSE(zip::CheckArchive(dir / "a.zip").ok);
}

}  // namespace
}  // namespace quillo
