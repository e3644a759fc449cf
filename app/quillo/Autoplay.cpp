#include "Autoplay.h"

#include <algorithm>

#include "gameplay/core/GameManager.h"

namespace quillo {
namespace {
// Fixed steps between two mouse events: enough for the input phase to see each on its own.
constexpr int kEventGap = 2;
// Pause after a drag or tap so each gesture ends before the next begins.
constexpr int kGestureGap = 4;
// Screen pixels between interpolated motion events along a drag.
constexpr float kMotionStep = 12.0f;
// Fixed steps for a closed dialog's animation and mask fade to end.
constexpr int kBlockerCloseFrames = 40;
}  // namespace

Autoplay::Autoplay(std::vector<PlayerAction> actions, std::function<glm::vec2(Vec2i)> cellToScreen,
                   int stepsPerFrame)
    : _cellToScreen(std::move(cellToScreen)), _stepsPerFrame(std::max(stepsPerFrame, 1)) {
    _steps.push_back({10, nullptr});  // let the board settle on screen first
    for (const auto& action : actions)
        Plan(action);
}

void Autoplay::Plan(const PlayerAction& action) {
    using Kind = MouseEvent::Kind;
    auto mouse = [this](Kind kind, Vec2i cell) {
        return [this, kind, cell](GameManager&, const MouseSink& sink) { sink({kind, _cellToScreen(cell)}); };
    };
    switch (action.kind) {
        case PlayerAction::Kind::Mode:
            _steps.push_back({kGestureGap, [this, mode = action.mode](GameManager& game, const MouseSink&) {
                                  const ActionResult r = PressToolButton(mode, game);
                                  if (!r.applied) _refused.push_back("mode: " + r.why);
                              }});
            break;
        case PlayerAction::Kind::Start:
            _steps.push_back({kGestureGap, [this](GameManager& game, const MouseSink&) {
                                  const ActionResult r = PressStartButton(game);
                                  if (!r.applied) _refused.push_back("start: " + r.why);
                              }});
            break;
        case PlayerAction::Kind::Undo:
            _steps.push_back({kGestureGap, [this](GameManager& game, const MouseSink&) {
                                  const ActionResult r = PressUndoButton(game);
                                  if (!r.applied) _refused.push_back("undo: " + r.why);
                              }});
            break;
        case PlayerAction::Kind::Tap:
            _steps.push_back({kGestureGap, mouse(Kind::Down, action.cells.front())});
            _steps.push_back({kEventGap, mouse(Kind::Up, action.cells.front())});
            break;
        case PlayerAction::Kind::Drag: {
            const auto& cells = action.cells;
            _steps.push_back({kGestureGap, mouse(Kind::Down, cells.front())});
            for (size_t i = 1; i < cells.size(); ++i) {
                // Move in small steps, as a hand would, so no cell in between is skipped.
                const Vec2i from = cells[i - 1], to = cells[i];
                _steps.push_back({kEventGap, [this, from, to](GameManager&, const MouseSink& sink) {
                                      const glm::vec2 a = _cellToScreen(from), b = _cellToScreen(to);
                                      const float length = glm::length(b - a);
                                      const int n = std::max(1, static_cast<int>(length / kMotionStep));
                                      for (int k = 1; k <= n; ++k)
                                          sink({Kind::Move, a + (b - a) * (static_cast<float>(k) / n)});
                                  }});
            }
            _steps.push_back({kEventGap, mouse(Kind::Up, cells.back())});
            break;
        }
    }
}

// At 1x a wait of n steps is n frames. At s steps a frame it ends on the first frame that leaves at
// least as many steps between the two events as at 1x.
bool Autoplay::Waiting(int& steps) const {
    if (steps < _stepsPerFrame) {
        steps = 0;
        return false;
    }
    steps -= _stepsPerFrame;
    return true;
}

void Autoplay::Frame(GameManager& game, const MouseSink& mouse) {
    if (_steps.empty()) return;
    if (Waiting(_blockerWait)) return;
    if (_blockerUp) {
        mouse({MouseEvent::Kind::Up, *_blockerUp});
        _blockerUp.reset();
        _blockerWait = kBlockerCloseFrames;
        return;
    }
    // A dialog that opened during a gesture waits until the finger is up.
    if (_blocker && !_held) {
        if (const std::optional<glm::vec2> at = _blocker()) {
            mouse({MouseEvent::Kind::Down, *at});
            _blockerUp = at;
            _blockerWait = kEventGap;
            return;
        }
    }
    Step& step = _steps.front();
    if (Waiting(step.waitSteps)) return;
    auto run = std::move(step.run);
    _steps.pop_front();
    const MouseSink tracked = [this, &mouse](const MouseEvent& e) {
        if (e.kind == MouseEvent::Kind::Down) _held = true;
        if (e.kind == MouseEvent::Kind::Up) _held = false;
        mouse(e);
    };
    if (run) run(game, tracked);
}

}  // namespace quillo
