#pragma once
// What the game controller needs from the rest of the game, as narrow seams: the board view, the car
// movement, the player's records, level selection, the tutorial, and the screens and services around a
// level (dialogs, analytics, advertising, audio). Each module fills its seam when it starts; a seam left
// empty is skipped (a hook that is not set does nothing, a missing view means the board runs without
// one). Tests fill them with recording fakes.
//
// The seams live in the game context; gameplay code reaches them through its GameScope.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "economy/cfgLevelData.h"
#include "gameplay/core/OperatingStatus.h"
#include "gameplay/core/TrackType.h"
#include "gameplay/core/Vectors.h"
#include "platform/Object.h"
#include "platform/SceneObject.h"

namespace quillo::platform {
class IBrowser;
}

namespace quillo {

class ITrainMotion;
class Level;
class NodeBase;

// The six roots of the game scene under which a board view is built.
struct GameRoots {
    platform::Ref<platform::SceneObject> mapRoot;
    platform::Ref<platform::SceneObject> controlAreaRoot;  // parent of the board tiles; its plane is touched
    platform::Ref<platform::SceneObject> elementRoot;      // parent of stones, cars and the engine
    platform::Ref<platform::SceneObject> trackRoot;
    platform::Ref<platform::SceneObject> sceneElementRoot;
    platform::Ref<platform::SceneObject> scenePriceRoot;
};

// The board view of one loaded level, as the controller loads and unloads it. While loaded it follows
// the board model's events by itself.
class ILevelView {
public:
    virtual ~ILevelView() = default;
    // Builds the whole view under the roots.
    virtual void LoadView(const GameRoots& roots) = 0;
    // Takes every node view and tile down.
    virtual void UnloadView() = 0;
    // A hint's ghost: the piece a cell should hold, drawn over the board until the board changes.
    virtual void ShowHintGhost(Vec2i cell, TrackType type) {
        (void)cell;
        (void)type;
    }
    virtual void ClearHintGhost() {}
};

// Creates the view of a level; the board view module registers one.
class IGameViewBuilder {
public:
    virtual ~IGameViewBuilder() = default;
    virtual std::unique_ptr<ILevelView> CreateLevelView(Level& level) = 0;
};

// The player's records as the controller and the tutorial read and change them. Every setter saves
// at once, or, between BeginChange and CommitChange, with the other changes of that span in one go.
class IPlayerRecords {
public:
    virtual ~IPlayerRecords() = default;

    // A change that sets several records (a win) is stored as a whole or not at all; calls nest.
    // CommitChange tells whether it was stored (records in memory hold it either way).
    virtual void BeginChange() {}
    virtual bool CommitChange() { return true; }

    virtual std::int32_t CurLv() const = 0;
    virtual void SetCurLv(std::int32_t level) = 0;
    virtual std::int32_t MaxLv() const = 0;
    virtual void SetMaxLv(std::int32_t level) = 0;
    virtual std::int32_t MaxEndlessLv() const = 0;
    virtual void SetMaxEndlessLv(std::int32_t level) = 0;
    // Stars collected over all levels; what star gates are compared with.
    virtual std::int32_t StarNumber() const = 0;
    virtual void SetStarNumber(std::int32_t stars) = 0;

    // The stars recorded for a fixed level (LevelStars) or an endless level (EndlessLevelStars), or
    // nothing when the level has no entry.
    virtual std::optional<std::int32_t> GetLevelStars(bool isFixed, std::int32_t level) const = 0;
    // Stores the entry (adding it when absent) and saves the dictionary.
    virtual void SetLevelStars(bool isFixed, std::int32_t level, std::int32_t stars) = 0;
    // Appends a skipped star-locked level to HardLevelList (fixed) or HardEndlessLevelList, saving it.
    virtual void AddHardLevel(bool isFixed, std::int32_t level) = 0;

