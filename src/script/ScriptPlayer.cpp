/*
 * Drives the running game through a parsed script, one step at a time. Run waits for the start-up
 * and hands each step to RunStep, which picks the method for its kind. Input steps find an object
 * or cell, check what they can before pressing, post mouse or key events to the host and let
 * frames pass so that the game takes them in. Frames is the one place here that advances the game,
 * and it notices when the game closes. Fail keeps the first reason with the current script line,
 * and its false travels back up to Run.
 */
#include "script/ScriptPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "gameplay/core/GameManager.h"
#include "gameplay/core/Level.h"
#include "gameplay/input/MouseTouchListening.h"
#include "gameplay/input/PlayerAction.h"
#include "gameplay/input/ReplayScript.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/app/AppHost.h"
#include "platform/ui/UIRoot.h"
#include "script/UiQuery.h"

namespace quillo {
namespace {

using Object = platform::SceneObject;

// Frames between the events of a gesture, so that the input phase sees each press, move and release on
// a frame of its own, and after a gesture so that the next one starts apart from it.
constexpr int kEventGap = 2;
// Screen pixels between the motion events of a drag, as a hand moves: no cell in between is skipped.
constexpr float kMotionStep = 12.0f;
// Frames a drag is held still before its release.
constexpr int kHold = 12;

// Rounds to the nearest frame: at 1/60 s a step, 0.5 s is 30 frames and 0.005 s is none.
int FramesFor(double seconds) {
    return static_cast<int>(std::llround(seconds / platform::Runtime::kFixedStep));
}

std::string CellText(glm::ivec2 cell) {
    return std::to_string(cell.x) + "," + std::to_string(cell.y);
}

std::string PointText(glm::vec2 p) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.0f, %.0f)", p.x, p.y);
    return text;
}

// A hit on a child counts as a hit on the object, since a press on a button may land on something
// inside it. No hit at all is never within.
bool Within(const Object* hit, const Object& object) {
    return hit && (hit == &object || hit->IsChildOf(&object));
}

// Takes the roots in order and returns the first touch area found, or null when no root has one.
MouseTouchListening* FindTouchArea(const platform::Scene& scene) {
    for (size_t i = 0; i < scene.RootCount(); ++i)
        if (auto* area = scene.Root(i)->GetComponentInChildren<MouseTouchListening>()) return area;
    return nullptr;
}

}  // namespace

// Modes other than Delete and UsingProp all map to the create button, so a newly added mode does
// too until it gets its own case.
const char* ToolButtonName(OperatingStatus mode) {
    switch (mode) {
        case OperatingStatus::Delete:
            return "_deletedTrackButton";
        case OperatingStatus::UsingProp:
            return "_propTrackButton";
        default:
            return "_trackCreateButton";
    }
}

// The steps and the callback are moved in, but host, runtime and game are kept by reference and
// must outlive the player.
ScriptPlayer::ScriptPlayer(std::vector<ScriptStep> steps, platform::AppHost& host, platform::Runtime& runtime,
                           GameManager& game, std::function<bool()> settled)
    : _steps(std::move(steps)), _host(host), _runtime(runtime), _game(game), _settled(std::move(settled)) {}

// _failure and _closed are not cleared at the start, so a second call on the same player would
// still report the first failure.
bool ScriptPlayer::Run() {
    const bool fromLaunch = !_steps.empty() && _steps.front().kind == ScriptStep::Kind::FromLaunch;
    if (!fromLaunch && _settled) {
        // 30 s make 1800 frames. The limit counts game frames and not real time, so a slow machine
        // gets the same number of them. _line is still 0 here, which marks a failure as belonging
        // to the start-up and not to a step.
        const int limit = FramesFor(kSettleTimeout);
        int frame = 0;
        while (!_settled()) {
            if (frame++ >= limit) return Fail("the start-up did not settle within 30 s");
            if (!Frames(1)) return Fail("the game closed during start-up");
        }
    }
    if (!Frames(1)) return false;
    for (const ScriptStep& step : _steps) {
        // Set before the step runs, because Fail and Note both report this number.
        _line = step.line;
        if (_closed) return Fail("the game closed");
        // A step whose input closed the game (a key that quits, say) did its part; the next one fails.
        if (!RunStep(step) && !_closed) return false;
    }
    // _failure decides, not the result of the last step. If a key in the last step closes the
    // game, nothing was recorded and the run passes; a wait-for cut short by the close has
    // recorded a failure, so the run fails.
    return !_failure;
}

// Only the first failure is kept, so that a later "the game closed" cannot hide the cause.
// Returning false lets a caller end its step with "return Fail(...)".
bool ScriptPlayer::Fail(std::string why) {
    if (!_failure) _failure = Failure{_line, std::move(why)};
    return false;
}

