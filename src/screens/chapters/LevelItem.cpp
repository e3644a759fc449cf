/*
 * Shows one level as a button in the state the player's progress gives it, and opens the level box
 * on a press. UpdateItem works out the stars, the reach and the star lock from the saved user data
 * and the level tables, then sets the visuals from them. OnClick relies on the flags stored there,
 * so they are as fresh as the last update.
 */
#include "screens/chapters/LevelItem.h"

#include "economy/ConfigManager.h"
#include "economy/DB.h"
#include "progression/LevelManager.h"
#include "progression/LevelReach.h"
#include "screens/chapters/ChapterModels.h"
#include "screens/chapters/LevelBox.h"
#include "ui/MButton.h"

namespace quillo {

std::string LevelItemName(const LevelInChapterInfo& level) {
    return std::string(level.isEndless ? "LevelItem_E" : "LevelItem_F") + std::to_string(level.levelNum);
}

std::string ChapterPageName(std::int32_t chapterId) {
    return "Chapter" + std::to_string(chapterId);
}

void LevelItem::Awake() {
    if (MButton* b = clickButton.Get()) b->AddClick(MButton::Handler::Member(this, &LevelItem::OnClick));
}

void LevelItem::UpdateItem(const std::shared_ptr<platform::ui::ListItemModel>& model) {
    auto levelModel = std::dynamic_pointer_cast<LevelItemModel>(model);
    if (!levelModel) return;
    const LevelInChapterInfo& info = levelModel->levelInItemInfo;
    sceneObject().SetName(LevelItemName(info));

    // A reused button may still show another level's stars, and the locked branch below does not
    // repaint them.
    for (auto& star : stars)
        if (auto* image = star.Get()) image->SetSprite(starSprites[0]);
    _starNumber = 0;
    _unlockStarNumber = 0;

    const User& user = DB::User();
    const auto& fixedRows = ConfigManager::cfgLevelFixed();
    if (info.isEndless) {
        user.EndlessLevelStars.TryGetValue(info.levelNum, _starNumber);
        // Endless levels have no row in the fixed table, so LevelManager supplies their star
        // requirement. A fixed level outside the table keeps 0.
        _unlockStarNumber = LevelManager::Instance().GetUnlockStarNumberInEndlessLevel(info.levelNum);
    } else {
        user.LevelStars.TryGetValue(info.levelNum, _starNumber);
        if (info.levelNum >= 1 && static_cast<size_t>(info.levelNum) <= fixedRows.size())
            _unlockStarNumber = fixedRows[static_cast<size_t>(info.levelNum - 1)].UnlockStars;
    }

    const LevelProgress progress{user.MaxLv(), user.MaxEndlessLv(), user.StarNumber(),
                                 static_cast<std::int64_t>(fixedRows.size())};
    // Two separate conditions: reach depends on the level's place in the progress, the lock on the
    // stars it requires. A press needs the level reached and not locked.
    _isReached = IsLevelReached(progress, info.levelNum, info.isEndless);
    _isLock = IsStarLocked(progress, _unlockStarNumber);

    if (auto* text = LevelText.Get()) {
        text->SetText(std::to_string(info.levelNum));
        const bool white = _starNumber > 0 || _isReached;
        text->SetColor(white ? glm::vec4(1.0f) : kUnreachedColor);
    }
    // Marks a level that asks for stars once the player has enough; before that the lock row shows
    // the requirement instead.
    if (auto* o = hardMark.Get()) o->SetActive(_unlockStarNumber > 0 && !_isLock);
    if (auto* o = endlessMark.Get()) o->SetActive(info.isEndless);

    if (auto* o = starRoot.Get()) o->SetActive(!_isLock);
    if (auto* o = difficultRoot.Get()) o->SetActive(_isLock);
    if (auto* image = background.Get()) image->SetSprite(backgroundSprites[_isLock ? 1 : 0]);
    if (_isLock) {
        // With 37 stars owned and 45 needed the text reads "37/45".
        if (auto* text = difficultUnlockStarText.Get())
            text->SetText(std::to_string(user.StarNumber()) + "/" + std::to_string(_unlockStarNumber));
    } else {
        for (int k = 0; k < 3; ++k)
            if (auto* image = stars[static_cast<size_t>(k)].Get())
                image->SetSprite(starSprites[_starNumber > k ? 1 : 0]);
    }
    _levelItemModel = std::move(levelModel);
}

void LevelItem::OnClick(MButton&) {
    // The model is null until the first UpdateItem, so an unfilled button ignores presses.
    if (!_levelItemModel || _isLock || !_isReached) return;
    const LevelInChapterInfo& info = _levelItemModel->levelInItemInfo;
    // The box counts in fixed levels and the model in endless ones, hence the negation.
    if (LevelBox* box = LevelBox::Create()) box->SetInfo(info.levelNum, !info.isEndless);
}

}  // namespace quillo
