// The chapter list panel on the shipped tables (F fixed levels in chapters of 10, endless chapters of
// 10 levels, 2 ahead), hosted on the main screen as its bottom bar would host it, and the level box it
// opens: which chapter it opens on, its buttons at the ends, the pages' titles and ranges, the level
// buttons' reach and star gates, the snap after a drag, pending fills of pages that go, and a start.

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "economy/ConfigManager.h"
#include "l10n/LanguageManager.h"
#include "l10n/TextFormat.h"
#include "platform/Scene.h"
#include "progression/LevelChapterManger.h"
#include "screens/HudSprites.h"
#include "screens/MainPanels.h"
#include "screens/ScreenFixture.h"
#include "screens/chapters/ChapterTemplates.h"
#include "screens/chapters/LevelBox.h"
#include "screens/chapters/LevelChapterItem.h"
#include "screens/chapters/LevelChapterPanelView.h"
#include "screens/chapters/LevelItem.h"
#include "timing/TimeManager.h"
#include "ui/UISeams.h"

namespace quillo::test {
namespace {

// Plays the chapter list as a player would: a test sets the progress in DB::User(), opens the
// panel, clicks or drags through the fixture, and reads the views back by object name. Progress is
// set before the panel opens, because the panel picks its chapter then. Pages and their level
// buttons appear after timed delays, so time has to run between an action and the lookup of what
// it shows. Started levels are recorded as strings in calls, and expectations on chapter numbers
// are worked out from the shipped tables.
class ChapterListTest : public ScreenFixture {
protected:
    ChapterListTest() {
        RegisterChapterScreens(runtime().resources());
        // A key without a text shows as the key itself, so a missing translation appears in the
        // compared string.
        UILanguage::SetLookup([](std::string_view key, const std::vector<std::string>& params) {
            const std::optional<std::string> text = LanguageManager::Instance().GetLanguageDataByKey(key);
            return FormatComposite(text ? *text : std::string(key), params);
        });
        LevelChapterManger::Instance().InitData();
        fixedLevels = static_cast<std::int32_t>(ConfigManager::cfgLevelFixed().size());
        // Taking the last row's chapter as the count relies on rows in level order and chapters
        // numbered from 1.
        fixedChapters = ConfigManager::cfgLevelFixed().back().LevelChapterId;
        services().logLevelStart = [this](bool isFixed, std::int32_t level) {
            calls.push_back(std::string("Level_Start ") + (isFixed ? "fixed " : "endless ") +
                            std::to_string(level));
        };
    }

    // The shipped tables' fixed levels and chapters (the chapters of 10 levels each).
    std::int32_t fixedLevels = 0;
    std::int32_t fixedChapters = 0;
    // Endless chapters continue the numbering of the fixed ones: the fifth endless page is named
    // after fixedChapters + 5.
    std::string ChapterName(std::int32_t id) const { return "Chapter" + std::to_string(id); }

    // The main screen with the chapter list in it, shown and filled.
    LevelChapterPanelView& OpenPanel() {
        // The scene comes first because the panel is instantiated below the current scene.
        SceneMgr::LoadScene(kMainScene);
        Step(20);
        SceneObject* panel = runtime().resources().Instantiate(MainPanelPath(kLevelChapterPanel),
                                                               runtime().scene(), SceneMgr::GetCurScene());
        EXPECT_NE(panel, nullptr);
        Step();
        // The two delays follow each other: the pages get their chapters first, then their level
        // buttons. The extra 0.1 s is slack.
        RunFor(LevelChapterPanelView::kShowDelay + LevelChapterItem::kFillDelay + 0.1);
        return *panel->GetComponent<LevelChapterPanelView>();
    }

