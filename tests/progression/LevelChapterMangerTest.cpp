// The chapters of the chapter list over a small table: 10 fixed levels in two chapters, endless chapters
// of 10 levels, 2 shown ahead; and the rules that say whether a level of the list can be played.

#include "progression/LevelChapterManger.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "economy/ConfigManager.h"
#include "economy/ConstManager.h"
#include "economy/DB.h"
#include "economy/RecordsFixture.h"
#include "economy/level_const.h"
#include "progression/LevelReach.h"

namespace quillo::test {
namespace {

class LevelChapterMangerTest : public RecordsFixture {
protected:
    void SetUp() override {
        std::vector<cfgLevelFixed> fixed;
        for (std::int32_t n = 1; n <= 10; ++n) {
            cfgLevelFixed row;
            row.LevelNum = n;
            row.LevelId = 1000 + n;
            row.LevelChapterId = n <= 5 ? 1 : 2;
            fixed.push_back(row);
        }
        ConfigManager::cfgLevelFixed() = std::move(fixed);
        level_const::Instance().EndlessChapterLevelShowLimit = 10;
        ConstManager::Instance().EndlessChapterUnlockShowUpLimit = 2;
        chapters().InitData();
    }
    LevelChapterManger& chapters() { return LevelChapterManger::Instance(); }
    std::vector<std::int32_t> Ids() {
        std::vector<std::int32_t> ids;
        for (const ChapterInfo& c : chapters().DicLevelChapterInfos())
            ids.push_back(c.chapterId);
        return ids;
    }
};

TEST_F(LevelChapterMangerTest, FixedChaptersGroupTheTableAndTwoEndlessChaptersFollowOutsideEndlessMode) {
    DB::User().SetMaxLv(4);
    chapters().UpdateChapterList();
    EXPECT_EQ(Ids(), (std::vector<std::int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(chapters().FixedChapterCount(), 2);
    EXPECT_EQ(chapters().EndlessChapterCount(), 2);
    EXPECT_EQ(chapters().MaxChapterId(), 4);
    const auto& all = chapters().DicLevelChapterInfos();
    ASSERT_EQ(all[1].chapterLevelInfos.size(), 5u);
    EXPECT_EQ(all[1].chapterLevelInfos.front().levelNum, 6);
    EXPECT_FALSE(all[1].chapterLevelInfos.front().isEndless);
    // Chapter 4 holds endless levels 11..20.
    ASSERT_EQ(all[3].chapterLevelInfos.size(), 10u);
    EXPECT_EQ(all[3].chapterLevelInfos.front().levelNum, 11);
    EXPECT_EQ(all[3].chapterLevelInfos.back().levelNum, 20);
    EXPECT_TRUE(all[3].chapterLevelInfos.back().isEndless);
}

TEST_F(LevelChapterMangerTest, EndlessModeShowsTheReachedChaptersAndTwoMore) {
    DB::User().SetMaxLv(11);
    DB::User().SetMaxEndlessLv(25);
    chapters().UpdateChapterList();
    EXPECT_EQ(Ids(), (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(chapters().DicLevelChapterInfos().back().chapterLevelInfos.back().levelNum, 50);
    // Rebuilt, not added to: fewer endless levels reached show fewer chapters again.
    DB::User().SetMaxEndlessLv(15);
    chapters().UpdateChapterList();
    EXPECT_EQ(chapters().EndlessChapterCount(), 2);
    EXPECT_EQ(chapters().Find(5), nullptr);
}

TEST(EndlessChapterNumber, FollowsTheReachedLevels) {
    struct Case {
        bool endless;
        std::int32_t maxEndlessLv, expected;
    };
    const Case cases[] = {
        {false, 99, 2},  // outside endless mode only the chapters ahead
        {true, 1, 2},    // one chapter reached, not above the two ahead
        {true, 15, 2},   // two reached: 2 is not below 2
        {true, 20, 2},   //
        {true, 21, 5},   // three reached, two more
        {true, 25, 5},   //
        {true, 30, 5},   //
        {true, 31, 6},   //
        {true, 0, 2},    // a broken record reaches nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxEndlessLv);
        EXPECT_EQ(LevelChapterManger::EndlessChapterNumber(c.endless, c.maxEndlessLv, 10, 2), c.expected);
    }
}

TEST(LevelReach, EndlessLevelsOpenOnlyAfterTheLastFixedLevelIsWon) {
    struct Case {
        std::int32_t maxLv, maxEndlessLv, level;
        bool endless, reached;
    };
    const Case cases[] = {
        {8, 1, 1, true, false},   // the last fixed level (8) is reached but not won
        {9, 1, 1, true, true},    //
        {9, 3, 3, true, true},    //
        {9, 3, 4, true, false},   //
        {7, 1, 7, false, true},   //
        {7, 1, 8, false, false},  //
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "maxLv " << c.maxLv << " level " << c.level);
        const LevelProgress p{c.maxLv, c.maxEndlessLv, 0, 8};
        EXPECT_EQ(IsLevelReached(p, c.level, c.endless), c.reached);
    }
    EXPECT_TRUE(IsStarLocked({1, 1, 25, 8}, 30));
    EXPECT_FALSE(IsStarLocked({1, 1, 30, 8}, 30));
    EXPECT_FALSE(IsStarLocked({1, 1, 0, 8}, 0));
}

}  // namespace
}  // namespace quillo::test
