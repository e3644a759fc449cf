#pragma once
// The victory dialog ("Victory/VictoryDialog", top layer), opened by the win: the stars earned, on a
// first clear the level's reward (gold, a range drawn with the game's random source, and props) with an
// advert that multiplies the gold by the multiplier under the swinging pointer, and the ways on: the
// next level, a hard level whose star gate is now met, a replay (free) and home. Every way on that
// starts a level first checks and takes the start energy; without it the energy offer opens and the
// dialog stays as it was.
//
// Three layouts: a first clear with a hard level (the background 752 high), a first clear without one
// (657), a replay (389; no reward, no advert). A shared level always has the replay layout, with the
// replay and home only.
//
// The first way on the player takes closes the dialog's operations: a later press, or an advert's answer
// that arrives after it, starts nothing more.

#include <cstdint>
#include <memory>

#include "events/EventSubscriber.h"
#include "platform/Object.h"
#include "platform/SceneObject.h"
#include "platform/ui/Text.h"
#include "ui/Authoring.h"
#include "ui/DialogBase.h"

namespace quillo {

class GameScope;
class LeftRightMoveAdsCtl;
class MButton;
class StarRoot;
class VictoryRewardView;
struct cfgLevelReward;

// What "next" does.
class IVictoryHandle {
public:
    virtual ~IVictoryHandle() = default;
    virtual void Start() = 0;
    // Into a fresh game screen with the next level. energyTaken is the start energy already charged, to
    // go back when the level does not open.
    virtual void GameNext(std::int32_t energyTaken) = 0;
    virtual std::int32_t GetStarNum() = 0;
};

// The game's handle: next fades into a new game screen and starts the level to continue with.
class VictoryHandle : public IVictoryHandle {
public:
    explicit VictoryHandle(GameScope& scope) : _scope(&scope) {}
    void Start() override {}
    void GameNext(std::int32_t energyTaken) override;
    std::int32_t GetStarNum() override { return 0; }

private:
    GameScope* _scope;
};

class VictoryDialog : public DialogBase {
public:
    static constexpr const char* kPath = "Victory/VictoryDialog";
    static constexpr const char* kRewardInfoPath = "UI/Victory/RewardInfo";
    static constexpr float kFullHeight = 752.0f;
    static constexpr float kRewardLength = 363.0f;   // the reward block a replay leaves out
    static constexpr float kHardLineLength = 95.0f;  // the big hard-level button's line

    explicit VictoryDialog(const Authoring<VictoryDialog>& authoring = {}) {
        if (authoring) authoring(*this);
    }

    // --- authored ---
    platform::Ref<MButton> nextButton, nextLineButton, adButton, _restart, _hardLevelBigButton,
        _hardLevelButton, closeButton;
    platform::Ref<platform::SceneObject> tfButtons, _rewardTransform, _rewardRoot, _background;
    platform::Ref<platform::ui::Text> multipleText;
    platform::Ref<StarRoot> _starRoot;
    platform::Ref<VictoryRewardView> _clsReward;
    platform::Ref<LeftRightMoveAdsCtl> _clsStarAdsMultiple;

    // With the game's handle; on the top layer and the stack, not animated open. Null when the template
    // cannot be built.
    static VictoryDialog* Create(GameScope& scope);
    static VictoryDialog* Create(GameScope& scope, std::unique_ptr<IVictoryHandle> handle);

    // The buttons' actions.
    void ClickNext();
    void ClickHardLevel();
    void ClickReplay();
    void ClickClose();
    void ClickAds();

    bool firstClear() const { return _firstClear; }
    bool shared() const { return _shared; }
    std::int32_t hardLevel() const { return _hardLevel; }
    bool hardLevelIsFixed() const { return _hardLevelIsFixed; }
    float changeLength() const { return _changeLength; }
    // A way on was taken: the buttons do nothing any more.
    bool leaving() const { return _leaving || disposed(); }
    bool adPending() const { return _adPending; }
    // The gold granted on this first clear (before any advert), 0 on a replay.
    std::int32_t goldNum() const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnGameWin();
    void GrantReward();
    void GrantProp(std::int32_t id, std::int32_t count);
    void AddRewardEntry(std::int32_t id, std::int32_t count);
    void LayOutRewardRow();
    void OnAdvertAnswer(std::string_view result);
    // Checks and takes the start energy; false (with the energy offer open) when there is not enough.
    bool TakeStartEnergy(std::int32_t& taken);
    // The dialog takes no more presses.
    void Leave();
    // A way on failed: the dialog takes presses again.
    void Stay();

    GameScope* _scope = nullptr;
    std::unique_ptr<IVictoryHandle> _clsHandle;
    EventSubscriber _eventSubscriber;
    platform::Ref<MButton> _hardButton;
    std::int32_t _hardLevel = -1;
    bool _hardLevelIsFixed = true;
    float _changeLength = 0.0f;
    bool _firstClear = false;
    bool _shared = false;  // a shared level was won
    bool _rewarded = false;
    bool _leaving = false;
    bool _adPending = false;
};

}  // namespace quillo
