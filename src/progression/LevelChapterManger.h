#pragma once
// The chapters of the chapter list: the fixed chapters as the fixed-level table groups its levels, then
// endless chapters of a fixed number of consecutive endless levels each, a few more than the player has
// reached. Chapter ids run 1, 2, ... and the list shows chapter k at position k - 1.
//
// InitData builds the fixed chapters once the tables are loaded; UpdateChapterList rebuilds the endless
// ones from the player's records every time the chapter list opens.

#include <cstdint>
#include <map>
#include <vector>

namespace quillo {

struct LevelInChapterInfo {
    // A fixed level number, or an endless level number counted from 1.
    std::int32_t levelNum = 0;
    bool isEndless = false;
};

struct ChapterInfo {
    std::int32_t chapterId = 0;
    std::vector<LevelInChapterInfo> chapterLevelInfos;  // in level order
};

class LevelChapterManger {
public:
    static LevelChapterManger& Instance();

    // Groups the rows of cfgLevelFixed by their chapter, in table order.
    void InitData();
    // The endless chapters for the player's progress, and the list of all chapters after them.
    void UpdateChapterList();

    // Every chapter shown, fixed ones first, by position (chapter id - 1 when the ids have no gaps).
    const std::vector<ChapterInfo>& DicLevelChapterInfos() const { return _allChapterInfos; }
    const ChapterInfo* Find(std::int32_t chapterId) const;
    std::int32_t MaxChapterId() const { return _maxChapterId; }
    std::int32_t FixedChapterCount() const { return static_cast<std::int32_t>(_fixedChapterInfos.size()); }
    std::int32_t EndlessChapterCount() const {
        return static_cast<std::int32_t>(_endlessChapterInfos.size());
    }
    bool IsFixedChapter(std::int32_t chapterId) const { return chapterId <= FixedChapterCount(); }

    // The number of endless chapters shown: ceil(MaxEndlessLv / perChapter) + ahead in endless mode when
    // ahead is below that count, else ahead.
    static std::int32_t EndlessChapterNumber(bool endlessMode, std::int32_t maxEndlessLv,
                                             std::int32_t perChapter, std::int32_t ahead);

private:
    std::map<std::int32_t, ChapterInfo> _fixedChapterInfos;
    std::map<std::int32_t, ChapterInfo> _endlessChapterInfos;
    std::vector<ChapterInfo> _allChapterInfos;
    std::int32_t _maxChapterId = 0;
};

}  // namespace quillo
