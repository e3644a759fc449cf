// Where the editor saves and what it writes.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "EditorFixture.h"
#include "editor/EditorFiles.h"
#include "gameplay/core/ReadLevelData.h"
#include "gameplay/input/ReplayScript.h"
#include "platform/FileSystem.h"
#include "support/TempDir.h"

namespace quillo::editor {
namespace {

// Checks that the editor saves only inside its own folder and refuses names or settings it cannot
// use. SaveLevel turns a LevelEdit and an optional SolutionRecord into up to three files that
// share a base name: the map, the settings and the solution. The first test reads each file back,
// the last two through the readers for their formats, so writer and reader have to agree. The
// other tests cover the name rules that SaveLevel depends on and the errors from
// ReadLevelSettings.
TEST(EditorFiles, ALevelSaveWritesTheMapItsSettingsAndItsSolutionInTheEditorFolderOnly) {
    test::TempDir data;
    const std::string assets = data / "assets";
    ASSERT_TRUE(platform::fs::CreateDirectories(assets + "/Config/LevelShaper/Chapter1"));
    ::chmod(assets.c_str(), 0555);
    const std::string folder = EditorFolder(data.path());
    EXPECT_EQ(folder, data / "editor");

    LevelEdit edit = test::SmallBoardEdit();
    SolutionRecord solution;
    solution.note = "kept from a test-play";
    solution.piecesUsed = 2;
    solution.actions = {PlayerAction::DragPath({{2, 2}, {2, 3}}), PlayerAction::StartRun()};
    const SaveOutcome saved = SaveLevel(folder, "Chapter1/Level01", edit, solution);
    ASSERT_TRUE(saved.ok) << saved.problems.front();
    // The count is three because a solution is passed; it covers the map, .level.json and
    // .solution.json.
    EXPECT_EQ(saved.written.size(), 3u);
    EXPECT_EQ(*platform::fs::ReadText(folder + "/Chapter1/Level01.json"), edit.MapText());
    std::string why;
    auto settings = ReadLevelSettings(*platform::fs::ReadText(folder + "/Chapter1/Level01.level.json"), why);
    ASSERT_TRUE(settings) << why;
    // These values come from the budget given to Load in SmallBoardEdit, 6 and {6, 5, 4}, which is
    // not part of the map text.
    EXPECT_EQ(settings->railNum, 6);
    EXPECT_EQ(settings->starRating, (std::vector<std::int32_t>{6, 5, 4}));
    // The solution names the map beside it, so it replays from the editor folder.
    ScriptResult script = ReadReplayScript(folder + "/Chapter1/Level01.solution.json");
    ASSERT_TRUE(script.script) << script.error;
    // The reader returns the map's full path, built from the folder in which the solution lies.
    EXPECT_EQ(script.script->mapFile, folder + "/Chapter1/Level01.json");
    EXPECT_EQ(script.script->actions, solution.actions);
    EXPECT_EQ(script.script->piecesUsed, 2);
    // Nothing went near the assets folder.
    EXPECT_TRUE(platform::fs::ListDirectory(assets + "/Config/LevelShaper/Chapter1").empty());
    ::chmod(assets.c_str(), 0755);
}

TEST(EditorFiles, NamesAndShapesStayInsideTheirFolders) {
    struct Case {
        const char* name;
        bool editorName;
        bool chapterShape;
    };
    // IsChapterShape is the narrower rule: each name it accepts here is an editor name as well.
    // Level01 passes but Level1 does not, and Chapter0 is refused. Parent steps, absolute paths, a
    // third level, a trailing slash and an empty name fail both.
    for (const Case c : {Case{"Chapter1/Level01", true, true}, Case{"Chapter12/Level30", true, true},
                         Case{"Bridges", true, false}, Case{"Chapter0/Level01", true, false},
                         Case{"Chapter1/Level1", true, false}, Case{"Endless/Endless04", true, false},
                         Case{"../Level01", false, false}, Case{"Chapter1/../Level01", false, false},
                         Case{"/etc/passwd", false, false}, Case{"a/b/c", false, false},
                         Case{"", false, false}, Case{"Chapter1/Level01/", false, false}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsEditorName(c.name), c.editorName);
        EXPECT_EQ(IsChapterShape(c.name), c.chapterShape);
    }
    test::TempDir data;
    LevelEdit edit = test::SmallBoardEdit();
    // SaveLevel refuses the name itself, so a caller that skipped the check still cannot write
    // outside the folder.
    EXPECT_FALSE(SaveLevel(data.path(), "../outside", edit, std::nullopt).ok);
    EXPECT_FALSE(platform::fs::Exists(data / "../outside.json"));
}

TEST(EditorFiles, BadSettingsFilesAreReportedNotTaken) {
    // The texts fail in different ways: no JSON at all, an array, a negative RailNum, two ratings
    // instead of three, and a rating given as text.
    for (const char* text :
         {"", "[]", R"({"RailNum": -1, "StarRating": [1, 1, 1]})", R"({"RailNum": 5, "StarRating": [5, 4]})",
          R"({"RailNum": 5, "StarRating": [5, "4", 3]})"}) {
        SCOPED_TRACE(text);
        std::string why;
        EXPECT_FALSE(ReadLevelSettings(text, why));
        EXPECT_FALSE(why.empty());
    }
}

}  // namespace
}  // namespace quillo::editor