    // Extra-track props in the bag.
    virtual std::int32_t BagTrackNumber() const = 0;
    // Changes the extra-track prop count by delta, as the bag's Modify does for the track prop (with
    // update, the screens are told).
    virtual void ModifyBagTrack(std::int32_t delta, bool update, std::string_view place) = 0;
};

// Keeps the records' changes of a scope together: BeginChange now, CommitChange at the end.
class RecordChange {
public:
    explicit RecordChange(IPlayerRecords& records) : _records(records) { _records.BeginChange(); }
    ~RecordChange() { _records.CommitChange(); }
    RecordChange(const RecordChange&) = delete;
    RecordChange& operator=(const RecordChange&) = delete;

private:
    IPlayerRecords& _records;
};

// Level selection: which configuration a level number plays, and the star gates of endless levels.
class ILevelSelection {
public:
    virtual ~ILevelSelection() = default;
    // The configuration of fixed or endless level `level`, or nothing when there is none. Records the
    // level as the player's current one (CurLv) whatever the outcome.
    virtual std::optional<cfgLevelData> GetLevelInfo(std::int32_t level, bool isFixed) = 0;
    // The star gate of endless level `level`; 0 means none.
    virtual std::int32_t GetUnlockStarNumberInEndlessLevel(std::int32_t level) = 0;
};

// The tutorial state as the controller consults it.
class IGameGuidance {
public:
    virtual ~IGameGuidance() = default;
    // Sets up the tutorial of the level just loaded, if it has one.
    virtual void UpdateGuidanceInfo() = 0;
    // No tutorial any more.
    virtual void ClearInfo() = 0;
    virtual bool HasGuidance() const = 0;
    // A tool button is still to be pressed.
    virtual bool IsInPropGuidance() const = 0;
    // The tool mode whose button the tutorial has highlighted, or nothing when it highlights none.
    virtual std::optional<OperatingStatus> GuidedTool() const = 0;
    // The highlighted tool button was pressed: the gesture step follows, or the tutorial ends.
    virtual void ClosePropGuidance() = 0;
    // A board gesture (slide or tap) is still to be made.
    virtual bool IsGuidingGesture() const = 0;
    // Whether a drag path satisfies the gesture step; advances the tutorial when it does.
    virtual bool CheckPointIsInList(const std::vector<Vec2i>& path) = 0;
};

struct GameServices {
    // --- seams to other gameplay modules (not owned) ---
    IGameViewBuilder* viewBuilder = nullptr;
    ITrainMotion* trainMotion = nullptr;
    IGameGuidance* guidance = nullptr;

    // --- player records and level selection (not owned) ---
    IPlayerRecords* records = nullptr;
    ILevelSelection* levels = nullptr;

    // --- screens ---
    std::function<void()> createVictoryDialog;         // VictoryDialog::Create
    std::function<void()> hideBlackCut;                // BlackCutDialog::Hide
    std::function<void()> openStarDescription;         // the star explanation box "UI/Star/StarBox", on top
    std::function<void()> requestHint;                 // the hint button: work out and show a hint
    std::function<void(const std::string&)> copyText;  // puts text on the system clipboard

    // --- offers (the offers module fills these) ---
    // EnergyNotEnoughDialog::Create: the energy offer; onClosed(true) when the player came away with
    // energy, onClosed(false) otherwise.
    std::function<void(std::function<void(bool obtained)> onClosed)> openEnergyOffer;
    // GamePropNotEnoughDialog::Create for a prop (a PropID value); false when the offer cannot be made
    // (no price entry for the prop).
    std::function<bool(std::int32_t propId)> openPropOffer;

    // --- analytics ---
    std::function<void(bool isFixed, std::int32_t level)> logLevelReset;  // LogEvent.Level_Reset
    std::function<void(bool isRestart)> logLevelGenerate;                 // LogEvent.Level_Generate
    std::function<void(bool isFixed, std::int32_t level)> logLevelStart;  // LogEvent.Level_Start
    std::function<void()> logLevelQuit;                                   // LogEvent.Level_Quit
    std::function<void()> logLevelVictory;                                // LogEvent.Level_Victory
    std::function<void()> logGamePause;                                   // LogEvent.Level_GamePause
    // LogEvent.Level_GamePauseClose with how the pause dialog was left: "Back", "Replay" or "Home".
    std::function<void(std::string_view how)> logGamePauseClose;
    std::function<void()> logBeginGame;  // LogEvent.Start_Begin_Game: the main screen took over from loading