    // The active object of a name below the current screen (recycled views carry stable names).
    SceneObject* Named(const std::string& name) {
        SceneObject* screen = SceneMgr::GetCurScene();
        if (!screen) return nullptr;
        for (auto* rect : screen->GetComponentsInChildren<platform::ui::RectTransform>())
            if (rect->sceneObject().name() == name) return &rect->sceneObject();
        return nullptr;
    }
    // A shown level button; a missing one ends the test.
    LevelItem& Item(const std::string& name) {
        SceneObject* o = Named(name);
        LevelItem* item = o ? o->GetComponent<LevelItem>() : nullptr;
        // Throws because the ASSERT macros work only in functions returning void; the test
        // framework reports the exception as a failure of the test.
        if (!item) throw std::runtime_error(name + " is not shown");
        return *item;
    }
    std::string TextBelow(const std::string& page, const char* child) {
        SceneObject* p = Named(page);
        SceneObject* o = p ? p->Find(child) : nullptr;
        auto* t = o ? o->GetComponent<platform::ui::Text>() : nullptr;
        // A missing page, child or text gives this marker, so the comparison fails with a readable
        // message instead of a null access.
        return t ? t->text() : "(none)";
    }
    // Also false when a parent of the button is inactive.
    bool Shown(const platform::Ref<MButton>& button) { return button->sceneObject().activeInHierarchy(); }
};

TEST_F(ChapterListTest, OpensOnThePlayersChapterAndHidesTheButtonAtAnEnd) {
    struct Case {
        // A maxLv one above the last fixed level means that all fixed levels are won; maxEndlessLv
        // then decides the chapter. Level 25 lies in 21-30, hence chapter 3.
        std::int32_t maxLv, maxEndlessLv, chapter;
        bool left, right;
    };
    const Case cases[] = {
        {1, 1, 1, false, true},  // a new player: the first chapter
        {25, 1, 3, true, true},  // the chapter of level 25
        // endless: the last of the fixed chapters and 5 endless ones
        {fixedLevels + 1, 25, fixedChapters + 5, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxLv);
        DB::User().SetMaxLv(c.maxLv);
        DB::User().SetMaxEndlessLv(c.maxEndlessLv);
        LevelChapterPanelView& panel = OpenPanel();
        EXPECT_EQ(panel.currentChapterId(), c.chapter);
        EXPECT_EQ(Shown(panel.leftButton), c.left);
        EXPECT_EQ(Shown(panel.rightButton), c.right);
        EXPECT_NE(Named("Chapter" + std::to_string(c.chapter)), nullptr);
        // Removed at once, so that the next case's lookups by name cannot meet this panel's
        // objects.
        runtime().scene().DestroyImmediate(&panel.sceneObject());
    }
}

TEST_F(ChapterListTest, PagingLeftShowsTheChapterTitlesStarsAndLevelRanges) {
    const std::int32_t last = fixedLevels - 9;  // the first level of the last fixed chapter
    DB::User().SetMaxLv(fixedLevels + 1);
    DB::User().SetMaxEndlessLv(25);
    // The fixed chapter's stars add up to 3 + 2 + 0 = 5 out of 10 levels times 3, shown as "5-30".
    // Endless stars are kept apart: the single star of level 41 gives "1-30" on the page of levels
    // 41-50.
    DB::User().LevelStars.Add(last, 3, true);
    DB::User().LevelStars.Add(last + 1, 2, true);
    DB::User().LevelStars.Add(last + 2, 0, true);
    DB::User().EndlessLevelStars.Add(41, 1, true);
    LevelChapterPanelView& panel = OpenPanel();
    const std::string endless5 = ChapterName(fixedChapters + 5);
    EXPECT_EQ(TextBelow(endless5, "Card/Body/levelChapterText"), "Endless Chapter 5");
    EXPECT_EQ(TextBelow(endless5, "Card/Body/StarCount/starCountText"), "1-30");
    EXPECT_EQ(TextBelow(endless5, "Card/Body/levelInfo"), "Lv41-50");

    // Drops the sounds made so far, so the count below covers the five clicks alone.
    sounds.clear();
    for (int i = 0; i < 5; ++i) {
        Click(panel.leftButton->sceneObject());
        // Each click waits for the scroll to end before the next, so that five clicks move exactly
        // five pages, from endless chapter 5 to the last fixed one.
        RunFor(LevelChapterPanelView::kShowDelay + LevelChapterPanelView::kScrollTime + 0.2);
    }
    EXPECT_EQ(panel.currentChapterId(), fixedChapters);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "ChapterlvSwitch"), 5);
    const std::string lastFixed = ChapterName(fixedChapters);
    EXPECT_EQ(TextBelow(lastFixed, "Card/Body/levelChapterText"), "Chapter " + std::to_string(fixedChapters));
    EXPECT_EQ(TextBelow(lastFixed, "Card/Body/StarCount/starCountText"), "5-30");
    EXPECT_EQ(TextBelow(lastFixed, "Card/Body/levelInfo"),
              "Lv" + std::to_string(last) + "-" + std::to_string(fixedLevels));
    // The list rests on the page it names.
    EXPECT_EQ(panel.chaptersScroll->NearestIndex(panel.chaptersScroll->offset()), fixedChapters - 1);
}

