/*
 * Drives the game HUD: button clicks become calls on the game controller, and board events flow
 * back into the labels. The buttons switch between a set for before the run and one for during it;
 * OnGameStart restores the first and a successful start brings in the second. Most keys go through
 * the same buttons, so they follow the same rules as a click. Two delayed calls are tracked by id,
 * where 0 means none is pending, and both are cancelled when the view is destroyed. Awake must run
 * first, since it sets the scope that the handlers use.
 */
#include "screens/GameView.h"

#include <cmath>
#include <string>

#include "economy/Bag.h"
#include "economy/ConfigManager.h"
#include "economy/ConstManager.h"
#include "economy/EnergyMgr.h"
#include "economy/PropID.h"
#include "economy/Settings.h"
#include "economy/base_const.h"
#include "economy/level_const.h"
#include "events/EventMgr.h"
#include "gameplay/core/BoardEvents.h"
#include "gameplay/core/GameEvents.h"
#include "gameplay/core/GameManager.h"
#include "gameplay/core/GameScope.h"
#include "gameplay/core/Level.h"
#include "gameplay/core/ShareCode.h"
#include "gameplay/input/PlayerAction.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIRoot.h"
#include "screens/GameSceneSetup.h"
#include "screens/LevelEntry.h"
#include "screens/PauseDialog.h"
#include "screens/StarDiscriptionBox.h"
#include "screens/StarView.h"
#include "screens/ToolButtons.h"
#include "timing/TimeManager.h"
#include "ui/MButton.h"
#include "ui/UIMgr.h"
#include "ui/UISeams.h"

