// The home panel's list of shared levels: a page of rows at a time with each level's own stars, the
// pages stepped with their buttons, a row's play button playing the level of its place in the whole
// list, and a word for an empty folder.

#include <gtest/gtest.h>

#include "platform/FileWriter.h"
#include "screens/ScreenFixture.h"
#include "screens/shared/SharedLevelStore.h"
#include "screens/shared/SharedLevelsDialog.h"
#include "ui/UISeams.h"

namespace quillo::test {
namespace {

class SharedLevelsTest : public ScreenFixture {
protected:
    // Keeps `count` shared levels: the fifth level's map with budgets 10, 11, ... in files a.json, b.json,
    // ..., the first with 2 stars.
    void Keep(int count) {
        SharedLevel level = DecodeShareCode("4MNW820G310054R7HS1TJ00").level.value();
        for (int i = 0; i < count; ++i) {
            level.railNum = 10 + i;
            const std::string name = std::string(1, static_cast<char>('a' + i)) + ".json";
            ASSERT_TRUE(
                platform::WriteFileUnder(runtime().resources().dataDir(), "shared/" + name,
                                         SharedLevelRecordText(EncodeShareCode(level).code, i == 0 ? 2 : 0))
                    .ok);
        }
    }
    SharedLevelsDialog* OpenList() {
        Seed(6, 0);
        if (!SceneMgr::LoadScene(kMainScene)) return nullptr;
        Step(20);
        Click(Hud("pContentView/tfContent/HomePanel/sharedButton"));
        RunFor(0.5);
        return Top<SharedLevelsDialog>();
    }
    static bool Shown(const platform::Ref<MButton>& b) { return b->sceneObject().activeInHierarchy(); }
    static std::vector<std::string> Titles(SharedLevelsDialog& list) {
        std::vector<std::string> titles;
        for (const auto& row : list.rows)
            if (row.root->activeSelf()) titles.push_back(row.title->text());
        return titles;
    }
};

TEST_F(SharedLevelsTest, PagesOfRowsWithTheirStarsAndEachRowPlaysItsOwnLevel) {
    Keep(7);
    SharedLevelsDialog* list = OpenList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->levels().size(), 7u);
    const std::string shared = UILanguage::Get("Main_Shared");
    EXPECT_EQ(Titles(*list), (std::vector<std::string>{shared + " 1", shared + " 2", shared + " 3",
                                                       shared + " 4", shared + " 5"}));
    EXPECT_EQ(list->rows[0].stars[1]->sprite(), list->starSprites[1]);
    EXPECT_EQ(list->rows[0].stars[2]->sprite(), list->starSprites[0]);
    EXPECT_EQ(list->rows[1].stars[0]->sprite(), list->starSprites[0]);
    EXPECT_FALSE(Shown(list->prevButton));
    EXPECT_TRUE(Shown(list->nextButton));
    EXPECT_EQ(list->pageText->text(), "1 / 2");
    EXPECT_FALSE(list->emptyText->sceneObject().activeSelf());

    ClickButton(list->nextButton);
    EXPECT_EQ(Titles(*list), (std::vector<std::string>{shared + " 6", shared + " 7"}));
    EXPECT_TRUE(Shown(list->prevButton));
    EXPECT_FALSE(Shown(list->nextButton));
    EXPECT_EQ(list->pageText->text(), "2 / 2");

    // The second page's first row is the sixth level: budget 15.
    ClickButton(list->rows[0].play);
    RunFor(1.0);
    ASSERT_EQ(SceneMgr::GetCurSceneName(), kGameScene);
    ASSERT_TRUE(game().IsShared());
    EXPECT_EQ(game().Shared()->level.railNum, 15);
    EXPECT_EQ(game().Level()->LevelData().RailNum, 15);
}

TEST_F(SharedLevelsTest, AnEmptyFolderSaysHowToGetSharedLevels) {
    SharedLevelsDialog* list = OpenList();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->levels().empty());
    EXPECT_TRUE(list->emptyText->sceneObject().activeSelf());
    EXPECT_TRUE(Titles(*list).empty());
    EXPECT_FALSE(Shown(list->prevButton));
    EXPECT_FALSE(Shown(list->nextButton));
    EXPECT_FALSE(list->pageText->sceneObject().activeSelf());
    ClickButton(list->closeButton);
    RunFor(0.5);
    EXPECT_EQ(Top<SharedLevelsDialog>(), nullptr);
    EXPECT_EQ(SceneMgr::GetCurSceneName(), kMainScene);
}

}  // namespace
}  // namespace quillo::test
