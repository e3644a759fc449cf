#pragma once
// One chapter page of the chapter list: its title, the stars collected of the most it can give, its
// range of levels, and its own list of level buttons. The buttons are filled a moment after the page
// gets its chapter, so that paging through the list stays smooth; a fill still pending when the page
// changes chapter or goes away is cancelled.

#include <memory>

#include "platform/Object.h"
#include "platform/ui/ScrollList.h"
#include "platform/ui/Text.h"
#include "ui/Authoring.h"

namespace quillo {

class ListChapterItemModel;

class LevelChapterItem : public platform::ui::ListItemView {
public:
    static constexpr double kFillDelay = 0.1;

    explicit LevelChapterItem(const Authoring<LevelChapterItem>& authoring = {}) {
        if (authoring) authoring(*this);
    }

    // --- authored ---
    platform::Ref<platform::ui::Text> levelChapterText;
    platform::Ref<platform::ui::Text> starCountText;
    platform::Ref<platform::ui::Text> levelInfo;
    platform::Ref<platform::ui::ScrollList> chaptersScroll;  // the page's level buttons

    void UpdateItem(const std::shared_ptr<platform::ui::ListItemModel>& model) override;

    const ListChapterItemModel* model() const { return _chapterItemModel.get(); }
    bool fillPending() const { return _fillId != 0; }

protected:
    void OnDestroy() override;

private:
    void ShowTitle();
    void FillLevels();
    void CancelFill();

    std::shared_ptr<ListChapterItemModel> _chapterItemModel;
    int _fillId = 0;
};

}  // namespace quillo
