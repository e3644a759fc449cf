/*
 * Runs the tool buttons of the game screen. A press goes through PressToolButton, and the marks
 * and counts are not set by the press but redrawn from the game's state when board events arrive.
 * The shared base handles the selected mark and the tutorial highlight; the laying button adds the
 * remaining budget, and the prop button adds the supply count, the unlock level and the offer made
 * when the supply is empty. Awake sets the scope that InitInfo and the handlers read, so it has to
 * come first.
 */
#include "screens/ToolButtons.h"

#include <string>

#include "economy/Bag.h"
#include "economy/ConfigManager.h"
#include "economy/PropID.h"
#include "economy/base_const.h"
#include "events/EventMgr.h"
#include "gameplay/core/BoardEvents.h"
#include "gameplay/core/GameEvents.h"
#include "gameplay/core/GameManager.h"
#include "gameplay/core/GameScope.h"
#include "gameplay/core/Level.h"
#include "gameplay/input/PlayerAction.h"
#include "platform/Log.h"
#include "platform/fx/ParticleEffect.h"
#include "ui/MButton.h"
#include "ui/TipDialog.h"

namespace quillo {

// Puts both kinds of level on one scale, with the fixed levels first: given 10 fixed levels, fixed
// level 3 stays 3 and level 3 after them becomes 13.
std::int32_t AbsoluteLevel(std::int32_t curLv, bool isFixed, std::int32_t fixedCount) {
    return isFixed ? curLv : curLv + fixedCount;
}

// --- the shared part ---

void ToolButtonBase::Awake() {
    _scope = &GameScope::Current();
    if (MButton* b = _button.Get())
        b->AddClick(MButton::Handler::Member(this, &ToolButtonBase::OnButtonClick));
    _eventSubscriber.Subscribe<GameStatueChangeEvent>([this](GameStatueChangeEvent&) { UpdateSelected(); });
    _eventSubscriber.Subscribe<GameGuidanceEvent>([this](GameGuidanceEvent&) { UpdateHighlight(); });
    // A victory sets the mode without a mode event: every mark goes out.
    _eventSubscriber.Subscribe<GameWinEvent>([this](GameWinEvent&) { UpdateSelected(); });
    // Starts hidden so that the first guidance naming this tool counts as a change in
    // UpdateHighlight and starts the effect.
    if (platform::SceneObject* h = _highlight.Get()) h->SetActive(false);
}

void ToolButtonBase::OnDestroy() {
    _eventSubscriber.Dispose();
}

void ToolButtonBase::InitInfo() {
    UpdateSelected();
    UpdateHighlight();
}

bool ToolButtonBase::highlighted() const {
    const platform::SceneObject* h = _highlight.Get();
    return h && h->activeSelf();
}

void ToolButtonBase::UpdateSelected() {
    if (platform::SceneObject* s = _selected.Get()) s->SetActive(_scope->Game().Status() == _mode);
}

void ToolButtonBase::UpdateHighlight() {
    platform::SceneObject* h = _highlight.Get();
    if (!h) return;
    const IGameGuidance* guidance = _scope->Services().guidance;
    const bool named = guidance && guidance->IsInPropGuidance() && guidance->GuidedTool() == _mode;
    // Repeated guidance events with the same answer stop here, so a playing effect is not started
    // again.
    if (named == h->activeSelf()) return;
    h->SetActive(named);
    if (auto* effect = h->GetComponent<platform::ParticleEffect>()) {
        if (named)
            effect->Play();
        else
            effect->Stop();
    }
}

void ToolButtonBase::OnButtonClick(MButton&) {
    OnPress();
}

void ToolButtonBase::OnPress() {
    // A refusal is only logged here; PropTrackButton overrides this to offer more props.
    const ActionResult r = PressToolButton(_mode, _scope->Game());
    if (!r.applied) platform::Log::Info("tool button: " + r.why);
}

// --- laying ---

void TrackCreateButton::Awake() {
    ToolButtonBase::Awake();
    _eventSubscriber.Subscribe<TrackNumberChangeEvent>([this](TrackNumberChangeEvent&) { UpdateNumber(); });
    _eventSubscriber.Subscribe<TrackDeletedEvent>([this](TrackDeletedEvent&) { UpdateNumber(); });
}

void TrackCreateButton::InitInfo() {
    ToolButtonBase::InitInfo();
    UpdateNumber();
}

void TrackCreateButton::UpdateNumber() {
    const Level* level = Scope().Game().Level();
    // Without a level the old text stays.
    if (platform::ui::Text* t = _number.Get(); t && level) t->SetText(std::to_string(level->TrackNumber()));
}

// --- props ---

void PropTrackButton::Awake() {
    ToolButtonBase::Awake();
    // A piece counted from the supply was laid; once the supply is gone the tool goes back to laying.
    _eventSubscriber.Subscribe<TrackNumberChangeEvent>([this](TrackNumberChangeEvent&) {
        GameManager& game = Scope().Game();
        if (game.Status() != OperatingStatus::UsingProp) return;
        // Redrawn before the switch to laying, so the empty supply already shows when the mode
        // changes.
        UpdateNumber();
        if (PropsLeft() <= 0) game.Execute(BoardCommand::Mode(OperatingStatus::Laying));
    });
    _eventSubscriber.Subscribe<TrackDeletedEvent>([this](TrackDeletedEvent&) { UpdateNumber(); });
    // Global: the bag's count may change while no screen listens (a purchase in a dialog). The bag
    // sends (id, old, new, place); a handler of another arity would never be called.
    EventMgr::OnG(
        Bag::kTrackUpdateItem,
        BusHandler::Bind(this, 1, [this](PropID id, int oldValue, int newValue, const std::string&) {
            OnTrackUpdateItem(id, oldValue, newValue);
        }));
}

void PropTrackButton::OnDestroy() {
    // The bus is global and the handler captures this, so it must be removed here; disposing the
    // subscriber does not cover it. The empty lambda is only a placeholder: removal relies on the
    // same owner and key 1 as in Awake.
    EventMgr::OffG(Bag::kTrackUpdateItem,
                   BusHandler::Bind(this, 1, [](PropID, int, int, const std::string&) {}));
    ToolButtonBase::OnDestroy();
}

void PropTrackButton::OnTrackUpdateItem(PropID id, std::int32_t, std::int32_t) {
    if (id != PropID::Track) return;
    // After a win the shown count is left as it was, even if the bag changes.
    if (Scope().Game().Status() == OperatingStatus::Win) return;
    UpdateNumber();
}

std::int32_t PropTrackButton::PropsLeft() const {
    return Scope().Game().Commands().PropsLeft();
}

void PropTrackButton::InitInfo() {
    ToolButtonBase::InitInfo();
    UpdateNumber();
    const GameManager& game = Scope().Game();
    const IPlayerRecords* records = Scope().Services().records;
    // Without player records the level counts as 1.
    const std::int32_t curLv = records ? records->CurLv() : 1;
    const auto fixedCount = static_cast<std::int32_t>(ConfigManager::cfgLevelFixed().size());
    // The unlock level itself is included: with 10 fixed levels, level 3 after them is 13, so an
    // unlock level of 13 shows the button and 14 hides the whole object.
    const bool shown =
        AbsoluteLevel(curLv, game.IsFixed(), fixedCount) >= Scope().BaseConstants().PropUnlockLevel;
    sceneObject().SetActive(shown);
}

void PropTrackButton::UpdateNumber() {
    const std::int32_t left = PropsLeft();
    if (platform::ui::Text* t = _number.Get()) t->SetText(std::to_string(left > 0 ? left : 0));
    // The add mark and the number swap places: at 0 or below only the add mark shows, above 0 only
    // the number.
    if (platform::SceneObject* add = _add.Get()) add->SetActive(left <= 0);
    if (platform::SceneObject* number = _number ? &_number->sceneObject() : nullptr)
        number->SetActive(left > 0);
}

void PropTrackButton::OnPress() {
    GameManager& game = Scope().Game();
    const ActionResult r = PressToolButton(OperatingStatus::UsingProp, game);
    if (r.applied) return;
    // Refused by the tutorial: nothing more. Refused for want of props: offer more.
    if (r.why != RefusalText(CommandRefusal::PropSupplyEmpty)) {
        platform::Log::Info("prop button: " + r.why);
        return;
    }
    const auto& open = Scope().Services().openPropOffer;
    // The offer returns true when it has dealt with the press; if it is not set or returns false,
    // the tip is shown instead.
    if (open && open(static_cast<std::int32_t>(PropID::Track))) return;
    if (TipDialog* tip = TipDialog::Create(true)) tip->Show("Tip1");
}

}  // namespace quillo
