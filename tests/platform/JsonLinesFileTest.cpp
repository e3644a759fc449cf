// The append-only line files of the analytics: one write a line, rotation keeping three old files, a
// line cut short by a crash closed before the next, a full disk dropping lines with one warning, and
// no write through a planted link.

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/analytics/JsonLinesFile.h"
#include "support/FileBytes.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace quillo::platform {
namespace {

using quillo::test::ReadFile;

// getline drops the newline and also returns a last line that lacks one, so this cannot show
// whether a file ends properly. A file that does not exist gives an empty list.
std::vector<std::string> Lines(const std::string& path) {
    std::vector<std::string> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

TEST(JsonLinesFileTest, EachLineIsOneWriteAndTheFileRotatesKeepingThree) {
    test::TempDir dir;
    std::vector<std::size_t> writes;
    JsonLinesFile::Options options;
    options.rotateBytes = 100;
    // The hook notes the size and passes the bytes on to the real write, so the files on disk can
    // be checked as well.
    options.write = [&](int fd, const void* data, std::size_t size) {
        writes.push_back(size);
        return ::write(fd, data, size);
    };
    JsonLinesFile file(dir.path(), "analytics", options);
    const std::string line(39, 'x');  // 40 bytes with its newline: two lines a file
    // The last x is swapped for the line's number, which keeps the length at 39 and tells the
    // lines apart. Two lines make 80 bytes; a third would make 120, over the limit of 100, so the
    // file is rotated first.
    for (int i = 0; i < 9; ++i)
        ASSERT_TRUE(file.Append("app.jsonl", line.substr(0, 38) + std::to_string(i % 10)));
    // Nine writes of 40 bytes show that the newline goes out together with its line, not in a
    // write of its own.
    EXPECT_EQ(writes, std::vector<std::size_t>(9, 40));
    const std::string base = dir / "analytics/app.jsonl";
    // Newest last: lines 8 | 6 7 | 4 5 | 2 3; lines 0 and 1 went with the oldest file.
    EXPECT_EQ(Lines(base).size(), 1u);
    EXPECT_EQ(Lines(base)[0].back(), '8');
    EXPECT_EQ(Lines(base + ".1").back().back(), '7');
    // The highest suffix holds the oldest lines kept, here 2 and 3.
    EXPECT_EQ(Lines(base + ".3").front().back(), '2');
    EXPECT_FALSE(std::filesystem::exists(base + ".4"));
    for (const char* suffix : {"", ".1", ".2", ".3"})
        EXPECT_LE(std::filesystem::file_size(base + suffix), 100u) << suffix;
}

TEST(JsonLinesFileTest, ALineCutShortByACrashIsClosedBeforeTheNext) {
    test::TempDir dir;
    std::filesystem::create_directories(dir / "analytics");
    // The temporary stream is closed at the end of this statement, so the bytes are on file before
    // the writer opens it. The second line has no newline, as if the process had died while
    // writing it.
    std::ofstream(dir / "analytics/product.jsonl") << "{\"a\":1}\n{\"b\":";
    JsonLinesFile file(dir.path(), "analytics");
    ASSERT_TRUE(file.Append("product.jsonl", "{\"c\":3}"));
    // The broken piece is kept as a line of its own. Without the added newline it would run into
    // the next record and spoil that one too.
    EXPECT_EQ(ReadFile(dir / "analytics/product.jsonl"), "{\"a\":1}\n{\"b\":\n{\"c\":3}\n");
}

TEST(JsonLinesFileTest, AFullDiskDropsLinesAndWarnsOnce) {
    test::TempDir dir;
    test::LogCapture log;
    // Caught by reference, so that the test can free the disk later, after the writer has taken
    // its options.
    bool full = true;
    JsonLinesFile::Options options;
    options.write = [&](int fd, const void* data, std::size_t size) -> ssize_t {
        if (!full) return ::write(fd, data, size);
        // Fails the way the system call does: -1, with the reason in errno.
        errno = ENOSPC;
        return -1;
    };
    JsonLinesFile file(dir.path(), "analytics", options);
    EXPECT_FALSE(file.Append("app.jsonl", "one"));
    EXPECT_FALSE(file.Append("app.jsonl", "two"));
    // Both lines are counted as dropped, although the warning is logged once.
    EXPECT_EQ(file.dropped(), 2u);
    int warnings = 0;
    for (const std::string& t : log.Texts())
        if (t.find("disk is full") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1);
    full = false;
    EXPECT_TRUE(file.Append("app.jsonl", "three"));
    // Dropped lines are not kept for later: once there is room, the file holds just the new line.
    EXPECT_EQ(ReadFile(dir / "analytics/app.jsonl"), "three\n");
}

TEST(JsonLinesFileTest, NeitherALinkedFolderNorALinkedFileIsWrittenThrough) {
    struct Case {
        const char* what;
        bool linkFolder;
    };
    for (const Case& c : {Case{"folder", true}, Case{"file", false}}) {
        SCOPED_TRACE(c.what);
        test::TempDir dir, elsewhere;
        const std::string victim = elsewhere / "victim.jsonl";
        std::ofstream(victim) << "keep\n";
        if (c.linkFolder) {
            std::filesystem::create_directory_symlink(elsewhere.path(), dir / "analytics");
        } else {
            std::filesystem::create_directories(dir / "analytics");
            // The link has the name that Append is given, so in both cases the path would lead to
            // the victim file.
            std::filesystem::create_symlink(victim, dir / "analytics/victim.jsonl");
        }
        JsonLinesFile file(dir.path(), "analytics");
        EXPECT_FALSE(file.Append("victim.jsonl", "planted"));
        EXPECT_EQ(ReadFile(victim), "keep\n");
    }
    test::TempDir dir;
    JsonLinesFile file(dir.path(), "analytics");
    // A name that climbs out of the folder is refused too, and nothing appears beside it.
    EXPECT_FALSE(file.Append("../escape.jsonl", "x"));
    EXPECT_FALSE(std::filesystem::exists(dir / "escape.jsonl"));
}

}  // namespace
}  // namespace quillo::platform
