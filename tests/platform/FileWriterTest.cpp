// The file writer: a write lands whole in a real folder below the trusted one, and a link planted in the
// way (the file, a folder on the path, a leftover temporary name) never carries it elsewhere.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "platform/FileSystem.h"
#include "platform/FileWriter.h"
#include "support/TempDir.h"

namespace quillo::platform {
namespace {

std::string Read(const std::string& path) {
    return fs::ReadText(path).value_or("<missing>");
}

bool IsLink(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

TEST(FileWriter, PlantedLinksAreRefusedAndTheirTargetsKept) {
    struct Case {
        const char* name;
        const char* relative;
        // Plants links in the trusted folder; elsewhere is a folder outside it holding victim.txt.
        std::function<void(const std::string& root, const std::string& elsewhere)> plant;
        const char* error;  // part of the refusal
    };
    const Case cases[] = {
        {"the file is a link to a file outside", "shots/a.png",
         [](const std::string& root, const std::string& elsewhere) {
             fs::CreateDirectories(root + "/shots");
             ASSERT_EQ(::symlink((elsewhere + "/victim.txt").c_str(), (root + "/shots/a.png").c_str()), 0);
         },
         "the file is a link"},
        {"the file is a dangling link", "a.png",
         [](const std::string& root, const std::string& elsewhere) {
             ASSERT_EQ(::symlink((elsewhere + "/new.txt").c_str(), (root + "/a.png").c_str()), 0);
         },
         "the file is a link"},
        {"a folder on the way is a link", "shots/a.png",
         [](const std::string& root, const std::string& elsewhere) {
             ASSERT_EQ(::symlink(elsewhere.c_str(), (root + "/shots").c_str()), 0);
         },
         "\"shots\" is a link or not a folder"},
        {"a deeper folder is a link", "1.0/shots/a.png",
         [](const std::string& root, const std::string& elsewhere) {
             fs::CreateDirectories(root + "/1.0");
             ASSERT_EQ(::symlink(elsewhere.c_str(), (root + "/1.0/shots").c_str()), 0);
         },
         "\"shots\" is a link or not a folder"},
        {"a folder on the way is a file", "shots/a.png",
         [](const std::string& root, const std::string&) { fs::WriteText(root + "/shots", "x"); },
         "\"shots\" is a link or not a folder"},
        {"a path with ..", "../escape.png", [](const std::string&, const std::string&) {},
         "not a path below its folder"},
        {"an absolute path", "/tmp/escape.png", [](const std::string&, const std::string&) {},
         "not a path below its folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir root, elsewhere;
        ASSERT_TRUE(fs::WriteText(elsewhere / "victim.txt", "keep me"));
        c.plant(root.path(), elsewhere.path());
        const WriteOutcome outcome = WriteFileUnder(root.path(), c.relative, "new bytes");
        EXPECT_FALSE(outcome.ok);
        EXPECT_NE(outcome.error.find(c.error), std::string::npos) << outcome.error;
        EXPECT_EQ(Read(elsewhere / "victim.txt"), "keep me");
        EXPECT_EQ(fs::ListDirectory(elsewhere.path()), (std::vector<std::string>{"victim.txt"}));
    }
}

TEST(FileWriter, WritesThroughNewAndExistingRealFolders) {
    test::TempDir root;
    ASSERT_TRUE(WriteFileUnder(root.path(), "1.0/shots/a.png", "first").ok);
    EXPECT_EQ(Read(root / "1.0/shots/a.png"), "first");
    ASSERT_TRUE(WriteFileUnder(root.path(), "1.0/shots/a.png", "second").ok);
    EXPECT_EQ(Read(root / "1.0/shots/a.png"), "second");
    // Nothing but the file is left behind: the temporary file was renamed over it.
    EXPECT_EQ(fs::ListDirectory(root / "1.0/shots"), (std::vector<std::string>{"a.png"}));
}

TEST(FileWriter, ALinkNamedLikeTheTemporaryFileIsNeverOpened) {
    test::TempDir root, elsewhere;
    ASSERT_TRUE(fs::WriteText(elsewhere / "victim.txt", "keep me"));
    // The old writer used "<file>.tmp"; a link there would have been written through.
    ASSERT_EQ(::symlink((elsewhere / "victim.txt").c_str(), (root / "a.png.tmp").c_str()), 0);
    ASSERT_TRUE(fs::WriteText(root / "a.png", "new"));
    EXPECT_EQ(Read(root / "a.png"), "new");
    EXPECT_EQ(Read(elsewhere / "victim.txt"), "keep me");
    EXPECT_TRUE(IsLink(root / "a.png.tmp"));
}

TEST(FileWriter, TheTrustedFolderMayBeALink) {
    test::TempDir real, links;
    const std::string root = links / "data";
    ASSERT_EQ(::symlink(real.path().c_str(), root.c_str()), 0);
    ASSERT_TRUE(WriteFileUnder(root, "shots/a.png", "bytes").ok);
    EXPECT_EQ(Read(real / "shots/a.png"), "bytes");
    // A whole path trusts its own folder.
    ASSERT_TRUE(WriteFileAt(root + "/b.png", "more").ok);
    EXPECT_EQ(Read(real / "b.png"), "more");
}

// Screenshots taken within one second share a time stamp; each still gets a file of its own.
TEST(FileNames, AFreeNameNeverReplacesAFileOrALink) {
    test::TempDir root;
    EXPECT_EQ(fs::FreeName(root.path(), "shots/a", ".png"), "shots/a.png");
    ASSERT_TRUE(WriteFileUnder(root.path(), "shots/a.png", "1").ok);
    EXPECT_EQ(fs::FreeName(root.path(), "shots/a", ".png"), "shots/a-2.png");
    ASSERT_TRUE(WriteFileUnder(root.path(), "shots/a-2.png", "2").ok);
    ASSERT_EQ(::symlink("/nowhere", (root / "shots/a-3.png").c_str()), 0);
    EXPECT_EQ(fs::FreeName(root.path(), "shots/a", ".png"), "shots/a-4.png");
}

}  // namespace
}  // namespace quillo::platform
