/*
 * Fills the home panel and passes its button clicks on. Awake wires the buttons; Start writes the
 * level and its cost, subscribes ShowLevel to language changes and decides once whether the unlock
 * mark shows. Play goes through PlayCurrentLevel, the chapter button sends an event to the bottom
 * bar, and OnDestroy drops the language subscription.
 */
#include "screens/HomePanelView.h"

#include <string>

#include "economy/Bag.h"
#include "economy/ConfigManager.h"
#include "economy/DB.h"
#include "economy/User.h"
#include "economy/base_const.h"
#include "events/EventMgr.h"
#include "gameplay/core/GameScope.h"
#include "gameplay/core/GameServices.h"
#include "l10n/LanguageManager.h"
#include "offers/UpdateProp.h"
#include "screens/LevelEntry.h"
#include "screens/MainSceneBottomView.h"
#include "screens/shared/SharedLevelsDialog.h"
#include "ui/MButton.h"
#include "ui/UISeams.h"
#include "ui/WaitingDialog.h"
#include "util/GameContext.h"

namespace quillo {

void HomePanelView::Awake() {
    if (MButton* chapters = chapterButton.Get())
        chapters->AddClick(MButton::Handler::Member(this, &HomePanelView::ClickGoLevelChapter));
    if (MButton* play = playButton.Get())
        play->AddClick(MButton::Handler::Member(this, &HomePanelView::ClickGoLevel));
    if (MButton* shared = sharedButton.Get())
        shared->AddClick(MButton::Handler::Member(this, &HomePanelView::ClickShared));
}

void HomePanelView::Start() {
    ShowLevel();
    // The handler holds a Ref instead of this and asks it on each call, so a language change after
    // the panel is gone does nothing.
    platform::Ref<HomePanelView> self = this;
    _languageHandler = LanguageManager::Instance().AddEventHandler([self] {
        if (HomePanelView* view = self.Get()) view->ShowLevel();
    });
    GameScope& scope = GameScope::Current();
    if (platform::ui::Text* cost = _costValue.Get())
        cost->SetText(std::to_string(scope.BaseConstants().StartLevelEnergyNum));

    // A star-locked level the player skipped, whose stars are now there.
    bool unlockable = false;
    const auto& fixed = ConfigManager::cfgLevelFixed();
    const IPlayerRecords* records = scope.Services().records;
    const std::int32_t maxLv = DB::User().MaxLv();
    // The stars the player has collected (what the star gates compare); the bag's star count is
    // never changed by a win, so comparing it would never show the mark.
    const std::int32_t stars = DB::User().StarNumber();
    // Row i is checked only while i is below MaxLv: with MaxLv 5 that is rows 0 to 4. The first
    // match ends the search.
    for (size_t i = 0; i < fixed.size() && static_cast<std::int64_t>(i) < maxLv && !unlockable; ++i) {
        const cfgLevelFixed& row = fixed[i];
        if (row.UnlockStars <= 0 || stars < row.UnlockStars) continue;
        const std::optional<std::int32_t> got =
            records ? records->GetLevelStars(true, row.LevelNum) : std::nullopt;
        // A row whose star gate is met counts when its level has no star record or a record of 0;
        // without a records service it counts as well.
        unlockable = !got || *got == 0;
    }
    if (platform::SceneObject* tip = _unLockTip.Get()) tip->SetActive(unlockable);
}

void HomePanelView::OnDestroy() {
    // Zero means that nothing was subscribed. The context is checked first and the manager looked
    // up with Find, because either may be gone at teardown.
    if (_languageHandler == 0 || !GameContext::HasCurrent()) return;
    if (LanguageManager* languages = GameContext::Current().Find<LanguageManager>())
        languages->RemoveEventHandler(_languageHandler);
}

void HomePanelView::ShowLevel() {
    const LevelChoice choice = CurrentLevel(GameScope::Current());
    if (platform::ui::Text* text = levelTex.Get())
        text->SetText(UILanguage::Get("Main_Level", {std::to_string(choice.level)}));
    if (platform::SceneObject* endless = _isEndless.Get()) endless->SetActive(!choice.isFixed);
}

void HomePanelView::ClickGoLevelChapter(MButton&) {
    WaitingDialog::Open(MainSceneBottomView::kSlideSeconds, -1.0f);
    // The number sent is used as an index into the bottom bar's ayButtons, so PanelButtonType must
    // follow the order of that array.
    EventMgr::EmitC<MainSceneBottomView>(MainSceneBottomView::kGotoPanel,
                                         {static_cast<std::int32_t>(PanelButtonType::LevelChapter)});
}

void HomePanelView::ClickGoLevel(MButton&) {
    // Sent before the energy check, so a click that only opens the energy offer is reported too.
    SendHomeButtonClick("Level");
    PlayCurrentLevel(GameScope::Current());
}

void HomePanelView::ClickShared(MButton&) {
    SharedLevelsDialog::Create();
}

}  // namespace quillo