void ScriptPlayer::Note(const std::string& message) const {
    platform::Log::Info("script:" + std::to_string(_line) + ": " + message);
}

// A count of 0 runs nothing and succeeds. _closed is never reset, so after a close Run fails the
// next step before sending it any input.
bool ScriptPlayer::Frames(int count) {
    for (int i = 0; i < count; ++i) {
        if (!_host.Frame(true)) {
            _closed = true;
            return false;
        }
    }
    return true;
}

// The far edges are outside: on a screen 1280 wide, x = 1279.5 is on it and x = 1280 is not.
bool ScriptPlayer::OnScreen(glm::vec2 point) const {
    const glm::vec2 size = _host.screenSize();
    return point.x >= 0.0f && point.y >= 0.0f && point.x < size.x && point.y < size.y;
}

std::string ScriptPlayer::DescribeHit(glm::vec2 point) const {
    Object* hit = platform::ui::UIRoot::Get(_runtime.scene()).Raycast(point);
    return hit ? ObjectPath(*hit) : "no UI object";
}

// The same step fields mean different things by kind: point is a position for click-at, a movement
// for drag, and a width and height for expect-size.
bool ScriptPlayer::RunStep(const ScriptStep& step) {
    using Kind = ScriptStep::Kind;
    switch (step.kind) {
        case Kind::Wait:
            return Frames(FramesFor(step.seconds));
        case Kind::WaitFor:
            return WaitFor(step.word, step.seconds);
        case Kind::Click:
            return Click(step.word);
        case Kind::ClickAt:
            return ClickAt(step.point);
        case Kind::Drag:
            return Drag(step.word, step.point);
        case Kind::DragCells:
        // A tap is a gesture over a single cell, so both kinds share one method.
        case Kind::TapCell:
            return Gesture(step.cells);
        case Kind::Key:
            return Key(step.word);
        case Kind::Window:
            // Any word but "minimise" raises the window; the parser lets only "minimise" and
            // "restore" through.
            if (step.word == "minimise")
                _host.Minimize();
            else
                _host.Raise();
            return Frames(1);
        case Kind::Solve:
            return Solve();
        // Only fills the clipboard; no key is pressed here.
        case Kind::Paste:
            _host.SetClipboardText(step.text);
            return Frames(1);
        // The expect, shot and dump-ui steps run no frame of their own: they look at the state the
        // earlier steps left behind.
        case Kind::Expect:
            return Expect(step.word, step.visible);
        case Kind::ExpectText:
            return ExpectText(step.word, step.text);
        case Kind::ExpectSize:
            return ExpectSize(step.word, step.point);
        case Kind::ExpectScene: {
            const std::string scene = CurrentSceneName(_runtime.scene());
            if (scene == step.word) return true;
            return Fail("the scene is \"" + scene + "\", not \"" + step.word + "\"");
        }
        case Kind::Shot:
            if (_host.SaveScreenshot(step.word)) return true;
            return Fail("could not write the screenshot " + step.word);
        case Kind::DumpUi:
            if (platform::fs::WriteText(step.word, DumpUi(_runtime.scene()))) return true;
            return Fail("could not write " + step.word);
        // Nothing is left to do: Run has already looked at this step to skip the wait for the
        // start-up.
        case Kind::FromLaunch:
            return true;
    }
    return Fail("unknown step");
}

// Looks before it waits, so an object already shown passes without a frame and a timeout of 0 is a
// single look. A timeout of 2 s allows 120 frames and 121 looks, the last one after the final
// frame. The object is looked up afresh each time, as it may appear or go between frames.
bool ScriptPlayer::WaitFor(const std::string& path, double timeout) {
    const int limit = FramesFor(timeout);
    for (int frame = 0;; ++frame) {
        const Object* object = FindActiveObject(_runtime.scene(), path);
        if (object && IsShown(*object)) return true;
        if (frame >= limit) break;
        if (!Frames(1)) return Fail("the game closed before " + path + " was shown");
    }
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%g", timeout);
    return Fail(path + " was not shown within " + seconds + " s");
}

// A missing, hidden, off-screen or covered object fails the step before any event is sent. After
// that the press and the release go out on separate frames.
bool ScriptPlayer::Click(const std::string& path) {
    Object* object = FindActiveObject(_runtime.scene(), path);
    if (!object) return Fail("no active object " + path);
    if (!IsShown(*object)) return Fail(path + " is hidden");
    const std::optional<platform::ui::Rect> rect = ScreenRectOf(*object);
    if (!rect) return Fail(path + " has no place on the screen");
    const glm::vec2 centre = rect->center();
    if (!OnScreen(centre)) return Fail(path + " lies off the screen, at " + PointText(centre));
    auto& ui = platform::ui::UIRoot::Get(_runtime.scene());
    if (!Within(ui.Raycast(centre), *object))
        return Fail("a press on " + path + " at " + PointText(centre) + " lands on " + DescribeHit(centre));
    _host.PostMouseButton(centre, true);
    if (!Frames(1)) return false;
    // The pointer's own hit test, when the press was delivered: something may have moved over the object
    // in between.
    if (!Within(ui.pointer().pressObject(), *object)) {
        const Object* pressed = ui.pointer().pressObject();
        // The press has already been sent, so the button is let go before the step fails;
        // otherwise the game would be left with it held down.
        _host.PostMouseButton(centre, false);
        Frames(kEventGap);
        return Fail("the press on " + path + " landed on " +
                    (pressed ? ObjectPath(*pressed) : "no UI object"));
    }
    _host.PostMouseButton(centre, false);
    return Frames(kEventGap);
}