TEST_F(ChapterListTest, LevelButtonsShowReachStarsAndStarGates) {
    DB::User().SetMaxLv(25);
    // The total is set directly and does not follow from the level stars added below. With 30 of
    // the 45 needed, level 20 stays locked even though the player has reached level 25.
    DB::User().SetStarNumber(30);
    DB::User().LevelStars.Add(21, 2, true);
    LevelChapterPanelView& panel = OpenPanel();
    ASSERT_EQ(panel.currentChapterId(), 3);
    // The panel opened on chapter 3 (levels 21-30); levels 11 and 20 are one page to the left.
    Click(panel.leftButton->sceneObject());
    RunFor(1.0);

    LevelItem& gated = Item("LevelItem_F20");  // UnlockStars 45 in the table
    EXPECT_TRUE(gated.isLock());
    EXPECT_TRUE(gated.difficultRoot->activeInHierarchy());
    EXPECT_FALSE(gated.starRoot->activeInHierarchy());
    EXPECT_EQ(gated.difficultUnlockStarText->text(), "30/45");
    Click(gated.sceneObject());
    // Gives a box time to open, so that finding none means the tap was ignored.
    Step(5);
    EXPECT_EQ(Top<LevelBox>(), nullptr) << "a star-gated level ignores taps";

    LevelItem& reached = Item("LevelItem_F11");
    EXPECT_EQ(reached.LevelText->color(), glm::vec4(1.0f));
    EXPECT_FALSE(reached.hardMark->activeInHierarchy());
    EXPECT_FALSE(reached.endlessMark->activeInHierarchy());

    Click(panel.rightButton->sceneObject());
    RunFor(1.0);
    // Level 26 is the first one beyond the reached level 25. Buttons are looked up by name again
    // after paging, because the views are recycled.
    LevelItem& unreached = Item("LevelItem_F26");
    EXPECT_EQ(unreached.LevelText->color(), LevelItem::kUnreachedColor);
    Click(unreached.sceneObject());
    Step(5);
    EXPECT_EQ(Top<LevelBox>(), nullptr) << "a level not reached ignores taps";

    LevelItem& played = Item("LevelItem_F21");
    // Level 21 has two stars: index 1 is the second star, earned, and index 2 the third, still
    // empty.
    EXPECT_EQ(played.stars[1]->sprite().name, std::string(hud::kStarEarned));
    EXPECT_EQ(played.stars[2]->sprite().name, std::string(hud::kStarEmpty));
    Click(played.sceneObject());
    Step(5);
    LevelBox* box = Top<LevelBox>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->level(), 21);
    EXPECT_TRUE(box->isFixed());
}

TEST_F(ChapterListTest, EndlessLevelsOpenOnceTheLastFixedLevelIsWon) {
    // At fixedLevels the last fixed level is reached but not won, so endless levels stay shut; one
    // higher means it is won.
    for (const std::int32_t maxLv : {fixedLevels, fixedLevels + 1}) {
        SCOPED_TRACE(maxLv);
        const bool endless = maxLv > fixedLevels;
        DB::User().SetMaxLv(maxLv);
        LevelChapterPanelView& panel = OpenPanel();
        // The first endless chapter is the next one at the last fixed level, the one before the last in
        // endless mode.
        Click((endless ? panel.leftButton : panel.rightButton)->sceneObject());
        RunFor(1.0);
        ASSERT_EQ(panel.currentChapterId(), fixedChapters + 1);
        // The letter in the name keeps endless level 1 (E1) apart from fixed level 1 (F1).
        LevelItem& first = Item("LevelItem_E1");
        EXPECT_TRUE(first.endlessMark->activeInHierarchy());
        EXPECT_EQ(first.isReached(), endless);
        Click(first.sceneObject());
        Step(5);
        // The same tap must open the box in the endless pass and do nothing in the other.
        EXPECT_EQ(Top<LevelBox>() != nullptr, endless);
        if (LevelBox* box = Top<LevelBox>()) {
            EXPECT_FALSE(box->isFixed());
            runtime().scene().DestroyImmediate(&box->sceneObject());
        }
        runtime().scene().DestroyImmediate(&panel.sceneObject());
    }
}

