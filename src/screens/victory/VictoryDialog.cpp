/*
 * Runs the end of a won level: shows the stars, grants the first-clear reward and leads on to the
 * next level, the hard level, a replay or home. Awake picks the layout from the stars stored
 * before this win, OnGameWin completes it when the win event comes, and Start grants the reward. A
 * way out calls Leave first, which sets _leaving, and Stay undoes it when a level does not open.
 * Energy taken for a start travels with the request so that a failure can return it. Callbacks
 * that outlast a click hold a Ref to the dialog, as it may be gone by then.
 */
#include "screens/victory/VictoryDialog.h"

#include <string>

#include "economy/Bag.h"
#include "economy/ConfigManager.h"
#include "economy/DB.h"
#include "economy/EnergyMgr.h"
#include "economy/PropID.h"
#include "economy/base_const.h"
#include "gameplay/core/GameEvents.h"
#include "gameplay/core/GameManager.h"
#include "gameplay/core/GameScope.h"
#include "gameplay/core/Level.h"
#include "offers/RewardItemBase.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/ui/RectTransform.h"
#include "progression/LevelManager.h"
#include "screens/LevelEntry.h"
#include "screens/victory/LeftRightMoveAdsCtl.h"
#include "screens/victory/LevelReward.h"
#include "screens/victory/StarRoot.h"
#include "screens/victory/VictoryRewardView.h"
#include "screens/victory/VictoryTemplates.h"
#include "services/AdManager.h"
#include "services/AdPlaces.h"
#include "ui/BlackCutDialog.h"
#include "ui/MButton.h"
#include "ui/SceneMgr.h"
#include "ui/TipDialog.h"
#include "ui/UIMgr.h"
#include "ui/WaitingDialog.h"
#include "util/GameRandom.h"