    // --- advertising ---
    std::function<void()> showBanner;  // AdManager.ShowBanner
    std::function<void()> hideBanner;  // AdManager.HideBanner
    // The paced interstitials in front of an action; the action runs in done whatever the result ("succ"
    // when an advert was shown, "fail" otherwise). Unset: the action runs at once.
    using AdDone = std::function<void(std::string_view result)>;
    std::function<void(AdDone done)> showRestartInterstitial;     // AdManager.ShowRestartInterstitial
    std::function<void(AdDone done)> showPauseInterstitial;       // AdManager.ShowPauseInterstitial
    std::function<void(AdDone done)> showNextOrHomeInterstitial;  // AdManager.ShowNextOrHomeInterstitial

    // --- audio ---
    std::function<void(std::string_view clip)> playMusic;  // AudioMgr.PlayMusic
    std::function<void(std::string_view clip)> playSound;  // AudioMgr one-shot sound
    // While an advert shows the music pauses (and a rewarded video stops the sounds).
    std::function<void()> pauseMusic;     // AudioMgr.PauseMusic
    std::function<void()> resumeMusic;    // AudioMgr.ResumeMusic
    std::function<void()> stopAllSounds;  // AudioMgr.StopAllSound
    // The settings' switches, as they are toggled: AudioMgr.SetMusicOn / SetSoundOn,
    // VibrationController.SetShockOn.
    std::function<void(bool on)> setMusicOn;
    std::function<void(bool on)> setSoundOn;
    std::function<void(bool on)> setShockOn;

    // --- system ---
    platform::IBrowser* browser = nullptr;  // opens the terms and privacy pages (not owned)
};

// Calls a hook when it is set.
template <class F, class... A>
void CallHook(const F& hook, A&&... args) {
    if (hook) hook(std::forward<A>(args)...);
}

// Runs done after the interstitial of hook, or at once (with "fail") when no advert module is set.
inline void ShowInterstitial(const std::function<void(GameServices::AdDone)>& hook,
                             GameServices::AdDone done) {
    if (hook) {
        hook(std::move(done));
    } else if (done) {
        done("fail");
    }
}

// Player records kept in memory only: for tools and tests that run a level without a preference store.
class MemoryPlayerRecords : public IPlayerRecords {
public:
    std::int32_t curLv = 1;
    std::int32_t maxLv = 1;
    std::int32_t maxEndlessLv = 1;
    std::int32_t starNumber = 0;
    std::map<std::int32_t, std::int32_t> levelStars;
    std::map<std::int32_t, std::int32_t> endlessLevelStars;
    std::vector<std::int32_t> hardLevelList;
    std::vector<std::int32_t> hardEndlessLevelList;
    std::int32_t bagTrackNumber = 0;

    std::int32_t CurLv() const override { return curLv; }
    void SetCurLv(std::int32_t level) override { curLv = level; }
    std::int32_t MaxLv() const override { return maxLv; }
    void SetMaxLv(std::int32_t level) override { maxLv = level; }
    std::int32_t MaxEndlessLv() const override { return maxEndlessLv; }
    void SetMaxEndlessLv(std::int32_t level) override { maxEndlessLv = level; }
    std::int32_t StarNumber() const override { return starNumber; }
    void SetStarNumber(std::int32_t stars) override { starNumber = stars; }
    std::optional<std::int32_t> GetLevelStars(bool isFixed, std::int32_t level) const override;
    void SetLevelStars(bool isFixed, std::int32_t level, std::int32_t stars) override;
    void AddHardLevel(bool isFixed, std::int32_t level) override;
    std::int32_t BagTrackNumber() const override { return bagTrackNumber; }
    void ModifyBagTrack(std::int32_t delta, bool update, std::string_view place) override;
};

}  // namespace quillo