TEST_F(ChapterListTest, ADragPastHalfAPageSnapsToTheNextOneAndAShortOneBack) {
    DB::User().SetMaxLv(25);
    LevelChapterPanelView& panel = OpenPanel();
    ASSERT_EQ(panel.currentChapterId(), 3);
    const glm::vec2 centre = CentreOf(panel.chaptersScroll->sceneObject());
    // The width of the scroll area on screen is one page, so the drag distances below hold at
    // whatever size it is laid out.
    const float page =
        panel.chaptersScroll->sceneObject().GetComponent<platform::ui::RectTransform>()->ScreenRect().width;
    // A slow drag (no fling): 60 % of a page to the left moves on, 30 % comes back.
    for (auto [fraction, expected] : {std::pair{0.6f, 4}, std::pair{0.3f, 4}}) {
        // The passes build on each other: 60 % moves from chapter 3 to 4, then 30 % starts on 4
        // and falls back to 4.
        SCOPED_TRACE(fraction);
        ui().pointer().Post(centre, true);
        Step();
        const int frames = 60;
        for (int i = 1; i <= frames; ++i) {
            // The pointer moves an equal step each frame and reaches the full distance at i = 60,
            // the same point where it is released.
            ui().pointer().Post(centre - glm::vec2(page * fraction * static_cast<float>(i) / frames, 0.0f),
                                true);
            Step();
        }
        Step(20);  // held still before the release
        ui().pointer().Post(centre - glm::vec2(page * fraction, 0.0f), false);
        Step();
        RunFor(1.5);
        EXPECT_EQ(panel.currentChapterId(), expected);
    }
    EXPECT_NE(Named("Chapter4"), nullptr);
}

TEST_F(ChapterListTest, PendingFillsOfPagesThatGoAreCancelled) {
    DB::User().SetMaxLv(25);
    SceneMgr::LoadScene(kMainScene);
    Step(20);
    RunFor(1.0);
    // Counted once the main screen has settled, so timers that are not the panel's are part of the
    // baseline.
    const size_t before = TimeManager::Default().PendingCount();
    SceneObject* object = runtime().resources().Instantiate(MainPanelPath(kLevelChapterPanel),
                                                            runtime().scene(), SceneMgr::GetCurScene());
    ASSERT_NE(object, nullptr);
    Step();
    // Stops between the two delays: kShowDelay has passed, while the fill started after it is
    // still waiting. This needs kFillDelay to be longer than the 0.02 s and the frame it ends on.
    RunFor(LevelChapterPanelView::kShowDelay + 0.02);  // the pages have their chapters, not their levels
    std::vector<LevelChapterItem*> pages = object->GetComponentsInChildren<LevelChapterItem>();
    ASSERT_FALSE(pages.empty());
    EXPECT_TRUE(pages.front()->fillPending());
    EXPECT_GT(TimeManager::Default().PendingCount(), before);
    runtime().scene().DestroyImmediate(object);
    // An exact return to the baseline means the panel left no timer behind, whether its own or its
    // pages'.
    EXPECT_EQ(TimeManager::Default().PendingCount(), before);
    // Runs on past the moment of the fills; one left over would now reach a destroyed page.
    RunFor(0.5);
}

TEST_F(ChapterListTest, TheLevelBoxTakesTheStartEnergyAndPlaysThatLevel) {
    // Starts with 3 energy; the box asks for 1, which leaves the 2 checked at the end.
    Seed(5, 3);
    LevelChapterPanelView& panel = OpenPanel();
    (void)panel;
    Click(Item("LevelItem_F3").sceneObject());
    Step(30);
    LevelBox* box = Top<LevelBox>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->costText->text(), "1");
    // Clears the sounds of opening the box, so only those of the start are counted.
    sounds.clear();
    ClickButton(box->startButton);
    RunFor(2.0);
    EXPECT_EQ(SceneMgr::GetCurSceneName(), kGameScene);
    // The level played is the one tapped, 3, and not the furthest one reached.
    EXPECT_EQ(DB::User().CurLv(), 3);
    EXPECT_TRUE(game().IsFixed());
    EXPECT_EQ(Energy(), 2);
    EXPECT_EQ(Count("Level_Start fixed 3"), 1);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "StartLV"), 1);
    EXPECT_EQ(Top<LevelBox>(), nullptr);
}

TEST_F(ChapterListTest, TheLevelBoxWithoutEnergyOpensTheOfferAndStays) {
    // With no energy the start cannot be paid: the offer is made once, the main scene stays and
    // the energy remains 0 instead of going negative.
    Seed(5, 0);
    OpenPanel();
    Click(Item("LevelItem_F2").sceneObject());
    Step(30);
    LevelBox* box = Top<LevelBox>();
    ASSERT_NE(box, nullptr);
    ClickButton(box->startButton);
    RunFor(1.0);
    EXPECT_EQ(Count("energy offer"), 1);
    EXPECT_EQ(SceneMgr::GetCurSceneName(), kMainScene);
    EXPECT_EQ(Energy(), 0);
    // The box is still open after the offer, so the player keeps the chosen level.
    EXPECT_NE(Top<LevelBox>(), nullptr);
}

}  // namespace
}  // namespace quillo::test
