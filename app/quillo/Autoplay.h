#pragma once
// Plays a level's reference solution through the real input chain: every drag and tap becomes mouse
// events posted into the window system's queue at the screen positions of the cells, so the window,
// the camera ray, the gesture and the game controller all run as they do for a person. Tool-mode changes
// and the start press go to the game controller directly, as the tool buttons of the game screen
// would send them.

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "gameplay/core/Vectors.h"
#include "gameplay/input/PlayerAction.h"

namespace quillo {

class GameManager;

class Autoplay {
public:
    // cellToScreen gives the screen pixel (y down) of a board cell's centre. stepsPerFrame is the fixed
    // steps the game takes per drawn frame while autoplay runs (the run speed): the pauses between
    // events are kept in fixed steps, never shorter than at 1x, so a faster demonstration draws fewer
    // frames and plays the same moves. Each event still comes on a frame of its own.
    Autoplay(std::vector<PlayerAction> actions, std::function<glm::vec2(Vec2i)> cellToScreen,
             int stepsPerFrame = 1);

    struct MouseEvent {
        enum class Kind { Move, Down, Up } kind;
        glm::vec2 position;
    };
    using MouseSink = std::function<void(const MouseEvent&)>;

    // One frame: posts the mouse events due now, or applies a mode change or start press.
    void Frame(GameManager& game, const MouseSink& mouse);
    bool finished() const { return _steps.empty(); }
    // Where to click to close a dialog standing over the board, if one does; checked before each step,
    // and a step waits while the dialog goes.
    void SetBlocker(std::function<std::optional<glm::vec2>()> blocker) { _blocker = std::move(blocker); }
    // Actions the game refused, one line each.
    const std::vector<std::string>& refused() const { return _refused; }

private:
    struct Step {
        int waitSteps = 0;  // fixed steps to wait before this step
        std::function<void(GameManager&, const MouseSink&)> run;
    };
    void Plan(const PlayerAction& action);
    // Counts down a wait of fixed steps by one frame's steps; true while the wait goes on.
    bool Waiting(int& steps) const;

    std::function<glm::vec2(Vec2i)> _cellToScreen;
    std::deque<Step> _steps;
    std::vector<std::string> _refused;
    std::function<std::optional<glm::vec2>()> _blocker;
    int _stepsPerFrame = 1;
    int _blockerWait = 0;                 // fixed steps to wait before the next look at the blocker
    bool _held = false;                   // the planned steps' mouse button is down
    std::optional<glm::vec2> _blockerUp;  // the release of a click on the blocker, still to come
};

}  // namespace quillo