namespace quillo {
namespace {

constexpr std::string_view kPassLevel = "PassLevel";
constexpr float kRewardEntryGap = 230.0f;

void SetShown(const platform::Ref<MButton>& button, bool shown) {
    if (MButton* b = button.Get()) b->sceneObject().SetActive(shown);
}

void SetShown(const platform::Ref<platform::SceneObject>& object, bool shown) {
    if (platform::SceneObject* o = object.Get()) o->SetActive(shown);
}

void ShowLevelNotLoaded() {
    if (TipDialog* tip = TipDialog::Create(true)) tip->Show(kTipLevelNotLoaded);
}

}  // namespace

void VictoryHandle::GameNext(std::int32_t energyTaken) {
    // The scope is copied out because the handle belongs to the dialog, which ClickNext closes
    // right after this call; the function below must not touch this.
    GameScope* scope = _scope;
    BlackCutDialog::EnterGame([scope, energyTaken] {
        const std::optional<std::string> error = scope->Game().Next();
        if (!error) return;
        platform::Log::Error("the next level does not open: " + *error);
        // The dialog has been told to close by now, so a failure returns the energy and goes to
        // the main screen instead of back to the dialog.
        GiveEnergyBack(energyTaken, EnergyMgr::kPlaceStartLevel);
        ReturnToMainAfterFailure();
    });
}

VictoryDialog* VictoryDialog::Create(GameScope& scope) {
    return Create(scope, std::make_unique<VictoryHandle>(scope));
}

VictoryDialog* VictoryDialog::Create(GameScope& scope, std::unique_ptr<IVictoryHandle> handle) {
    RegisterVictoryTemplates(scope.Runtime().resources());
    VictoryDialog* dialog = UIMgr::AddTopNode<VictoryDialog>(kPath);
    if (!dialog) return nullptr;
    // The handle arrives only after AddTopNode has returned the dialog, so Awake must not count on
    // it; Start and ClickNext test it for null.
    dialog->_clsHandle = std::move(handle);
    return dialog;
}

void VictoryDialog::Awake() {
    DialogBase::Awake();
    _scope = &GameScope::Current();
    // A button the template lacks is skipped, so a layout may leave some out.
    auto bind = [this](const platform::Ref<MButton>& button, void (VictoryDialog::*action)()) {
        if (MButton* b = button.Get())
            b->AddClick(MButton::Handler(this, [this, action](MButton&) { (this->*action)(); }));
    };
    bind(nextButton, &VictoryDialog::ClickNext);
    bind(nextLineButton, &VictoryDialog::ClickNext);
    bind(adButton, &VictoryDialog::ClickAds);
    bind(_restart, &VictoryDialog::ClickReplay);
    bind(_hardLevelBigButton, &VictoryDialog::ClickHardLevel);
    bind(_hardLevelButton, &VictoryDialog::ClickHardLevel);
    bind(closeButton, &VictoryDialog::ClickClose);
    _eventSubscriber.Subscribe<GameWinEvent>([this](GameWinEvent&) { OnGameWin(); });

    // The stars stored so far: the win records its own only after the dialog is up.
    const GameManager& game = _scope->Game();
    const IPlayerRecords* records = _scope->Services().records;
    // No records and no stored stars both count as 0, which makes the win a first clear.
    const std::int32_t stored =
        records ? records->GetLevelStars(game.IsFixed(), records->CurLv()).value_or(0) : 0;
    // A shared level has no place in the level tables: no reward, and the replay layout.
    _shared = game.IsShared();
    _firstClear = !_shared && stored < 1;
    // Both hard-level buttons start hidden. The layout below chooses which one _hardButton stands
    // for, and OnGameWin shows it only when there is a hard level.
    SetShown(_hardLevelBigButton, false);
    SetShown(_hardLevelButton, false);
    if (_firstClear) {
        SetShown(_rewardRoot, true);
        SetShown(nextButton, false);
        _hardButton = _hardLevelBigButton;
    } else {
        SetShown(_rewardRoot, false);
        SetShown(adButton, false);
        _hardButton = _hardLevelButton;
        // _changeLength gathers what the background loses from kFullHeight; here it is the reward
        // block, which a replay does not have. OnGameWin applies the total.
        _changeLength += kRewardLength;
    }
    // The bar calls this once as it starts to swing and then on its updates, so the label shows
    // the multiplier under the pointer.
    if (LeftRightMoveAdsCtl* bar = _clsStarAdsMultiple.Get()) {
        bar->CallBack = [this](std::int32_t multiple) {
            if (platform::ui::Text* t = multipleText.Get()) t->SetText("x " + std::to_string(multiple));
        };
    }
}

void VictoryDialog::OnDestroy() {
    // Unsubscribed before the base class tears down, so no win event reaches a half-destroyed
    // dialog.
    _eventSubscriber.Dispose();
    DialogBase::OnDestroy();
}

void VictoryDialog::OnGameWin() {
    if (StarRoot* stars = _starRoot.Get()) {
        const Level* level = _scope->Game().Level();
        stars->UpdateStarInfo(level ? level->StarNum() : 0);
    }
    if (_shared) {
        // Only the replay and home: there is no next level after a shared one.
        SetShown(nextButton, false);
        SetShown(nextLineButton, false);
        SetShown(_hardButton, false);
        // With the other buttons gone, the replay button moves to x = 0 and keeps its height.
        if (MButton* replay = _restart.Get())
            if (auto* rect = replay->sceneObject().GetComponent<platform::ui::RectTransform>())
                rect->SetAnchoredPosition({0.0f, rect->anchoredPosition().y});
        if (platform::SceneObject* background = _background.Get())
            if (auto* rect = background->GetComponent<platform::ui::RectTransform>())
                rect->SetSizeDelta({rect->sizeDelta().x, kFullHeight - _changeLength});
        return;
    }
    // -1 stands for no hard level, here and in ClickHardLevel.
    std::int32_t hard = -1;
    bool isFixed = false;
    LevelManager::Instance().UpdateHardLevelInfo(hard, isFixed);
    const bool hasHard = hard != -1;
    SetShown(_hardButton, hasHard);
    // A first clear always uses the next button on its own line; without a hard level the line of
    // that button is cut from the height too. A replay uses nextLineButton beside a hard level and
    // nextButton otherwise.
    if (_firstClear) {
        SetShown(nextButton, false);
        SetShown(nextLineButton, true);
        if (!hasHard) _changeLength += kHardLineLength;
    } else {
        SetShown(nextButton, !hasHard);
        SetShown(nextLineButton, hasHard);
    }
    // The button moves by the same length the background loses, so the two must change together.
    // The shift is added to the current position and counts on running once per dialog.
    if (MButton* line = nextLineButton.Get())
        if (auto* rect = line->sceneObject().GetComponent<platform::ui::RectTransform>())
            rect->SetAnchoredPosition(rect->anchoredPosition() + glm::vec2(0.0f, _changeLength));
    if (platform::SceneObject* background = _background.Get())
        if (auto* rect = background->GetComponent<platform::ui::RectTransform>())
            rect->SetSizeDelta({rect->sizeDelta().x, kFullHeight - _changeLength});
    _hardLevel = hard;
    _hardLevelIsFixed = isFixed;
}

void VictoryDialog::Start() {
    CallHook(_scope->Services().playSound, "Victory");
    if (_clsHandle) _clsHandle->Start();
    GrantReward();
}

std::int32_t VictoryDialog::goldNum() const {
    const VictoryRewardView* reward = _clsReward.Get();
    // Until the reward has been granted the answer is 0, whatever the view holds.
    return reward && _rewarded ? reward->_goldNum : 0;
}

void VictoryDialog::GrantReward() {
    if (!_firstClear || _rewarded) return;
    // Set before anything is granted, so a second call cannot pay twice.
    _rewarded = true;
    const IPlayerRecords* records = _scope->Services().records;
    const std::int32_t level = records ? records->CurLv() : 0;
    const cfgLevelReward* row = FindLevelReward(ConfigManager::cfgLevelReward(), level);
    // Only an empty table gives null, since an unknown level falls back to the first row.
    if (!row) {
        platform::Log::Warning("victory: the reward table is empty; level " + std::to_string(level) +
                               " grants nothing");
        if (VictoryRewardView* reward = _clsReward.Get()) reward->SetGold(0);
        return;
    }
    // A cell of "20" gives the range 20 to 20, so a fixed amount takes the same path as a draw.
    const GoldReward range = ParseGoldReward(row->GoldReward);
    const auto gold = static_cast<std::int32_t>(GameRandom::Current().Range(range.min, range.max));
    if (VictoryRewardView* reward = _clsReward.Get()) {
        // The amount has to be set first, because GetReward is given none.
        reward->SetGold(gold);
        reward->GetReward();
    }
    for (const PropReward& prop : ParsePropReward(row->PropReward))
        GrantProp(prop.id, prop.count);
    // Laid out last: the props add entries, and centring depends on how many there are.
    LayOutRewardRow();
}

void VictoryDialog::GrantProp(std::int32_t id, std::int32_t count) {
    // The id is cast unchecked; a number that matches nothing ends in the last branch. For
    // unlimited energy a count of 30 becomes 30 * 60 = 1800, widened to 64 bits first so that a
    // large count does not overflow.
    const auto prop = static_cast<PropID>(id);
    if (prop == PropID::Energy) {
        // Through the energy rules, so the recovery period stays right.
        EnergyMgr::Instance().ModifyEnergy(count, true, kPassLevel);
    } else if (prop == PropID::UnlimitedEnergy) {
        // Counted in minutes.
        EnergyMgr::Instance().ModifyUnlimitedEnergy(std::int64_t{count} * 60, kPassLevel);
    } else if (Bag::IsBagProp(prop)) {
        DB::Bag().Modify(prop, count, true, kPassLevel);
    } else {
        platform::Log::Warning("victory: the reward names prop " + std::to_string(id) +
                               ", which nothing holds; it is left out");
        // Leaves before AddRewardEntry, so the row shows no prop that was not granted.
        return;
    }
    AddRewardEntry(id, count);
}

void VictoryDialog::AddRewardEntry(std::int32_t id, std::int32_t count) {
    platform::SceneObject* parent = _rewardTransform.Get();
    // The prop is already granted here; without a parent it is just not shown.
    if (!parent) return;
    RewardItemBase* entry = UIMgr::AddNode<RewardItemBase>(kRewardInfoPath, parent, false, false);
    if (entry) entry->SetInfo(static_cast<PropID>(id), count);
}

// The gold entry and the prop entries stand in one row, centred.
void VictoryDialog::LayOutRewardRow() {
    std::vector<platform::ui::RectTransform*> entries;
    if (VictoryRewardView* reward = _clsReward.Get())
        if (auto* rect = reward->sceneObject().GetComponent<platform::ui::RectTransform>())
            entries.push_back(rect);
    if (platform::SceneObject* parent = _rewardTransform.Get())
        for (size_t i = 0; i < parent->ChildCount(); ++i)
            if (auto* rect = parent->Child(i)->GetComponent<platform::ui::RectTransform>())
                entries.push_back(rect);
    // Three entries start at -230 * 0.5 * 2 = -230 and stand at -230, 0 and 230; two stand at -115
    // and 115.
    const float first = -kRewardEntryGap * 0.5f * static_cast<float>(entries.size() - 1);
    for (size_t i = 0; i < entries.size(); ++i)
        entries[i]->SetAnchoredPosition({first + kRewardEntryGap * static_cast<float>(i), 0.0f});
}

void VictoryDialog::Leave() {
    // Set before an advert or a level load begins, so a second click during the wait is turned
    // away.
    _leaving = true;
    CloseOperation();
}

void VictoryDialog::Stay() {
    _leaving = false;
    OpenOperation();
}

bool VictoryDialog::TakeStartEnergy(std::int32_t& taken) {
    // False means that nothing was taken and the energy offer is open. Callers ask before Leave,
    // so the dialog is still usable after a refusal.
    if (!EnergyMgr::Instance().JudgeHaveEnergy()) {
        OpenEnergyOffer(*_scope, nullptr);
        return false;
    }
    CallHook(_scope->Services().playSound, "StartLV");
    // taken holds what TakeEnergy reports, and that same amount goes back if the level does not
    // open.
    taken = TakeEnergy(_scope->BaseConstants().StartLevelEnergyNum, EnergyMgr::kPlaceStartLevel);
    return true;
}

void VictoryDialog::ClickNext() {
    if (leaving() || _shared) return;
    std::int32_t taken = 0;
    if (!TakeStartEnergy(taken)) return;
    Leave();
    const platform::Ref<VictoryDialog> self(this);
    ShowInterstitial(_scope->Services().showNextOrHomeInterstitial, [self, taken](std::string_view) {
        VictoryDialog* dialog = self.Get();
        // With the dialog gone there is no handle left to open the level, so the energy is
        // returned here.
        if (!dialog) {
            GiveEnergyBack(taken, EnergyMgr::kPlaceStartLevel);
            return;
        }
        // From this call on, returning the energy is up to the handle. The Ref is read again
        // afterwards, since GameNext may have ended the dialog.
        if (dialog->_clsHandle) dialog->_clsHandle->GameNext(taken);
        if (VictoryDialog* still = self.Get(); still && !still->disposed()) still->CloseSelf();
    });
}

void VictoryDialog::ClickHardLevel() {
    if (leaving() || _shared || _hardLevel == -1) return;
    std::int32_t taken = 0;
    if (!TakeStartEnergy(taken)) return;
    Leave();
    // Scope, level and flag are copied to locals because InitGame or CloseSelf may end the dialog,
    // and the log call at the end still needs them.
    GameScope* scope = _scope;
    const std::int32_t level = _hardLevel;
    const bool isFixed = _hardLevelIsFixed;
    const platform::Ref<VictoryDialog> self(this);
    if (const std::optional<std::string> error = scope->Game().InitGame(level, isFixed, false)) {
        // The won board stays, and so does the dialog.
        platform::Log::Error("the hard level does not open: " + *error);
        GiveEnergyBack(taken, EnergyMgr::kPlaceStartLevel);
        if (VictoryDialog* dialog = self.Get()) dialog->Stay();
        ShowLevelNotLoaded();
        return;
    }
    if (VictoryDialog* dialog = self.Get(); dialog && !dialog->disposed()) dialog->CloseSelf();
    // Reached only when the level has opened, so failed starts are not logged as started.
    CallHook(scope->Services().logLevelStart, isFixed, level);
}

void VictoryDialog::ClickReplay() {
    if (leaving()) return;
    Leave();
    const platform::Ref<VictoryDialog> self(this);
    // A replay takes no energy, so the failure path has none to give back.
    if (const std::optional<std::string> error = _scope->Game().ResetGame(true)) {
        platform::Log::Error("the level does not replay: " + *error);
        if (VictoryDialog* dialog = self.Get()) dialog->Stay();
        ShowLevelNotLoaded();
        return;
    }
    if (VictoryDialog* dialog = self.Get(); dialog && !dialog->disposed()) dialog->CloseSelf();
}

void VictoryDialog::ClickClose() {
    if (leaving()) return;
    Leave();
    const platform::Ref<VictoryDialog> self(this);
    // The way home does not depend on the dialog: the scene loads even if it has gone. The black
    // cover is shown before the load and hidden by the load's own callback.
    ShowInterstitial(_scope->Services().showNextOrHomeInterstitial, [self](std::string_view) {
        if (VictoryDialog* dialog = self.Get(); dialog && !dialog->disposed()) dialog->CloseSelf();
        BlackCutDialog::Show([] { SceneMgr::LoadScene(kMainScene, [] { BlackCutDialog::Hide(); }); });
    });
}

void VictoryDialog::ClickAds() {
    // One advert at a time, and only on a first clear, as a replay has no gold to multiply.
    if (leaving() || _adPending || !_firstClear) return;
    if (MButton* b = adButton.Get(); !b || !b->sceneObject().activeInHierarchy()) return;
    // Stopped before the advert, so the multiplier read in OnAdvertAnswer is the one the player
    // stopped on.
    if (LeftRightMoveAdsCtl* bar = _clsStarAdsMultiple.Get()) bar->SetStop();
    _adPending = true;
    AdManager::Instance().ShowRewardedVideo(
        AdManager::Result(this, [this](std::string_view result) { OnAdvertAnswer(result); }),
        AdRewardPlace::AdGoldMulti);
}

void VictoryDialog::OnAdvertAnswer(std::string_view result) {
    // Cleared before the result is judged, so the player can try again after a failed advert; the
    // bar stays stopped, and the multiplier with it.
    _adPending = false;
    if (result != kAdSucc || disposed()) return;
    // One advert multiplies once.
    SetShown(adButton, false);
    const LeftRightMoveAdsCtl* bar = _clsStarAdsMultiple.Get();
    // Without a bar the gold is multiplied by 1.
    const std::int32_t multiple = bar ? bar->GetMultiple() : 1;
    VictoryRewardView* reward = _clsReward.Get();
    if (!reward) return;
    if (leaving()) {
        // The player went on while the advert ran: the gold is still theirs, the way on is taken.
        reward->AddMultipliedGold(multiple);
        return;
    }
    WaitingDialog::Open(-1.0f, -1.0f);
    AdManager::Instance().ResetInterstitialLastShowTime(InterPlace::NextOrHomeInterstitial);
    const platform::Ref<VictoryDialog> self(this);
    // The waiting screen closes even if the dialog has gone meanwhile. ClickNext then makes its
    // usual checks, so energy is still needed for the next level.
    reward->StarAdsMultiple(multiple, [self] {
        WaitingDialog::Close();
        if (VictoryDialog* dialog = self.Get(); dialog && !dialog->disposed()) dialog->ClickNext();
    });
}

}  // namespace quillo
