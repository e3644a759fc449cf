#pragma once
// Plays a player script against the running game on the fixed 1/60 s step. Every press goes into the
// window system's queue as mouse or key events, so the window, the UI's hit test, the board's touch area
// and the handlers all run as they do for a person; a click on a named object first checks that the
// pointer's hit test lands on that object, so a button under a dialog fails the step.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "gameplay/core/OperatingStatus.h"
#include "script/ScriptSteps.h"

namespace quillo::platform {
class AppHost;
class Runtime;
class SceneObject;
}  // namespace quillo::platform

namespace quillo {

class GameManager;
struct PlayerAction;

class ScriptPlayer {
public:
    // settled tells when the game's start-up is over (the main screen, or the level it went into, is
    // ready for input); unset, the game counts as settled from the first frame.
    ScriptPlayer(std::vector<ScriptStep> steps, platform::AppHost& host, platform::Runtime& runtime,
                 GameManager& game, std::function<bool()> settled = nullptr);

    // How long a script waits for the start-up to settle before it fails.
    static constexpr double kSettleTimeout = 30.0;

    struct Failure {
        int line = 0;
        std::string why;
    };

    // Runs frames until the start-up has settled (unless the first step is from-launch), one frame
    // more for the screen to settle, then every step in order until one fails or the game closes. True
    // when every step passed.
    bool Run();
    const std::optional<Failure>& failure() const { return _failure; }

private:
    // Each returns false with _failure set, or when the game closed.
    bool RunStep(const ScriptStep& step);
    // False once the game has closed.
    bool Frames(int count);
    bool Fail(std::string why);

    bool WaitFor(const std::string& path, double timeout);
    bool Click(const std::string& path);
    bool ClickAt(glm::vec2 point);
    bool Drag(const std::string& path, glm::vec2 movement);
    bool Gesture(const std::vector<glm::ivec2>& cells);
    bool Key(const std::string& name);
    bool Solve();
    bool SolveStep(const PlayerAction& action);
    bool Expect(const std::string& path, bool visible);
    bool ExpectText(const std::string& path, const std::string& text);
    bool ExpectSize(const std::string& path, glm::vec2 size);

    // The screen position is inside the window.
    bool OnScreen(glm::vec2 point) const;
    // What the hit test finds at a point, for a failure message.
    std::string DescribeHit(glm::vec2 point) const;
    void Note(const std::string& message) const;

    std::vector<ScriptStep> _steps;
    platform::AppHost& _host;
    platform::Runtime& _runtime;
    GameManager& _game;
    std::function<bool()> _settled;
    int _line = 0;
    bool _closed = false;
    std::optional<Failure> _failure;
};

// The tool button a mode change presses.
const char* ToolButtonName(OperatingStatus mode);

}  // namespace quillo
