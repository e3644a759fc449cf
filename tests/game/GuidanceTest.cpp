// Tutorial guidance: the cell lists, which levels teach what, and how the tutorial gates the board,
// the tool buttons and the start button until its steps are done.

#include <gtest/gtest.h>

#include <functional>

#include "GameFixture.h"
#include "economy/base_const.h"
#include "gameplay/tutorial/GuidanceManager.h"

namespace quillo::test {
namespace {

// Covers the tutorial from its text format to its end. Cell lists are parsed on their own first;
// the other tests write one row into the shared config table, set the current level in the records
// and load a board, since loading is when the guidance manager reads its row. Drags, taps and
// button presses then go through the real game, and the manager's state, the board and the event
// log show what was let through. A tool step comes before the slide or tap of the same row, and
// the guidance lasts until both are done.
TEST(GuidanceCells, CellListsReadLeniently) {
    struct Row {
        const char* text;
        std::vector<Vec2i> cells;
    };
    // An entry yields a cell only if it has a comma. A number must parse as a whole: 1.5 becomes 0
    // and not 1, and 99999999999, too large for 32 bits, becomes 0 as well. Spaces around numbers
    // and negative values are accepted, and the empty entry after a trailing bar gives no cell.
    const Row rows[] = {
        {"1,2|1,3|2,3", {{1, 2}, {1, 3}, {2, 3}}},
        {"", {}},
        {"4,0", {{4, 0}}},
        {"a,2|3,b", {{0, 2}, {3, 0}}},  // a number that does not parse counts as 0
        {"5|1,1", {{1, 1}}},            // no comma: no cell
        {"1,2|", {{1, 2}}},
        {" 3, 4 |-1,2", {{3, 4}, {-1, 2}}},
        {"1.5,2|99999999999,1", {{0, 2}, {0, 1}}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(GuidanceManager::ParseCellList(row.text), row.cells) << row.text;
}

class GuidanceTest : public GameFixture {
protected:
    // Level 2 is the level whose tutorial end opens the star explanation, so tests on the default
    // level 1 stay clear of it. The bag holds pieces because the prop button is refused with an
    // empty one, and a tool step asking for it could then never be finished.
    GuidanceTest() {
        GuidanceManager::Install(GameContext::Current());
        base_const::Instance().StarRankGuideUnlockLevel = 2;
        records.bagTrackNumber = 3;
    }

    GuidanceManager& guidance() { return GameContext::Current().Get<GuidanceManager>(); }

    // Loads a 5 x 4 board as level `levelNumber` with one guidance row for it.
    void LoadWithRow(cfgGuildShow row, std::int32_t levelNumber = 1, bool isFixed = true,
                     MapInfo board = Board({"....E", ".....", ".....", "....."})) {
        // Overwrites whatever level the caller's row carries, so the row matches the level being
        // loaded.
        row.LevelNum = levelNumber;
        ConfigManager::cfgGuildShow() = {row};
        // Loading a map directly bypasses the level selection that would record the current level,
        // so it is set by hand. The config passed below keeps id 1 even for level 2.
        records.curLv = levelNumber;
        ASSERT_FALSE(game->InitGameWithMap(Config(1, "", 10), board, TinyScene(), isFixed, false));
    }
};

// The second value switches the row on; the turned-off case below spells out a row with 0 there.
// propType counts only when propTap is 1: 0 then asks for the prop button and 1 for the delete
// button.
cfgGuildShow Row(std::int32_t propTap, std::int32_t propType, std::string slide, std::string tap = "") {
    return {0, 1, propTap, propType, std::move(slide), std::move(tap)};
}

TEST_F(GuidanceTest, WhatALevelTeachesComesFromItsRow) {
    // The defaults describe a level that teaches nothing, so those cases stop at has. An empty
    // starsOnLevel means no record for the level at all, which is a different input from a record
    // of 0 stars.
    struct Case {
        const char* name;
        cfgGuildShow row;
        bool isFixed = true;
        std::optional<std::int32_t> starsOnLevel;
        bool has;
        GuidPropType prop = GuidPropType::None;
        GuidGameType gesture = GuidGameType::None;
        std::vector<Vec2i> cells = {};
    };
    const Case cases[] = {
        {"slide",
         Row(0, 3, "2,0|2,1"),
         true,
         {},
         true,
         GuidPropType::None,
         GuidGameType::Slide,
         {{2, 0}, {2, 1}}},
        {"tap", Row(0, 3, "", "3,2"), true, {}, true, GuidPropType::None, GuidGameType::Tap, {{3, 2}}},
        {"slide wins over tap",
         Row(0, 3, "1,1", "3,2"),
         true,
         {},
         true,
         GuidPropType::None,
         GuidGameType::Slide,
         {{1, 1}}},
        {"tool then slide",
         Row(1, 0, "2,0"),
         true,
         {},
         true,
         GuidPropType::SuperTrack,
         GuidGameType::Slide,
         {{2, 0}}},
        {"tool only", Row(1, 1, ""), true, {}, true, GuidPropType::ReduceTrack},
        {"no tool without PropTap",
         Row(0, 1, "2,0"),
         true,
         {},
         true,
         GuidPropType::None,
         GuidGameType::Slide,
         {{2, 0}}},
        {"tool type that names no button",
         Row(1, 7, "2,0"),
         true,
         {},
         true,
         GuidPropType::None,
         GuidGameType::Slide,
         {{2, 0}}},
        {"slide text without cells falls back to taps",
         Row(0, 3, "x", "3,2"),
         true,
         {},
         true,
         GuidPropType::None,
         GuidGameType::Tap,
         {{3, 2}}},
        {"a skipped level's 0-star entry still teaches",
         Row(0, 3, "2,0"),
         true,
         0,
         true,
         GuidPropType::None,
         GuidGameType::Slide,
         {{2, 0}}},
        {"already won with stars", Row(0, 3, "2,0"), true, 2, false},
        {"endless level", Row(0, 3, "2,0"), false, {}, false},
        {"turned off", {0, 0, 0, 3, "2,0", ""}, true, {}, false},
        {"teaches nothing", Row(0, 3, "", ""), true, {}, false},
    };
    for (const Case& c : cases) {
        // Stars from an earlier case would suppress the tutorial of the next one. Clear runs
        // before the log is emptied because ending a running tutorial raises an event of its own,
        // which would spoil the count below.
        records.levelStars.clear();
        if (c.starsOnLevel) records.levelStars[1] = *c.starsOnLevel;
        game->Clear();
        log.calls.clear();
        LoadWithRow(c.row, 1, c.isFixed);
        EXPECT_EQ(guidance().HasGuidance(), c.has) << c.name;
        EXPECT_EQ(guidance().GuidPropType(), c.prop) << c.name;
        EXPECT_EQ(guidance().GuidGameType(), c.gesture) << c.name;
        EXPECT_EQ(guidance().PositionList(), c.cells) << c.name;
        EXPECT_EQ(log.Count("GameGuidanceEvent"), c.has ? 1 : 0) << c.name;
    }
}

TEST_F(GuidanceTest, ALevelWithoutARowTeachesNothing) {
    LoadWithRow(Row(0, 3, "2,0"), 1);
    // The first load stamped the row with level 1. Moving it to level 5 while the records still
    // say 1 leaves the reload without a match, and what the first load taught must be gone too.
    ConfigManager::cfgGuildShow()[0].LevelNum = 5;
    ASSERT_FALSE(game->InitGameWithMap(Config(1, "", 10), Board({"E"}), TinyScene(), true, false));
    EXPECT_FALSE(guidance().HasGuidance());
    EXPECT_EQ(guidance().GuidGameType(), GuidGameType::None);
}

TEST_F(GuidanceTest, AToolStepHoldsTheBoardAndTheOtherButtonsUntilItsButtonIsPressed) {
    LoadWithRow(Row(1, 0, "2,0|2,1"));
    log.calls.clear();

    // Even a drag over exactly the cells of the coming slide is held back, because the tool step
    // has to be finished first.
    Drag({{2, 0}, {2, 1}});
    Tap({0, 0});
    EXPECT_EQ(level().AddTrackTimes(), 0);
    EXPECT_FALSE(PressToolButton(OperatingStatus::Delete, *game).applied);
    EXPECT_FALSE(PressToolButton(OperatingStatus::Laying, *game).applied);
    EXPECT_FALSE(PressStartButton(*game).applied);
    EXPECT_EQ(game->Status(), OperatingStatus::Laying);

    // The row's tool type 0 stands for this button, so the press both closes the tool step and
    // switches the mode.
    ASSERT_TRUE(PressToolButton(OperatingStatus::UsingProp, *game).applied);
    EXPECT_EQ(guidance().GuidPropType(), GuidPropType::None);
    EXPECT_TRUE(guidance().HasGuidance());  // the slide is still to come
    // The guidance event comes before the mode change, and the refused presses above left no event
    // behind.
    EXPECT_EQ(log.calls, (std::vector<std::string>{"GameGuidanceEvent", "GameStatueChangeEvent"}));

    // With the slide still pending, tool buttons wait for it.
    EXPECT_FALSE(PressToolButton(OperatingStatus::Laying, *game).applied);
    // This drag ends the slide step and lays in the same go. The mode is still UsingProp, so the
    // piece comes from the bag.
    Drag({{2, 0}, {2, 1}});
    EXPECT_FALSE(guidance().HasGuidance());
    EXPECT_TRUE(TrackAt({2, 0})->IsPropTrack);
    EXPECT_TRUE(PressToolButton(OperatingStatus::Laying, *game).applied);
}

TEST_F(GuidanceTest, ATapStepTakesItsCellsInOrder) {
    // The junction is in the second of four rows from the top, so it sits at (3, 2), the second
    // cell of the tap list.
    LoadWithRow(Row(0, 3, "", "2,2|3,2"), 1, true, Board({"....E", "...j.", ".....", "....."}));
    log.calls.clear();

    Tap({3, 2});  // out of turn: nothing happens
    EXPECT_EQ(guidance().PositionList().size(), 2u);
    EXPECT_EQ(TypeAt({3, 2}), TrackType::L_R_D_1);
    EXPECT_TRUE(log.calls.empty());

    // An accepted tap removes its cell from the front of the list, leaving (3, 2) as the next one
    // due.
    Tap({2, 2});
    EXPECT_EQ(guidance().PositionList(), (std::vector<Vec2i>{{3, 2}}));
    EXPECT_TRUE(guidance().HasGuidance());
    Tap({3, 2});
    EXPECT_FALSE(guidance().HasGuidance());
    EXPECT_EQ(guidance().GuidGameType(), GuidGameType::None);
    // One event for each accepted cell; the tap out of turn raised none.
    EXPECT_EQ(log.Count("GameGuidanceEvent"), 2);
    // The last tap's release comes after the tutorial ended, so it switches the junction.
    EXPECT_EQ(TypeAt({3, 2}), TrackType::L_R_D_2);
}

TEST_F(GuidanceTest, ASlideStepEndsWithTheFirstDragThatTouchesAShownCell) {
    LoadWithRow(Row(0, 3, "2,0|2,1|2,2"));
    log.calls.clear();

    Drag({{0, 0}, {1, 0}});  // elsewhere: ignored
    EXPECT_EQ(level().AddTrackTimes(), 0);
    EXPECT_TRUE(guidance().HasGuidance());

    // The path enters the shown cells at the middle one, so a slide, unlike a tap step, does not
    // ask for its cells in order or in full.
    Drag({{1, 1}, {2, 1}, {3, 1}});
    EXPECT_FALSE(guidance().HasGuidance());
    EXPECT_TRUE(guidance().PositionList().empty());
    // The finger down on (1, 1) was still held; the step into (2, 1) ended the tutorial and laid.
    EXPECT_EQ(level().GetNodeByIndex({1, 1}), nullptr);
    // Both pieces lie flat because the path runs along row 1. (3, 1) is not a shown cell, but the
    // tutorial was already over when the drag reached it.
    EXPECT_EQ(TypeAt({2, 1}), TrackType::HorizontalTrack);
    EXPECT_EQ(TypeAt({3, 1}), TrackType::HorizontalTrack);
    EXPECT_EQ(log.Count("GameGuidanceEvent"), 1);
    EXPECT_EQ(log.Count("StarDiscriptionBox"), 0);
    EXPECT_TRUE(PressStartButton(*game).applied);
}

TEST_F(GuidanceTest, TheStarExplanationOpensWhenTheTutorialOfTheStarLevelEnds) {
    struct Case {
        const char* name;
        std::int32_t levelNumber;
        cfgGuildShow row;
        std::function<void()> finish;
        int opened;
    };
    // A drag of a single cell is enough for the slide cases, since the finger down on a shown cell
    // already counts. The tool case uses type 1, which the delete button answers.
    const Case cases[] = {
        {"slide on the star level", 2, Row(0, 3, "1,1"),
         [this] {
             Drag({{1, 1}});
         },
         1},
        {"tap on the star level", 2, Row(0, 3, "", "1,1"),
         [this] {
             Tap({1, 1});
         },
         1},
        {"tool step on the star level", 2, Row(1, 1, ""),
         [this] { PressToolButton(OperatingStatus::Delete, *game); }, 1},
        {"slide on another level", 1, Row(0, 3, "1,1"),
         [this] {
             Drag({{1, 1}});
         },
         0},
    };
    // Each finish ends its tutorial before the next case loads. The log is cleared after loading,
    // so only what finish causes is counted.
    for (const Case& c : cases) {
        LoadWithRow(c.row, c.levelNumber);
        log.calls.clear();
        c.finish();
        EXPECT_FALSE(guidance().HasGuidance()) << c.name;
        EXPECT_EQ(log.Count("StarDiscriptionBox"), c.opened) << c.name;
        // Closing a tool step that is not pending changes nothing.
        guidance().ClosePropGuidance();
        // The second count catches an explanation opened again by the extra close.
        EXPECT_EQ(log.Count("StarDiscriptionBox"), c.opened) << c.name;
    }
}

TEST_F(GuidanceTest, TheTutorialIsClearedWhenTheLevelIsLeftOrReloaded) {
    LoadWithRow(Row(0, 3, "2,0"));
    ASSERT_TRUE(guidance().HasGuidance());
    game->QuitGame();
    EXPECT_FALSE(guidance().HasGuidance());
    EXPECT_TRUE(guidance().PositionList().empty());

    LoadWithRow(Row(1, 0, "2,0"));
    // With the table emptied, the reload finds no row while the tutorial from the load above is
    // still pending. That row had a tool step and a slide, so both parts have to be reset.
    ConfigManager::cfgGuildShow().clear();
    log.calls.clear();
    ASSERT_FALSE(game->InitGameWithMap(Config(1, "", 10), Board({"E"}), TinyScene(), true, true));
    EXPECT_FALSE(guidance().IsInPropGuidance());
    EXPECT_EQ(guidance().GuidGameType(), GuidGameType::None);
    EXPECT_EQ(log.Count("GameGuidanceEvent"), 1);  // the running tutorial went away
}

}  // namespace
}  // namespace quillo::test
