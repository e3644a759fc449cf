#pragma once
// The game's hints: the hint button (and H) asks, the level is solved in slices of at most
// kHintSliceSeconds of work per frame, and the answer is drawn as a ghost piece with a line under the
// HUD's top band. A level's solve is kept while the same configuration is played (restarts included).

#include <memory>

#include "platform/Component.h"
#include "solver/Hints.h"

namespace quillo {

class GameContext;
class GameScope;

// Work one frame may spend on the solve: well inside a 60 Hz frame.
inline constexpr double kHintSliceSeconds = 0.012;

// Fills the hint seam of the context's game screen.
void InstallHints(GameContext& context);

// Steps the solve of the level in play each frame and shows the hint asked for once it is known. Lives
// on the game screen's HUD and goes with it.
class HintRunner : public platform::Component {
public:
    // The runner of the game screen in front, made when there is none; null without a game screen.
    static HintRunner* OfGameScreen();

    // Asks for a hint of the board in play; refused once the run has started.
    void Request();
    bool Pending() const { return _pending; }
    // The hint shown last, if any.
    const std::optional<Hint>& Shown() const { return _shown; }

protected:
    void Update(float deltaTime) override;

private:
    void Deliver();

    std::unique_ptr<HintFinder> _finder;
    std::string _solvedFor;  // the configuration the finder solves
    bool _pending = false;
    std::optional<Hint> _shown;
};

}  // namespace quillo
