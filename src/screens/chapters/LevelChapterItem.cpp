/*
 * Shows one chapter on a page that the list can hand another chapter at any time. UpdateItem
 * writes the title, star count and level range at once, empties the button grid and schedules
 * FillLevels after kFillDelay. _fillId holds the one pending fill, with 0 meaning none.
 */
#include "screens/chapters/LevelChapterItem.h"

#include <string>
#include <vector>

#include "economy/DB.h"
#include "screens/chapters/ChapterModels.h"
#include "timing/TimeManager.h"
#include "ui/UISeams.h"

namespace quillo {

void LevelChapterItem::UpdateItem(const std::shared_ptr<platform::ui::ListItemModel>& model) {
    auto chapterModel = std::dynamic_pointer_cast<ListChapterItemModel>(model);
    // Compared by pointer: the same model object again keeps the filled buttons, while a new model
    // for the same chapter rebuilds the page.
    if (!chapterModel || chapterModel == _chapterItemModel) return;
    _chapterItemModel = std::move(chapterModel);
    const ChapterInfo& chapter = _chapterItemModel->chapterInfo;
    sceneObject().SetName(ChapterPageName(chapter.chapterId));
    ShowTitle();

    const User& user = DB::User();
    std::int64_t sum = 0;
    for (const LevelInChapterInfo& level : chapter.chapterLevelInfos) {
        std::int32_t stars = 0;
        (level.isEndless ? user.EndlessLevelStars : user.LevelStars).TryGetValue(level.levelNum, stars);
        sum += stars;
    }
    // Three stars per level: 20 levels with 45 stars collected show "45-60".
    const std::int64_t most = 3 * static_cast<std::int64_t>(chapter.chapterLevelInfos.size());
    if (auto* t = starCountText.Get()) t->SetText(std::to_string(sum) + "-" + std::to_string(most));
    if (auto* t = levelInfo.Get()) {
        if (chapter.chapterLevelInfos.empty()) {
            t->SetText("");
        } else {
            // Uses the first and last entry, so the chapter's levels must be in ascending order
            // for the range to be right.
            t->SetText("Lv" + std::to_string(chapter.chapterLevelInfos.front().levelNum) + "-" +
                       std::to_string(chapter.chapterLevelInfos.back().levelNum));
        }
    }

    CancelFill();
    // The page's old buttons would show the previous chapter until the fill: clear them now.
    if (auto* list = chaptersScroll.Get()) list->SetItems({});
    // The life token is tested before any member is touched, since the page may be gone by then.
    // The id is cleared before the fill so that fillPending turns false and CancelFill does not
    // cancel a call that has already run.
    _fillId = TimeManager::SetupInvoke(kFillDelay, [this, life = LifeToken()] {
        if (life.expired()) return;
        _fillId = 0;
        FillLevels();
    });
}

void LevelChapterItem::ShowTitle() {
    if (!_chapterItemModel) return;
    const std::int32_t id = _chapterItemModel->chapterInfo.chapterId;
    // The first level decides for the whole chapter. Endless chapter ids go on after the fixed
    // ones, so with 10 fixed chapters id 12 is titled as endless chapter 2.
    const bool endless = !_chapterItemModel->chapterInfo.chapterLevelInfos.empty() &&
                         _chapterItemModel->chapterInfo.chapterLevelInfos.front().isEndless;
    const std::int32_t fixedCount = LevelChapterManger::Instance().FixedChapterCount();
    if (auto* t = levelChapterText.Get())
        t->SetText(endless ? UILanguage::Get("Language86", {std::to_string(id - fixedCount)})
                           : UILanguage::Get("Language85", {std::to_string(id)}));
}

void LevelChapterItem::FillLevels() {
    auto* list = chaptersScroll.Get();
    if (!list || !_chapterItemModel) return;
    std::vector<std::shared_ptr<platform::ui::ListItemModel>> items;
    items.reserve(_chapterItemModel->chapterInfo.chapterLevelInfos.size());
    for (const LevelInChapterInfo& level : _chapterItemModel->chapterInfo.chapterLevelInfos)
        items.push_back(std::make_shared<LevelItemModel>(level, _chapterItemModel->chapterInfo.chapterId));
    list->SetItems(std::move(items));
    // The grid is reused between chapters and could still be scrolled down from the last one.
    list->ScrollTo(0);
}

void LevelChapterItem::CancelFill() {
    if (_fillId != 0) TimeManager::CancelInvoke(_fillId);
    _fillId = 0;
}

void LevelChapterItem::OnDestroy() {
    CancelFill();
}

}  // namespace quillo