// Unlike Click, this presses whatever lies at the point, UI or board, and does not check what
// takes it.
bool ScriptPlayer::ClickAt(glm::vec2 point) {
    if (!OnScreen(point)) return Fail(PointText(point) + " lies off the screen");
    _host.PostMouseButton(point, true);
    if (!Frames(1)) return false;
    _host.PostMouseButton(point, false);
    return Frames(kEventGap);
}

// Starts at the object's centre. Both ends must be on the screen, but only the start is tested
// against the object, since the pointer may well leave it on the way.
bool ScriptPlayer::Drag(const std::string& path, glm::vec2 movement) {
    Object* object = FindActiveObject(_runtime.scene(), path);
    if (!object) return Fail("no active object " + path);
    if (!IsShown(*object)) return Fail(path + " is hidden");
    const std::optional<platform::ui::Rect> rect = ScreenRectOf(*object);
    if (!rect) return Fail(path + " has no place on the screen");
    const glm::vec2 from = rect->center();
    const glm::vec2 to = from + movement;
    if (!OnScreen(from) || !OnScreen(to))
        return Fail("a drag from " + PointText(from) + " to " + PointText(to) + " leaves the screen");
    if (!Within(platform::ui::UIRoot::Get(_runtime.scene()).Raycast(from), *object))
        return Fail("a press on " + path + " at " + PointText(from) + " lands on " + DescribeHit(from));
    _host.PostMouseButton(from, true);
    if (!Frames(kEventGap)) return false;
    // Slowly, one motion a frame, then held still: a drag, not a fling.
    const int n = std::max(1, static_cast<int>(glm::length(movement) / kMotionStep));
    // For a movement of 100 pixels, 100 / 12 is cut to 8, giving 8 motions of 12.5 pixels each. A
    // movement under 12 pixels still gets one motion. At k = n the fraction is 1, so the last
    // motion reaches the end point where the button is released.
    for (int k = 1; k <= n; ++k) {
        _host.PostMouseMotion(from + movement * (static_cast<float>(k) / static_cast<float>(n)), true);
        if (!Frames(1)) return false;
    }
    if (!Frames(kHold)) return false;
    _host.PostMouseButton(to, false);
    return Frames(kEventGap);
}

// All cells are turned into points before the press, so a cell off the screen fails the step with
// no input sent. cells must not be empty, because its first and last entries are read; for script
// steps the parser demands one cell for a tap and at least two for a drag.
bool ScriptPlayer::Gesture(const std::vector<glm::ivec2>& cells) {
    const MouseTouchListening* area = FindTouchArea(_runtime.scene());
    if (!area || !_game.Level()) return Fail("there is no board on the screen");
    // Taken once for the whole gesture: the points do not follow the board if its view moves while
    // the drag is under way.
    const BoardScreen screen = area->Screen();
    std::vector<glm::vec2> points;
    for (const glm::ivec2 cell : cells) {
        const glm::vec2 p = screen.ScreenOf(cell);
        if (!OnScreen(p)) return Fail("cell " + CellText(cell) + " lies off the screen, at " + PointText(p));
        points.push_back(p);
    }
    // A press that a UI object takes never reaches the board.
    if (platform::ui::UIRoot::Get(_runtime.scene()).Raycast(points.front()))
        return Fail("a press on cell " + CellText(cells.front()) + " at " + PointText(points.front()) +
                    " lands on " + DescribeHit(points.front()));
    _host.PostMouseButton(points.front(), true);
    if (!Frames(kEventGap)) return false;
    for (size_t i = 1; i < points.size(); ++i) {
        const glm::vec2 a = points[i - 1], b = points[i];
        // All motions between two cells are posted together and then share the frames that follow,
        // where Drag spends a frame on each. Cells 60 pixels apart get 5 motions of 12 pixels, the
        // last one on the cell's own point.
        const int n = std::max(1, static_cast<int>(glm::length(b - a) / kMotionStep));
        for (int k = 1; k <= n; ++k)
            _host.PostMouseMotion(a + (b - a) * (static_cast<float>(k) / static_cast<float>(n)), true);
        if (!Frames(kEventGap)) return false;
    }
    // With a single cell the loop above does not run, so the release falls on the point of the
    // press.
    _host.PostMouseButton(points.back(), false);
    return Frames(kEventGap);
}

