/*
 * Shows one level's number, stars and energy cost, and starts that level. Create makes and opens
 * the box, and the caller then has to pass the level through SetInfo; until that happens StartGame
 * does nothing. A start checks the energy, closes the box and hands the level on to EnterLevel.
 */
#include "screens/chapters/LevelBox.h"

#include <string>

#include "economy/DB.h"
#include "economy/EnergyMgr.h"
#include "economy/base_const.h"
#include "gameplay/core/GameScope.h"
#include "platform/Runtime.h"
#include "screens/LevelEntry.h"
#include "screens/chapters/ChapterTemplates.h"
#include "ui/MButton.h"
#include "ui/UIMgr.h"
#include "ui/UISeams.h"
#include "util/GameContext.h"

namespace quillo {

LevelBox* LevelBox::Create() {
    EnsureChapterTemplates(GameContext::Current().Runtime().resources());
    LevelBox* box = UIMgr::AddSuperNode<LevelBox>(kPath);
    if (box) box->OpenSelf();
    return box;
}

void LevelBox::Awake() {
    DialogBase::Awake();
    if (MButton* b = startButton.Get()) b->AddClick(MButton::Handler::Member(this, &LevelBox::OnStartClick));
    if (MButton* b = closeButton.Get())
        b->AddClick(MButton::Handler::Member(static_cast<DialogBase*>(this), &DialogBase::OnTouchCloseBtn));
}

// Fixed and endless levels keep their stars in separate tables, so the same number can mean two
// levels and isFixed picks the table. With earned = 2 the first two images get the earned sprite
// and the third the empty one.
void LevelBox::SetInfo(std::int32_t level, bool isFixed) {
    _level = level;
    _isFixed = isFixed;
    if (auto* t = levelText.Get()) {
        const std::string text = UILanguage::Get("Main_Level", {std::to_string(level)});
        t->SetText(isFixed ? text : UILanguage::Get("Main_Endless") + " " + text);
    }
    if (auto* t = costText.Get())
        t->SetText(std::to_string(GameScope::Current().BaseConstants().StartLevelEnergyNum));
    std::int32_t earned = 0;
    (isFixed ? DB::User().LevelStars : DB::User().EndlessLevelStars).TryGetValue(level, earned);
    for (int k = 0; k < 3; ++k)
        if (auto* image = stars[static_cast<size_t>(k)].Get())
            image->SetSprite(starSprites[earned > k ? 1 : 0]);
}

void LevelBox::OnStartClick(MButton&) {
    StartGame();
}

void LevelBox::StartGame() {
    if (_started || _level <= 0) return;
    GameScope& scope = GameScope::Current();
    if (!EnergyMgr::Instance().JudgeHaveEnergy()) {
        OpenEnergyOffer(scope, nullptr);
        return;
    }
    // Set only after the energy check, so a refused start can be tried again while a second press
    // during the fade is ignored.
    _started = true;
    const LevelChoice choice{_level, _isFixed};
    // The box goes with the fade: the main screen under it is replaced by the game screen.
    CloseSelf();
    EnterLevel(scope, choice, scope.BaseConstants().StartLevelEnergyNum);
}

}  // namespace quillo
