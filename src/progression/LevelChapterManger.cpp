/*
 * Groups the fixed-level table into chapters and appends generated endless chapters sized from the
 * player's records. Both kinds end up in one list, which Find searches, while the two maps supply
 * the counts. The number given to an endless chapter depends on how many fixed ones exist, so the
 * fixed map has to be filled first; UpdateChapterList sees to that when it is empty.
 */
#include "progression/LevelChapterManger.h"

#include <algorithm>

#include "economy/ConfigManager.h"
#include "economy/ConstManager.h"
#include "economy/DB.h"
#include "economy/level_const.h"
#include "util/Singleton.h"

namespace quillo {

LevelChapterManger& LevelChapterManger::Instance() {
    return Singleton<LevelChapterManger>::Instance();
}

void LevelChapterManger::InitData() {
    _fixedChapterInfos.clear();
    _maxChapterId = 0;
    for (const cfgLevelFixed& row : ConfigManager::cfgLevelFixed()) {
        ChapterInfo& chapter = _fixedChapterInfos[row.LevelChapterId];
        chapter.chapterId = row.LevelChapterId;
        chapter.chapterLevelInfos.push_back({row.LevelNum, false});
        _maxChapterId = std::max(_maxChapterId, row.LevelChapterId);
    }
}

// With 25 endless levels reached, 10 per chapter and ahead 2, reached is (25 + 9) / 10 = 3 and the
// result 5. With ahead 3 the comparison fails and the result is 3. The clamp bounds the list that
// is built from it.
std::int32_t LevelChapterManger::EndlessChapterNumber(bool endlessMode, std::int32_t maxEndlessLv,
                                                      std::int32_t perChapter, std::int32_t ahead) {
    if (!endlessMode || perChapter <= 0) return std::max(ahead, 0);
    // ceil(maxEndlessLv / perChapter) on whole numbers; a level count below 1 reaches no chapter.
    const std::int64_t reached =
        maxEndlessLv <= 0 ? 0 : (std::int64_t{maxEndlessLv} + perChapter - 1) / perChapter;
    const std::int64_t n = ahead < reached ? reached + ahead : ahead;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(n, 0, 1 << 20));
}

void LevelChapterManger::UpdateChapterList() {
    // A list opened before the loading screen built the fixed chapters builds them now.
    if (_fixedChapterInfos.empty()) InitData();
    _allChapterInfos.clear();
    _endlessChapterInfos.clear();
    // The map yields the fixed chapters by ascending id, whatever the order of the table rows.
    for (const auto& [id, chapter] : _fixedChapterInfos)
        _allChapterInfos.push_back(chapter);

    const std::int32_t perChapter = level_const::Instance().EndlessChapterLevelShowLimit;
    const std::int32_t ahead = ConstManager::Instance().EndlessChapterUnlockShowUpLimit;
    const auto fixedLevels = static_cast<std::int64_t>(ConfigManager::cfgLevelFixed().size());
    const User& user = DB::User();
    const bool endlessMode = user.MaxLv() > fixedLevels;
    // Without a level count per chapter there is nothing to group the endless levels into.
    const std::int32_t n =
        perChapter > 0 ? EndlessChapterNumber(endlessMode, user.MaxEndlessLv(), perChapter, ahead) : 0;
    for (std::int32_t i = 0; i < n; ++i) {
        ChapterInfo chapter;
        // Endless ids continue after the fixed ones: with 4 fixed chapters, i = 1 gets id 6 and,
        // at 10 levels each, holds endless levels 11 to 20.
        chapter.chapterId = i + FixedChapterCount() + 1;
        chapter.chapterLevelInfos.reserve(static_cast<size_t>(perChapter));
        for (std::int32_t k = 1; k <= perChapter; ++k)
            chapter.chapterLevelInfos.push_back({i * perChapter + k, true});
        // The list takes a copy before the map takes the chapter itself; the other way round the
        // list would get an emptied level vector.
        _allChapterInfos.push_back(chapter);
        _endlessChapterInfos.emplace(chapter.chapterId, std::move(chapter));
    }
    _maxChapterId = std::max(_maxChapterId, static_cast<std::int32_t>(_allChapterInfos.size()));
}

// The pointer leads into the list and is valid only until UpdateChapterList rebuilds it. An
// unknown id gives null.
const ChapterInfo* LevelChapterManger::Find(std::int32_t chapterId) const {
    for (const ChapterInfo& chapter : _allChapterInfos)
        if (chapter.chapterId == chapterId) return &chapter;
    return nullptr;
}

}  // namespace quillo
