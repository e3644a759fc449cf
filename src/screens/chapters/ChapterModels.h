#pragma once
// The models the chapter list and its pages hand their views.

#include <string>

#include "platform/ui/ScrollList.h"
#include "progression/LevelChapterManger.h"

namespace quillo {

class ListChapterItemModel : public platform::ui::ListItemModel {
public:
    explicit ListChapterItemModel(ChapterInfo info) : chapterInfo(std::move(info)) {}
    ChapterInfo chapterInfo;
};

class LevelItemModel : public platform::ui::ListItemModel {
public:
    LevelItemModel(LevelInChapterInfo level, std::int32_t chapter)
        : levelInItemInfo(level), chapterId(chapter) {}
    LevelInChapterInfo levelInItemInfo;
    std::int32_t chapterId = 0;
};

// The stable object name of a level button: "LevelItem_F8" for fixed level 8, "LevelItem_E3" for
// endless level 3.
std::string LevelItemName(const LevelInChapterInfo& level);
// The object name of a chapter page: "Chapter<id>".
std::string ChapterPageName(std::int32_t chapterId);

}  // namespace quillo
