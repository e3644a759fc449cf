#pragma once
// The head-up display of the game screen: the level label, the start button, the restart button with
// its energy cost (shown a while after the start), the pause button, the star bar, the three tool
// buttons, the energy display, the pieces in use against the level's par, the undo button (before the
// run) and the run-speed toggle (during it). The board is framed in the space the HUD's two bands leave free,
// again whenever the screen changes size.

#include <cstdint>
#include <string>
#include <vector>

#include "events/EventSubscriber.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/SceneObject.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Text.h"
#include "ui/Authoring.h"

namespace quillo {

class DeletedTrackButton;
class GameScope;
class GameStartEvent;
class MButton;
class PropTrackButton;
class StarView;
class TrackCreateButton;

class GameView : public platform::Component {
public:
    explicit GameView(const Authoring<GameView>& authoring = {}) {
        if (authoring) authoring(*this);
    }

    // --- authored ---
    platform::Ref<MButton> _go;
    platform::Ref<MButton> _restart;
    platform::Ref<platform::ui::Text> _levelInfo;
    platform::Ref<MButton> _pauseButton;
    platform::Ref<StarView> _starView;
    platform::Ref<TrackCreateButton> _trackCreateButton;
    platform::Ref<PropTrackButton> _propTrackButton;
    platform::Ref<DeletedTrackButton> _deletedTrackButton;
    platform::Ref<platform::ui::Text> _costLife;
    // The energy counter (an UpdateEnergy widget): points against the limit and the time to the next.
    platform::Ref<platform::SceneObject> _energyObject;
    platform::Ref<MButton> _undoButton;             // shown until the run starts
    platform::Ref<MButton> _hintButton;             // shown until the run starts
    platform::Ref<platform::ui::Text> _hintText;    // what the last hint says; empty without one
    platform::Ref<MButton> _speedButton;            // shown once the run has started
    platform::Ref<platform::ui::Text> _speedLabel;  // "1×", "2×" or "4×" on the toggle
    platform::Ref<platform::ui::Text> _parText;     // "4 / par 3"
    // The two bands of the HUD; the board is framed between them.
    platform::Ref<platform::SceneObject> _topBand, _bottomBand;

    // The screen rectangle (pixels, y down) between the bands.
    platform::ui::Rect BoardArea();
    // Frames the board of the level in play in BoardArea.
    void FrameBoard();

    // The key shortcuts: each presses its button as a click would, and only while the button is on
    // screen and no dialog covers the HUD.
    void PressGoKey();
    void PressRestartKey();
    void PressPauseKey();
    void PressUndoKey();
    void PressSpeedKey();
    void PressHintKey();
    // Ctrl+C: the share code of the level in play goes to the clipboard, and the HUD says so.
    void CopyLevelCode();

    // Shows a hint's line under the top band (empty hides it); a board change or the run's start
    // clears it.
    void ShowHintText(const std::string& text);

    // The pieces in use beside the level's par (its three-star threshold, the fewest pieces that win):
    // "4 / par 3"; only the count when the thresholds give no par.
    static std::string ParText(std::int32_t used, const std::vector<std::int32_t>& starRating);

protected:
    void Awake() override;
    void OnEnable() override;
    void Update(float deltaTime) override;
    void OnDestroy() override;

private:
    void OnGameStart(GameStartEvent& e);
    void OnGoClick(MButton& button);
    void OnRestartClick(MButton& button);
    void OnPauseClick(MButton& button);
    void OnUndoClick(MButton& button);
    void OnSpeedClick(MButton& button);
    void OnHintClick(MButton& button);
    void UpdatePar();
    void UpdateSpeedLabel();
    void UpdateLevelInfo();
    void UpdateRestartCost();
    void UpdateEnergy();
    void CheckStarBox();
    void CancelShowRestart();
    bool HudUncovered() const;

    GameScope* _scope = nullptr;
    EventSubscriber _eventSubscriber;
    std::int32_t _timeLeft = 0;      // the pending show-restart call
    std::int32_t _starBoxCheck = 0;  // the pending star-box check after a level load
    glm::vec2 _framedScreen{0.0f};   // the screen size the board was last framed for
};

}  // namespace quillo