bool ScriptPlayer::Key(const std::string& name) {
    if (!_host.PostKey(name)) return Fail("unknown key " + name);
    return Frames(1);
}

// Plays the solution file named after the level's shape, action by action and by the same input
// methods as script steps. _line stays on the solve step, so a failure inside the solution is
// reported under that line. The first action that fails ends it.
bool ScriptPlayer::Solve() {
    const Level* level = _game.Level();
    if (!level) return Fail("there is no level to solve");
    const std::string shape = level->LevelData().LevelShape;
    const std::string path = _runtime.resources().assetsDir() + "/Solutions/" + shape + ".json";
    const ScriptResult solution = ReadReplayScript(path);
    if (!solution.script) return Fail("no reference solution for " + shape + ": " + solution.error);
    for (const PlayerAction& action : solution.script->actions)
        if (!SolveStep(action)) return false;
    return true;
}

// Mode, start and undo go through their button when it is shown. A missing or hidden button is
// replaced by a direct call or a key, with a note in the log. A button that is shown but covered
// gets no such replacement: Click fails the step.
bool ScriptPlayer::SolveStep(const PlayerAction& action) {
    switch (action.kind) {
        case PlayerAction::Kind::Drag:
        case PlayerAction::Kind::Tap:
            return Gesture(action.cells);
        case PlayerAction::Kind::Mode: {
            const char* button = ToolButtonName(action.mode);
            const Object* object = FindActiveObject(_runtime.scene(), button);
            if (object && IsShown(*object)) return Click(button);
            // The board screen without its tool bar: the press goes to the game controller, as the
            // button would send it.
            Note(std::string("solve: no ") + button +
                 " on the screen; the mode change goes to the game directly");
            const ActionResult result = PressToolButton(action.mode, _game);
            if (!result.applied) return Fail(std::string("solve: ") + button + " refused: " + result.why);
            return Frames(kEventGap);
        }
        case PlayerAction::Kind::Start: {
            const Object* go = FindActiveObject(_runtime.scene(), "_go");
            if (go && IsShown(*go)) return Click("_go");
            Note("solve: no _go on the screen; pressing Space to start");
            return Key("space");
        }
        case PlayerAction::Kind::Undo: {
            const Object* undo = FindActiveObject(_runtime.scene(), "_undoButton");
            if (undo && IsShown(*undo)) return Click("_undoButton");
            Note("solve: no _undoButton on the screen; pressing Backspace to undo");
            return Key("backspace");
        }
    }
    return true;
}

// An object that cannot be found counts as hidden, so "expect PATH hidden" passes for it. When
// visible was wanted, the message tells a missing object from a hidden one.
bool ScriptPlayer::Expect(const std::string& path, bool visible) {
    const Object* object = FindActiveObject(_runtime.scene(), path);
    const bool shown = object && IsShown(*object);
    if (shown == visible) return true;
    if (visible) return Fail(object ? path + " is hidden" : "no active object " + path);
    return Fail(path + " is visible");
}

// Width and height are each compared with a margin: an expected 200 accepts 199.5 to 200.5.
bool ScriptPlayer::ExpectSize(const std::string& path, glm::vec2 size) {
    Object* object = FindActiveObject(_runtime.scene(), path);
    if (!object) return Fail("no active object " + path);
    // No frame runs between the previous step and this check, so the layout is brought up to date
    // before the rect is read.
    platform::ui::UIRoot::Get(_runtime.scene()).Layout();
    const std::optional<platform::ui::Rect> rect = ScreenRectOf(*object);
    if (!rect) return Fail(path + " has no place on the screen");
    // Within half a pixel: the layout places rects in floating point.
    if (std::abs(rect->width - size.x) <= 0.5f && std::abs(rect->height - size.y) <= 0.5f) return true;
    char text[96];
    std::snprintf(text, sizeof text, " is %.1f x %.1f, not %.1f x %.1f", rect->width, rect->height, size.x,
                  size.y);
    return Fail(path + text);
}

// The comparison is exact, with case and spaces counted. Whether the object is shown is not asked
// here; a script that cares needs an expect step as well.
bool ScriptPlayer::ExpectText(const std::string& path, const std::string& text) {
    const Object* object = FindActiveObject(_runtime.scene(), path);
    if (!object) return Fail("no active object " + path);
    const std::optional<std::string> shown = TextAtOrBelow(*object);
    if (!shown) return Fail(path + " has no text");
    if (*shown == text) return true;
    return Fail(path + " says \"" + *shown + "\", not \"" + text + "\"");
}

}  // namespace quillo
