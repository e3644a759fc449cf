// The resource loader: local texts of this version win over built-in ones, but the version folder is
// filled from outside, so only regular files inside it, within the size cap, are read.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "res/ResMgrJson.h"
#include "support/ContextFixture.h"

namespace quillo {
namespace {

// Exercises the loader by planting files in temporary folders and comparing the text, JSON or
// object that comes back. The fixture gives each test a data folder and a running context, with
// WriteAsset for built-in texts and WriteLocal for texts of the running version; tests that need
// links or odd folders build their own folders and a GameContext, which the static ResMgr calls
// then use. Built-in and local copies carry different words, so the returned string tells which
// file was read. A refused local file shows as the built-in text where there is one, and as
// nullopt otherwise.
class ResMgrTest : public test::ContextFixture {};

TEST_F(ResMgrTest, LocalFileOfThisVersionWinsOverBuiltin) {
    WriteAsset("Json/Table.json", R"({"from":"builtin"})");
    // Loading once before the local copy exists also shows that the first result is not kept: a
    // cache by path would still answer "builtin" below.
    EXPECT_EQ(ResMgr::LoadText("Json/Table", ".json"), R"({"from":"builtin"})");
    WriteLocal("Json/Table.json", R"({"from":"local"})");
    EXPECT_EQ(ResMgr::LoadText("Json/Table", ".json"), R"({"from":"local"})");
    EXPECT_EQ((*LoadJson("Json/Table"))["from"], "local");
}

TEST_F(ResMgrTest, LocalFileOfAnotherVersionIsIgnored) {
    WriteAsset("Json/Table.json", "builtin");
    // The tests further down plant the running version's files under 1.0.0, so a file under 0.9.0
    // must stay unread.
    ASSERT_TRUE(platform::fs::WriteText(data / "0.9.0/Json/Table.json", "old"));
    EXPECT_EQ(ResMgr::LoadText("Json/Table", ".json"), "builtin");
}

TEST_F(ResMgrTest, MappedPathFallsBackToTheUnmappedOne) {
    WriteAsset("Json/Plain.json", "plain");
    WriteAsset("Json/Mapped/Other.json", "mapped");
    // The mapping gets the path without its extension. Json/Other maps to a file that exists;
    // Json/Plain maps to Json/Missing/Json/Plain, which does not, so the loader has to try the
    // original path.
    ResMgr::SetRealityPathMapping([](std::string_view p) {
        return p == "Json/Other" ? std::string("Json/Mapped/Other") : "Json/Missing/" + std::string(p);
    });
    EXPECT_EQ(ResMgr::LoadText("Json/Other", ".json"), "mapped");
    EXPECT_EQ(ResMgr::LoadText("Json/Plain", ".json"), "plain");
}

TEST_F(ResMgrTest, MissingOrBrokenTextGivesNone) {
    EXPECT_EQ(ResMgr::LoadText("Json/Nothing", ".json"), std::nullopt);
    EXPECT_EQ(LoadJson("Json/Nothing"), std::nullopt);
    // A text that exists but does not parse gives the same nullopt as a missing one, so callers
    // cannot tell the two apart by the result.
    WriteAsset("Json/Broken.json", "{not json");
    EXPECT_EQ(LoadJson("Json/Broken"), std::nullopt);
}

TEST_F(ResMgrTest, PathsCannotLeaveTheirFolders) {
    // The file sits one level above the version folder, exactly where "../secret" plus ".json"
    // would lead. It has to exist, or the nullopt would prove nothing.
    ASSERT_TRUE(platform::fs::WriteText(data / "secret.json", "secret"));
    EXPECT_EQ(ResMgr::LoadText("../secret", ".json"), std::nullopt);
    EXPECT_EQ(ResMgr::LoadText("/etc/passwd", ""), std::nullopt);
}

TEST_F(ResMgrTest, TemplatesInstantiateByPathNamedAfterTheirLastElement) {
    runtime().resources().RegisterTemplate("GameElements/Thing",
                                           [](platform::Scene& scene, platform::SceneObject* parent) {
                                               // The template names its root "x", so the name
                                               // "Thing" can only come from LoadRes, which takes it
                                               // from the last path element.
                                               auto* root = scene.CreateObject("x", parent);
                                               scene.CreateObject("Child", root);
                                               return root;
                                           });
    auto* thing = ResMgr::LoadRes("GameElements/Thing");
    ASSERT_NE(thing, nullptr);
    EXPECT_EQ(thing->name(), "Thing");
    EXPECT_NE(thing->Find("Child"), nullptr);
    EXPECT_EQ(ResMgr::LoadRes("GameElements/None"), nullptr);
}

// Each case plants something in the version folder (data/1.0.0) in place of the local copy of
// Json/Table.json; the built-in text must be what loads.
TEST_F(ResMgrTest, LocalFilesThatLeaveTheVersionFolderOrAreNotPlainFilesAreRefused) {
    struct Case {
        const char* name;
        // Receives the version folder, already made, and a folder outside it. A failed ASSERT
        // inside leaves only this function; the loop still goes on to its check.
        std::function<void(const std::string& version, const std::string& outside)> plant;
    };
    const Case cases[] = {
        {"a link to a file outside",
         [](const std::string& version, const std::string& outside) {
             platform::fs::CreateDirectories(version + "/Json");
             ASSERT_EQ(::symlink((outside + "/secret.json").c_str(), (version + "/Json/Table.json").c_str()),
                       0);
         }},
        {"a linked folder outside",
         [](const std::string& version, const std::string& outside) {
             // Here Table.json is a regular file and its parent is the link, so looking at the
             // last path element alone would let it through.
             platform::fs::CreateDirectories(outside + "/Json");
             platform::fs::WriteText(outside + "/Json/Table.json", "outside");
             ASSERT_EQ(::symlink((outside + "/Json").c_str(), (version + "/Json").c_str()), 0);
         }},
        {"a link through ../",
         [](const std::string& version, const std::string&) {
             platform::fs::CreateDirectories(version + "/Json");
             platform::fs::WriteText(version + "/../Table.json", "beside the version folder");
             // A relative link resolves from the folder that holds it: from data/1.0.0/Json,
             // ../../Table.json is data/Table.json, the file just written.
             ASSERT_EQ(::symlink("../../Table.json", (version + "/Json/Table.json").c_str()), 0);
         }},
        {"a folder in place of the file",
         [](const std::string& version, const std::string&) {
             platform::fs::CreateDirectories(version + "/Json/Table.json");
         }},
        {"a pipe, which must not hang the game",
         [](const std::string& version, const std::string&) {
             platform::fs::CreateDirectories(version + "/Json");
             // Opening a pipe for reading normally blocks until someone opens it for writing, so
             // the loader must not wait on it.
             ASSERT_EQ(::mkfifo((version + "/Json/Table.json").c_str(), 0644), 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh folders keep one case's plant out of the next. They are declared before the
        // context, so they outlive it.
        test::TempDir dataDir, assetsDir, outside;
        GameContext scoped(MakeRuntime(assetsDir.path(), dataDir.path()));
        ASSERT_TRUE(platform::fs::WriteText(assetsDir / "Json/Table.json", "builtin"));
        ASSERT_TRUE(platform::fs::WriteText(outside / "secret.json", "secret"));
        // The version folder must exist before planting, because symlink creates no missing
        // parents.
        ASSERT_TRUE(platform::fs::CreateDirectories(dataDir / "1.0.0"));
        c.plant(dataDir / "1.0.0", outside.path());
        EXPECT_EQ(ResMgr::LoadText("Json/Table", ".json"), "builtin");
    }
}

TEST_F(ResMgrTest, TheVersionFolderItselfMustNotLeadOutOfTheDataFolder) {
    test::TempDir dataDir, assetsDir, outside;
    GameContext scoped(MakeRuntime(assetsDir.path(), dataDir.path()));
    ASSERT_TRUE(platform::fs::WriteText(assetsDir / "Json/Table.json", "builtin"));
    ASSERT_TRUE(platform::fs::WriteText(outside / "Json/Table.json", "outside"));
    // The version folder is itself the link, so a file can lie inside it and still be outside the
    // data folder; checking against the resolved version folder alone would miss this.
    ASSERT_EQ(::symlink(outside.path().c_str(), (dataDir / "1.0.0").c_str()), 0);
    EXPECT_EQ(ResMgr::LoadText("Json/Table", ".json"), "builtin");
}

TEST_F(ResMgrTest, LinksThatStayInsideTheVersionFolderAndALinkedDataFolderAreFollowed) {
    test::TempDir real, links, assetsDir;
    const std::string dataDir = links / "data";
    ASSERT_EQ(::symlink(real.path().c_str(), dataDir.c_str()), 0);  // the player's own choice
    GameContext scoped(MakeRuntime(assetsDir.path(), dataDir));
    ASSERT_TRUE(platform::fs::WriteText(real / "1.0.0/Json/Shared/Table.json", "local"));
    // Resolves to Json/Shared/Table.json, still inside the version folder. As the data folder is a
    // link too, comparing resolved files with its unresolved path would wrongly refuse this one.
    ASSERT_EQ(::symlink("Shared/Table.json", (real / "1.0.0/Json/Table.json").c_str()), 0);
    EXPECT_EQ(ResMgr::LoadText("Json/Table", ".json"), "local");
}

TEST_F(ResMgrTest, ARefusedNameMapsToNoFile) {
    // Refused names once all went to one "_refused_" file, so a file planted there was served for them.
    ASSERT_TRUE(platform::fs::WriteText(data / "1.0.0/_refused_", "planted"));
    ASSERT_TRUE(platform::fs::WriteText(data / "1.0.0/_refused_.json", "planted"));
    // A climb from the start, an absolute path, a climb that first enters a folder (Json/../../x
    // ends beside the version folder), and a backslash.
    for (const char* name : {"../x", "/etc/passwd", "Json/../../x", "a\\b"}) {
        EXPECT_EQ(runtime().resources().PersistentPath(name), std::nullopt) << name;
        EXPECT_EQ(ResMgr::LoadText(name, ".json"), std::nullopt) << name;
        EXPECT_EQ(ResMgr::LoadText(name, ""), std::nullopt) << name;
    }
}

TEST_F(ResMgrTest, ALocalTextOverTheSizeCapIsRefused) {
    WriteAsset("Json/Table.json", "builtin");
    const size_t cap = platform::Resources::kDefaultMaxLocalTextBytes;
    // The cap is inclusive: exactly cap bytes load, and one more falls back to the built-in text.
    WriteLocal("Json/Table.json", std::string(cap, ' '));
    EXPECT_EQ(ResMgr::LoadText("Json/Table", ".json")->size(), cap);
    WriteLocal("Json/Table.json", std::string(cap + 1, ' '));
    EXPECT_EQ(ResMgr::LoadText("Json/Table", ".json"), "builtin");
    // The cap is a setting.
    runtime().resources().SetMaxLocalTextBytes(8);
    WriteLocal("Json/Table.json", "123456789");
    EXPECT_EQ(ResMgr::LoadText("Json/Table", ".json"), "builtin");
    WriteLocal("Json/Table.json", "12345678");
    EXPECT_EQ(ResMgr::LoadText("Json/Table", ".json"), "12345678");
}

TEST_F(ResMgrTest, JsonNestedTooDeepIsRefusedBeforeItIsBuilt) {
    // 256 levels, each closed again, is the deepest nesting the test expects to load.
    WriteLocal("Json/Deep.json", std::string(256, '[') + std::string(256, ']'));
    EXPECT_TRUE(LoadJson("Json/Deep"));
    // Millions of levels once reached the consumers, which overflowed the stack from 50,000 on.
    WriteLocal("Json/Deep.json", std::string(4'000'000, '['));
    EXPECT_EQ(LoadJson("Json/Deep"), std::nullopt);
    WriteLocal("Json/Deep.json", std::string(257, '{') + std::string(257, '}'));
    EXPECT_EQ(LoadJson("Json/Deep"), std::nullopt);
}

}  // namespace
}  // namespace quillo