namespace quillo {

namespace {

void SetShown(const platform::Ref<MButton>& button, bool shown) {
    if (MButton* b = button.Get()) b->sceneObject().SetActive(shown);
}

// A missing button counts as hidden, and so does one under an inactive parent. The key methods
// rely on this: they use the button directly once this returns true.
bool Shown(const platform::Ref<MButton>& button) {
    const MButton* b = button.Get();
    return b && b->sceneObject().activeInHierarchy();
}

}  // namespace

void GameView::Awake() {
    // Set before anything else, because UpdateRestartCost at the end of this method already reads
    // it.
    _scope = &GameScope::Current();
    if (MButton* b = _restart.Get()) b->AddClick(MButton::Handler::Member(this, &GameView::OnRestartClick));
    if (MButton* b = _go.Get()) b->AddClick(MButton::Handler::Member(this, &GameView::OnGoClick));
    if (MButton* b = _pauseButton.Get()) b->AddClick(MButton::Handler::Member(this, &GameView::OnPauseClick));
    if (MButton* b = _undoButton.Get()) b->AddClick(MButton::Handler::Member(this, &GameView::OnUndoClick));
    if (MButton* b = _speedButton.Get()) b->AddClick(MButton::Handler::Member(this, &GameView::OnSpeedClick));
    if (MButton* b = _hintButton.Get()) b->AddClick(MButton::Handler::Member(this, &GameView::OnHintClick));
    _eventSubscriber.Subscribe<GameStartEvent>(this, &GameView::OnGameStart);
    _eventSubscriber.Subscribe<TrackNumberChangeEvent>([this](TrackNumberChangeEvent&) {
        UpdatePar();
        ShowHintText({});
    });
    _eventSubscriber.Subscribe<TrackDeletedEvent>([this](TrackDeletedEvent&) {
        UpdatePar();
        ShowHintText({});
    });
    // A reshaped or switched track makes the hint out of date too, but these two events do not
    // refresh the par label.
    _eventSubscriber.Subscribe<TrackReshapedEvent>([this](TrackReshapedEvent&) { ShowHintText({}); });
    _eventSubscriber.Subscribe<TrackSwitchedEvent>([this](TrackSwitchedEvent&) { ShowHintText({}); });
    UpdateRestartCost();
}

void GameView::UpdateRestartCost() {
    platform::ui::Text* t = _costLife.Get();
    if (!t) return;
    const std::int32_t cost = RestartEnergyCost(*_scope);
    // A cost of 0 writes "-0", which is not seen because the parent is switched off below.
    t->SetText("-" + std::to_string(cost));
    // A free restart shows no price: the label and its energy icon go.
    if (platform::SceneObject* price = t->sceneObject().parent()) price->SetActive(cost > 0);
}

void GameView::OnEnable() {
    SetShown(_go, true);
    SetShown(_restart, false);
    SetShown(_undoButton, true);
    SetShown(_hintButton, true);
    SetShown(_speedButton, false);
    ShowHintText({});
}

// Both delayed calls and the event subscriptions refer to this view, so they end with it.
void GameView::OnDestroy() {
    CancelShowRestart();
    if (_starBoxCheck != 0) TimeManager::CancelInvoke(_starBoxCheck);
    _starBoxCheck = 0;
    _eventSubscriber.Dispose();
}

void GameView::CancelShowRestart() {
    if (_timeLeft != 0) TimeManager::CancelInvoke(_timeLeft);
    // Clearing the id keeps a later cancel from using one that is already spent.
    _timeLeft = 0;
}

void GameView::OnGameStart(GameStartEvent&) {
    // A restart call still pending from the previous run would otherwise bring up the restart
    // button before the new run has started.
    CancelShowRestart();
    SetShown(_go, true);
    SetShown(_restart, false);
    SetShown(_undoButton, true);
    SetShown(_hintButton, true);
    SetShown(_speedButton, false);
    ShowHintText({});
    UpdateLevelInfo();
    UpdateRestartCost();
    UpdatePar();
    UpdateSpeedLabel();
    // The tutorial of the level is set up once the load is done; whether the star box opens now or
    // when the tutorial ends is decided then.
    if (_starBoxCheck != 0) TimeManager::CancelInvoke(_starBoxCheck);
    const platform::Ref<GameView> self(this);
    // The handle is checked when the call arrives, so a view that has gone by then is not touched.
    _starBoxCheck = TimeManager::SetupInvoke(0.0, [self] {
        if (GameView* view = self.Get()) view->CheckStarBox();
    });
    if (StarView* stars = _starView.Get()) stars->UpdateStarPosition();
    if (TrackCreateButton* b = _trackCreateButton.Get()) b->InitInfo();
    if (PropTrackButton* b = _propTrackButton.Get()) b->InitInfo();
    if (DeletedTrackButton* b = _deletedTrackButton.Get()) b->InitInfo();
    UpdateEnergy();
    // Needed even when the screen size is unchanged: Update frames again only on a resize, while a
    // new level can have another board size.
    FrameBoard();
}

void GameView::UpdateLevelInfo() {
    platform::ui::Text* label = _levelInfo.Get();
    const IPlayerRecords* records = _scope->Services().records;
    if (!label || !records) return;
    const std::int32_t curLv = records->CurLv();
    // Asked before IsFixed, so a shared level shows the shared label whatever IsFixed says.
    if (_scope->Game().IsShared()) {
        label->SetText(UILanguage::Get("Main_Shared"));
    } else if (_scope->Game().IsFixed()) {
        const auto& fixed = ConfigManager::cfgLevelFixed();
        // Levels count from 1 and the table from 0, so level 5 reads record 4. A number outside
        // the table is shown plain, without a chapter.
        if (curLv >= 1 && static_cast<std::size_t>(curLv) <= fixed.size()) {
            const cfgLevelFixed& record = fixed[static_cast<std::size_t>(curLv) - 1];
            label->SetText(std::to_string(record.LevelChapterId) + "-" + std::to_string(record.LevelNum));
        } else {
            label->SetText(std::to_string(curLv));
        }
    } else {
        const std::int32_t perChapter = level_const::Instance().EndlessChapterLevelShowLimit;
        // The tables must give a positive count; without one every endless level reads as chapter 1.
        const std::int32_t chapter = perChapter > 0 ? (curLv + perChapter - 1) / perChapter : 1;
        // The chapter is rounded up: with 20 levels per chapter, level 20 gives 39 / 20 = 1 and
        // level 21 gives 40 / 20 = 2. The level number is not reset per chapter, so the label then
        // reads "2-21".
        label->SetText(std::to_string(chapter) + "-" + std::to_string(curLv));
    }
}

void GameView::CheckStarBox() {
    // The call has fired, so its id must not be cancelled any more.
    _starBoxCheck = 0;
    GameManager& game = _scope->Game();
    const IPlayerRecords* records = _scope->Services().records;
    if (!game.IsFixed() || game.IsShared() || !records || !game.Level()) return;
    // Only the exact unlock level opens the box; later levels do not catch up on it.
    if (records->CurLv() != _scope->BaseConstants().StarRankGuideUnlockLevel) return;
    // A level with a tutorial opens the box when the tutorial ends.
    if (const IGameGuidance* guidance = _scope->Services().guidance; guidance && guidance->HasGuidance())
        return;
    StarDiscriptionBox::CreateOncePerProcess(_scope->Constants());
}

void GameView::UpdateEnergy() {
    // Not counted below the level energy starts at; the widget follows the count by itself.
    if (platform::SceneObject* o = _energyObject.Get())
        o->SetActive(!EnergyMgr::Instance().JudgeConfiguredUnlimitedEnergy());
}

void GameView::OnGoClick(MButton&) {
    GameManager& game = _scope->Game();
    const ActionResult r = PressStartButton(game);
    // A refused start leaves the buttons as they are, and the reason goes to the log.
    if (!r.applied) {
        platform::Log::Info("start: " + r.why);
        return;
    }
    SetShown(_go, false);
    SetShown(_undoButton, false);
    SetShown(_hintButton, false);
    SetShown(_speedButton, true);
    ShowHintText({});
    if (ILevelView* board = _scope->Game().LevelView()) board->ClearHintGhost();
    // Cancels before the id is overwritten below; an older call would otherwise still fire with
    // nothing left to cancel it by.
    CancelShowRestart();
    const platform::Ref<GameView> self(this);
    // The restart button appears after NoPassLevelTime, unless a new level, a new start or the
    // view's end cancels the call first.
    _timeLeft = TimeManager::SetupInvoke(_scope->Constants().NoPassLevelTime, [self] {
        GameView* view = self.Get();
        if (!view) return;
        view->_timeLeft = 0;
        SetShown(view->_restart, true);
    });
}

void GameView::OnRestartClick(MButton&) {
    GameManager& game = _scope->Game();
    // A won level takes no restart, so no energy is charged for it.
    if (game.Status() == OperatingStatus::Win) return;
    if (!CanPayRestart(*_scope)) {
        OpenEnergyOffer(*_scope, nullptr);
        return;
    }
    // The energy is taken before the interstitial, and the amount actually taken travels on to
    // RestartLevel.
    const std::int32_t taken = TakeEnergy(RestartEnergyCost(*_scope), EnergyMgr::kPlaceResetLevel);
    SetShown(_go, true);
    SetShown(_restart, false);
    GameScope* scope = _scope;
    // The callback captures the scope and not this view, so the restart does not depend on the HUD
    // still being there when the interstitial ends.
    ShowInterstitial(_scope->Services().showRestartInterstitial,
                     [scope, taken](std::string_view) { RestartLevel(*scope, taken); });
}

void GameView::OnPauseClick(MButton&) {
    // While a tutorial is running the pause button does nothing, and Escape, which presses that
    // button, does nothing either.
    if (const IGameGuidance* guidance = _scope->Services().guidance; guidance && guidance->HasGuidance())
        return;
    CallHook(_scope->Services().hideBanner);
    PauseDialog::Create(*_scope);
}

void GameView::OnUndoClick(MButton&) {
    const ActionResult r = PressUndoButton(_scope->Game());
    if (!r.applied) platform::Log::Info("undo: " + r.why);
}

void GameView::OnSpeedClick(MButton&) {
    // The speed lives in Settings, not in the view, so it carries over to the next level;
    // OnGameStart only refreshes the label.
    Settings::SetRunSpeed(Settings::NextRunSpeed(Settings::RunSpeed()));
    UpdateSpeedLabel();
}

void GameView::OnHintClick(MButton&) {
    // No hint is asked for while the cars are moving, even if the button could still be pressed.
    if (_scope->Game().IsMoveing()) return;
    // A tutorial shows the way itself.
    if (const IGameGuidance* guidance = _scope->Services().guidance; guidance && guidance->HasGuidance())
        return;
    CallHook(_scope->Services().requestHint);
}

void GameView::ShowHintText(const std::string& text) {
    platform::ui::Text* label = _hintText.Get();
    if (!label) return;
    label->SetText(text);
    // The label is active exactly when it has text, so passing an empty string is the way to hide
    // it.
    label->sceneObject().SetActive(!text.empty());
}

void GameView::UpdateSpeedLabel() {
    if (platform::ui::Text* t = _speedLabel.Get()) t->SetText(Settings::RunSpeedLabel(Settings::RunSpeed()));
}

std::string GameView::ParText(std::int32_t used, const std::vector<std::int32_t>& starRating) {
    // Par is the third threshold. With 5 pieces and thresholds 9, 6, 3 the text is "5 / par 3";
    // with fewer than three thresholds it is just "5".
    if (starRating.size() < 3) return std::to_string(used);
    return std::to_string(used) + " / par " + std::to_string(starRating[2]);
}

void GameView::UpdatePar() {
    platform::ui::Text* label = _parText.Get();
    const Level* level = _scope->Game().Level();
    // Without a level there is nothing to count, and the label keeps its old text.
    if (!label || !level) return;
    label->SetText(ParText(level->UsedTrackNumber(), level->StarRating()));
}

bool GameView::HudUncovered() const {
    // One open dialog of whatever kind is enough to block the keys that check this.
    return UIMgr::Count() == 0;
}

void GameView::PressGoKey() {
    if (HudUncovered() && Shown(_go)) _go->ClickSelf();
}

void GameView::PressRestartKey() {
    if (HudUncovered() && Shown(_restart)) _restart->ClickSelf();
}

void GameView::PressPauseKey() {
    UIInfo info;
    // Looked up before HudUncovered, because the open pause dialog itself covers the HUD and
    // Escape could then never continue the game.
    if (UIMgr::TryGet<PauseDialog>(info)) {
        // A second Escape continues, unless something stands over the pause dialog.
        const std::optional<UIInfo> top = UIMgr::Peek();
        if (top && top->uiBase.Get() == info.uiBase.Get())
            static_cast<PauseDialog*>(info.uiBase.Get())->Continue();
        // Returns even when another dialog lies on top, so Escape then does nothing here.
        return;
    }
    if (HudUncovered() && Shown(_pauseButton)) _pauseButton->ClickSelf();
}

void GameView::PressUndoKey() {
    if (HudUncovered() && Shown(_undoButton)) _undoButton->ClickSelf();
}

void GameView::PressHintKey() {
    if (HudUncovered() && Shown(_hintButton)) _hintButton->ClickSelf();
}

void GameView::CopyLevelCode() {
    const Level* level = _scope->Game().Level();
    // No button stands behind this key, so the check for a covered HUD is made here directly.
    if (!level || !HudUncovered()) return;
    // A shared level passes on the code it came as.
    const SharedPlay* shared = _scope->Game().Shared();
    const ShareCodeEncoding code = shared ? EncodeShareCode(shared->level)
                                          : LevelShareCode(_scope->Runtime().resources(), level->LevelData());
    // An empty code means the encoding failed: the log gets the reason, the player a fixed line,
    // and the clipboard is left alone.
    if (code.code.empty()) {
        platform::Log::Warning("copy code: " + code.error);
        ShowHintText("This level has no share code");
        return;
    }
    CallHook(_scope->Services().copyText, code.code);
    ShowHintText("Level code copied: " + code.code);
}

void GameView::PressSpeedKey() {
    if (HudUncovered() && Shown(_speedButton)) _speedButton->ClickSelf();
}

// With y pointing down, the area runs from the top band's yMax to the bottom band's yMin. On a
// screen 1920 high, bands at 0 to 200 and 1700 to 1920 leave 200 to 1700. A missing band leaves
// that screen edge as the limit.
platform::ui::Rect GameView::BoardArea() {
    const glm::vec2 screen = platform::ui::UIRoot::Get(sceneObject().scene()).screenSize();
    float top = 0.0f, bottom = screen.y;
    if (platform::SceneObject* band = _topBand.Get())
        if (auto* rect = band->GetComponent<platform::ui::RectTransform>()) top = rect->ScreenRect().yMax();
    if (platform::SceneObject* band = _bottomBand.Get())
        if (auto* rect = band->GetComponent<platform::ui::RectTransform>())
            bottom = rect->ScreenRect().yMin();
    // Overlapping bands give an area of height 0 instead of a negative one, and the framing then
    // falls back to its first guess.
    if (bottom < top) bottom = top;
    return platform::ui::Rect::MinMax({0.0f, top}, {screen.x, bottom});
}

void GameView::FrameBoard() {
    GameManager& game = _scope->Game();
    const Level* level = game.Level();
    if (!level) return;
    platform::ui::UIRoot& ui = platform::ui::UIRoot::Get(sceneObject().scene());
    // Brings the layout up to date first, since BoardArea reads the bands' rectangles.
    ui.Layout();
    _framedScreen = ui.screenSize();
    // The namespace is spelled out because the member of the same name would hide the free
    // function.
    quillo::FrameBoard(GameCamera(sceneObject().scene()), game.Roots(), *level, _framedScreen, BoardArea());
}

void GameView::Update(float) {
    // A resized window frames the board again.
    const glm::vec2 screen = platform::ui::UIRoot::Get(sceneObject().scene()).screenSize();
    // Without a level the stored size stays old; OnGameStart frames the board once one is loaded.
    if (screen != _framedScreen && _scope->Game().Level()) FrameBoard();
}

}  // namespace quillo
