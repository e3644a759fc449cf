/*
 * Runs the application's main loop: it turns SDL events into pointer, text and key input, steps
 * the Runtime, and draws to a window or an offscreen surface. Open creates the target, and until
 * it succeeds nothing is drawn. Each Frame pumps events, steps, then draws only if something
 * changed or _forceRedraw is set; Run follows it with either a paced sleep or, once the picture
 * has been still long enough, a wait for events. The Post methods push onto the same SDL queue, so
 * scripted input takes the path of real input. _framesDrawn links drawing to the idle check, and
 * _paused keeps window events and direct calls from reporting one pause twice.
 */
#include "platform/app/AppHost.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <thread>

#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/FrameComposite.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/UIRenderer.h"
#include "platform/ui/UIRoot.h"

namespace quillo::platform {
namespace {

HostKey MapKey(const SDL_Keysym& keysym) {
    const SDL_Keycode key = keysym.sym;
    // Ctrl with Z, C or V is the edit shortcut; with any other key Ctrl changes nothing.
    if ((keysym.mod & KMOD_CTRL) != 0) {
        switch (key) {
            case SDLK_z:
                return HostKey::CtrlZ;
            case SDLK_c:
                return HostKey::CtrlC;
            case SDLK_v:
                return HostKey::CtrlV;
            default:
                break;
        }
    }
    switch (key) {
        case SDLK_SPACE:
            return HostKey::Space;
        case SDLK_r:
            return HostKey::R;
        case SDLK_f:
            return HostKey::F;
        case SDLK_h:
            return HostKey::H;
        case SDLK_ESCAPE:
            return HostKey::Escape;
        case SDLK_F12:
            return HostKey::F12;
        case SDLK_BACKSPACE:
            return HostKey::Backspace;
        case SDLK_DELETE:
            return HostKey::Delete;
        case SDLK_LEFT:
            return HostKey::Left;
        case SDLK_RIGHT:
            return HostKey::Right;
        case SDLK_HOME:
            return HostKey::Home;
        case SDLK_END:
            return HostKey::End;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return HostKey::Enter;
        // Plain Z, C and V end up here too, since they mean something only with Ctrl. PumpEvents
        // does not pass Other on to onKey.
        default:
            return HostKey::Other;
    }
}

// Editing keys a focused text input may take before they count as shortcuts.
bool ToInputKey(HostKey key, ui::Key& out) {
    switch (key) {
        case HostKey::Backspace:
            out = ui::Key::Backspace;
            return true;
        case HostKey::Delete:
            out = ui::Key::Delete;
            return true;
        case HostKey::Left:
            out = ui::Key::Left;
            return true;
        case HostKey::Right:
            out = ui::Key::Right;
            return true;
        case HostKey::Home:
            out = ui::Key::Home;
            return true;
        case HostKey::End:
            out = ui::Key::End;
            return true;
        case HostKey::Enter:
            out = ui::Key::Enter;
            return true;
        case HostKey::Escape:
            out = ui::Key::Escape;
            return true;
        // Space has no editing key because its character reaches the input as SDL_TEXTINPUT. out
        // is left unset, so callers must test the result before reading it.
        default:
            return false;
    }
}

}  // namespace

// The runtime is kept by reference and must outlive the host, whose destructor still calls it. The
// target is not made until Open.
AppHost::AppHost(Runtime& runtime, AppHostOptions options)
    : _runtime(runtime),
      _options(std::move(options)),
      _scene(std::make_unique<SceneRenderer>()),
      _ui(std::make_unique<UIRenderer>()),
      _composite(std::make_unique<FrameComposite>()) {
    // Pictures come from the same folder the sprite library reads their sizes from.
    _ui->SetAssetsDir(runtime.resources().assetsDir());
}

AppHost::~AppHost() {
    // The wakeup goes first, so that finished work no longer posts events for a host being torn
    // down. The renderers then go before the target they draw to, and SDL video last.
    _runtime.SetWakeup({});
    _composite.reset();
    _ui.reset();
    _scene.reset();
    _target.reset();
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool AppHost::Open() {
    // An offscreen surface may come without SDL video, yet PumpEvents and the Post methods still
    // need the event queue. A failure is logged and does not stop Open.
    if (!SDL_WasInit(SDL_INIT_EVENTS) && SDL_InitSubSystem(SDL_INIT_EVENTS) != 0)
        Log::Error(std::string("event init failed: ") + SDL_GetError());
    _target = _options.offscreen ? RenderTarget::CreateSurface(_options.width, _options.height)
                                 : RenderTarget::OpenWindow(_options.title, _options.width, _options.height);
    if (!_target) return false;
    if (_target->isWindow()) SDL_StartTextInput();
    ui::UIRoot::Get(_runtime.scene()).SetScreenSize(_target->size());
    // Starts the frame clock here, so that loading time before Open does not count in the first
    // frame's delta.
    _lastTime = _runtime.clock().RealtimeSinceStartup();
    _forceRedraw = true;
    // Work finished on other threads (HTTP completions) wakes an idle loop through the event queue.
    static const Uint32 wakeEvent = SDL_RegisterEvents(1);
    // SDL returns (Uint32)-1 when no event numbers are left; the loop then works without wakeups.
    // The number is static, so several hosts in one process share it. PumpEvents ignores the event
    // itself: its arrival is enough to end the wait in WaitForEvents.
    if (wakeEvent != static_cast<Uint32>(-1)) {
        _runtime.SetWakeup([] {
            SDL_Event e{};
            e.type = wakeEvent;
            SDL_PushEvent(&e);
        });
    }
    return true;
}

glm::vec2 AppHost::screenSize() const {
    return _target ? _target->size() : glm::vec2(0.0f);
}

// position is in window coordinates, cut to whole units; PumpEvents scales it to pixels as it does
// a real event. PumpEvents goes by _mouseDown rather than by the state set here, so a drag must
// start with PostMouseButton(position, true).
void AppHost::PostMouseMotion(glm::vec2 position, bool buttonDown) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = _target && _target->window() ? SDL_GetWindowID(_target->window()) : 0;
    e.motion.x = static_cast<int>(position.x);
    e.motion.y = static_cast<int>(position.y);
    e.motion.state = buttonDown ? SDL_BUTTON_LMASK : 0;
    SDL_PushEvent(&e);
}

void AppHost::PostMouseButton(glm::vec2 position, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = _target && _target->window() ? SDL_GetWindowID(_target->window()) : 0;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = static_cast<int>(position.x);
    e.button.y = static_cast<int>(position.y);
    SDL_PushEvent(&e);
}

// Takes "ctrl+a" to "ctrl+z", single lower-case letters and the few names below; for anything else
// it returns false and posts nothing. A key that types a character also sends its text between
// key-down and key-up, as a keyboard would, but only while SDL text input is active.
bool AppHost::PostKey(std::string_view name) {
    SDL_Keycode key = SDLK_UNKNOWN;
    Uint16 mod = KMOD_NONE;
    std::string typed;
    if (name.size() == 6 && name.substr(0, 5) == "ctrl+" && name[5] >= 'a' && name[5] <= 'z') {
        key = static_cast<SDL_Keycode>(name[5]);
        mod = KMOD_LCTRL;
    } else if (name == "backspace") {
        key = SDLK_BACKSPACE;
    } else if (name == "space") {
        key = SDLK_SPACE;
        typed = " ";
    } else if (name == "escape") {
        key = SDLK_ESCAPE;
    } else if (name == "f12") {
        key = SDLK_F12;
    } else if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') {
        key = static_cast<SDL_Keycode>(name[0]);  // SDL's letter keys are their lower-case characters
        typed = std::string(name);
    } else {
        return false;
    }
    const Uint32 window = _target && _target->window() ? SDL_GetWindowID(_target->window()) : 0;
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = window;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    SDL_PushEvent(&e);
    if (!typed.empty() && SDL_IsTextInputActive()) {
        SDL_Event t{};
        t.type = SDL_TEXTINPUT;
        t.text.windowID = window;
        SDL_strlcpy(t.text.text, typed.c_str(), sizeof t.text.text);
        SDL_PushEvent(&t);
    }
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    SDL_PushEvent(&e);
    return true;
}

// In the page the window is the canvas, which the page's style stretches over the whole page: the
// window takes the canvas's size, so a resize or a turn of the phone reaches the game as a resize.
void AppHost::FitToPage() {
#ifdef __EMSCRIPTEN__
    if (!_target || !_target->window()) return;
    double cssWidth = 0, cssHeight = 0;
    if (emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight) != EMSCRIPTEN_RESULT_SUCCESS)
        return;
    // Rounds to the nearest whole unit, so 411.6 becomes 412. Comparing whole numbers below means
    // the window is resized only on a real change, not on every pump.
    const int w = static_cast<int>(cssWidth + 0.5), h = static_cast<int>(cssHeight + 0.5);
    int ww = 0, wh = 0;
    SDL_GetWindowSize(_target->window(), &ww, &wh);
    if (w > 0 && h > 0 && (w != ww || h != wh)) SDL_SetWindowSize(_target->window(), w, h);
#endif
}

void AppHost::SetClipboardText(const std::string& text) {
    // Keeps an own copy, so that copy and paste inside the application works even where SDL has no
    // system clipboard.
    _clipboard = text;
    SDL_SetClipboardText(text.c_str());
}

std::string AppHost::ClipboardText() const {
    if (SDL_HasClipboardText() == SDL_TRUE) {
        char* text = SDL_GetClipboardText();
        std::string out = text ? text : "";
        // SDL allocates the string, so it must go back through SDL_free. An empty result falls
        // through to the copy kept by SetClipboardText.
        SDL_free(text);
        if (!out.empty()) return out;
    }
    return _clipboard;
}

void AppHost::PumpEvents() {
    FitToPage();
    ui::UIRoot& root = ui::UIRoot::Get(_runtime.scene());
    // Window coordinates are in points; the drawable may have more pixels (high-density screens).
    glm::vec2 scale(1.0f);
    if (_target && _target->window()) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(_target->window(), &ww, &wh);
        const glm::vec2 px = _target->size();
        // A window of 800 by 600 points with a drawable of 1600 by 1200 pixels gives a scale of 2,
        // so a click at (100, 50) reaches the UI at (200, 100). Offscreen the scale stays 1.
        if (ww > 0 && wh > 0) scale = px / glm::vec2(ww, wh);
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                _quit = true;
                if (onQuit) onQuit();
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // A right click is reported on release and never reaches the UI pointer, which
                // follows the left button alone.
                if (e.button.button == SDL_BUTTON_RIGHT && e.type == SDL_MOUSEBUTTONUP && onRightClick)
                    onRightClick(glm::vec2(e.button.x, e.button.y) * scale);
                if (e.button.button != SDL_BUTTON_LEFT) break;
                _mouseDown = e.type == SDL_MOUSEBUTTONDOWN;
                root.pointer().Post(glm::vec2(e.button.x, e.button.y) * scale, _mouseDown);
                break;
            case SDL_MOUSEMOTION:
                // Motion counts only during a drag; hovering is not passed on.
                if (_mouseDown) root.pointer().Post(glm::vec2(e.motion.x, e.motion.y) * scale, true);
                break;
            case SDL_TEXTINPUT:
                root.SendText(e.text.text);
                break;
            case SDL_KEYDOWN: {
                // The first press is offered to onChord before anything else, and a true result
                // ends its handling. Auto-repeats skip this step, so a held key fires its chord
                // once, but they still reach text inputs and onKey.
                if (onChord && !e.key.repeat) {
                    KeyChord chord;
                    chord.name = SDL_GetKeyName(e.key.keysym.sym);
                    for (char& c : chord.name)
                        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
                    // Lower case without spaces gives names that are easy to match: "Keypad Enter"
                    // becomes "keypadenter".
                    std::erase(chord.name, ' ');
                    chord.ctrl = (e.key.keysym.mod & KMOD_CTRL) != 0;
                    chord.shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
                    if (onChord(chord)) break;
                }
                const HostKey key = MapKey(e.key.keysym);
                ui::Key inputKey;
                // A focused input gets first refusal, so Backspace edits its text; the key reaches
                // onKey only when SendKey does not take it.
                if (ToInputKey(key, inputKey) && root.SendKey(inputKey)) break;
                if (key != HostKey::Other && onKey) onKey(key);
                break;
            }
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        root.SetScreenSize(_target->size());
                        _scene->Invalidate();
                        _forceRedraw = true;
                        break;
                    case SDL_WINDOWEVENT_EXPOSED:
                        _forceRedraw = true;
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN:
                        // Minimizing can bring both MINIMIZED and HIDDEN, and Minimize() sets
                        // _paused before its event arrives; testing the flag keeps onPause to one
                        // call per change.
                        if (!_paused && onPause) onPause(true);
                        _paused = true;
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SHOWN:
                        if (_paused && onPause) onPause(false);
                        _paused = false;
                        _forceRedraw = true;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        if (onFocus) onFocus(true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        if (onFocus) onFocus(false);
                        // The release may go to another window, so the press is cancelled rather
                        // than left held or taken as a click.
                        if (_mouseDown) {
                            _mouseDown = false;
                            root.pointer().PostCancel();
                        }
                        break;
                    default:
                        break;
                }
                break;
            default:
                break;
        }
    }
}

void AppHost::Draw(bool force) {
    if (!_target) return;
    Scene& scene = _runtime.scene();
    const glm::vec2 size = _target->size();
    // Both Prepare calls are stored before the test below, since joining them with || would skip
    // the UI's whenever the scene had changed. The composite is told about every frame, including
    // those not drawn.
    const bool sceneChanged = _scene->Prepare(scene, Camera::Main(scene), _runtime.renderSettings(), size);
    const bool uiChanged = _ui->Prepare(ui::UIRoot::Get(scene), size);
    _composite->NoteFrame(uiChanged);
    if (!force && !sceneChanged && !uiChanged) return;
    // When the composite declines the frame, the scene is drawn straight to the target and the UI
    // over it.
    if (!_composite->Draw(*_target, *_scene, *_ui)) {
        _scene->Draw(*_target);
        _ui->Draw(*_target);
    }
    _target->Present();
    // Run compares this count between frames to tell whether the picture is still moving.
    ++_framesDrawn;
}

// In the page the loop must hand the browser its turn to draw and deliver events: asyncify's sleep does
// that without unwinding the game's stack.
void AppHost::WaitForEvents(int milliseconds) {
#ifdef __EMSCRIPTEN__
    emscripten_sleep(static_cast<unsigned>(milliseconds));
#else
    // The null pointer leaves the event in the queue, so the next PumpEvents still handles it.
    SDL_WaitEventTimeout(nullptr, milliseconds);
#endif
}

void AppHost::SleepUntil(std::chrono::steady_clock::time_point when) {
#ifdef __EMSCRIPTEN__
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(when - std::chrono::steady_clock::now());
    // A deadline already past gives a negative remainder, which would turn into a huge wait as
    // unsigned; it is raised to 0, which still yields to the browser.
    emscripten_sleep(static_cast<unsigned>(std::max<std::int64_t>(0, left.count())));
#else
    std::this_thread::sleep_until(when);
#endif
}

// With fixedStep every frame advances by the same amount whatever the clock says, which makes
// scripted runs repeatable in game time. Returns false once quitting; a quit found while pumping
// skips the step and the drawing.
bool AppHost::Frame(bool fixedStep) {
    PumpEvents();
    if (_quit) return false;
    const double now = _runtime.clock().RealtimeSinceStartup();
    double delta = fixedStep ? Runtime::kFixedStep : now - _lastTime;
    // A stall (a debugger, a slow disk) must not fling the cars across the board.
    if (delta > 0.1) delta = 0.1;
    // Updated in fixed-step mode too, so that going back to real time does not bring one large
    // jump.
    _lastTime = now;
    _runtime.StepFrame(delta, stepsPerFrame ? stepsPerFrame() : 1);
    Draw(_forceRedraw);
    _forceRedraw = false;
#ifdef __EMSCRIPTEN__
    // Loops that step frame after frame on their own (autoplay, scripts) still let the page draw.
    if (fixedStep) emscripten_sleep(0);
#endif
    return !_quit;
}

// _stillFrames counts frames in a row that drew nothing, and one drawn frame sets it back to 0. An
// idle loop still runs a full Frame after each wait, so game time and timers go on.
void AppHost::Run() {
    while (Frame()) {
        if (_framesDrawn != _drawnAtLastCheck) {
            _drawnAtLastCheck = _framesDrawn;
            _stillFrames = 0;
        } else {
            ++_stillFrames;
        }
        if (_stillFrames > kStillFramesBeforeIdle) {
            // Nothing has changed for a while: wait for input (or the idle tick) instead of spinning at
            // 60 frames per second. Any event wakes the loop at once.
            WaitForEvents(kIdleWaitMs);
            // If pacing ran on across the wait, Pace would take the whole wait for one frame's
            // work and count it as late.
            StopPacing();
            continue;
        }
        Pace();
    }
}

// Sleeps until the next tick and returns the seconds spent since the last one, or -1 on the first
// call after a pause in pacing. For example, with a 16 ms step and a tick at 100, work ending at
// 110 returns 0.010 and sleeps until 116. Work ending at 120 returns 0.020, counts as late, does
// not sleep, and moves the next tick to 136.
double AppHost::Pace() {
    using clock = std::chrono::steady_clock;
    const auto step =
        std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(Runtime::kFixedStep));
    const auto now = clock::now();
    double work = -1.0;
    if (!_pacing) {
        _pacing = true;
        _nextTick = now + step;
    } else {
        work = std::chrono::duration<double>(now - _tickStart).count();
        ++_pacedFrames;
        if (now > _nextTick) {
            ++_lateFrames;
            _nextTick = now;  // fell behind: do not try to catch up in a burst
        }
    }
    SleepUntil(_nextTick);
    // Ticks are counted from the planned time, not from the moment of waking, so small oversleeps
    // do not add up to a drift.
    _tickStart = _nextTick;
    _nextTick += step;
    return work;
}

void AppHost::Redraw() {
    Draw(true);
}

bool AppHost::SaveScreenshot(const std::string& path) {
    // The lambda may use _target unchecked because SaveScreenshotWith tests it before calling
    // save.
    return SaveScreenshotWith([&] { return _target->SaveScreenshot(path); }, path);
}

bool AppHost::SaveScreenshot(const std::string& root, const std::string& relative) {
    return SaveScreenshotWith([&] { return _target->SaveScreenshot(root, relative); },
                              fs::Join(root, relative));
}

bool AppHost::SaveScreenshotWith(const std::function<bool()>& save, const std::string& path) {
    if (!_target) return false;
    // Draw into the back buffer again so the pixels are there to read whatever the driver kept.
    Scene& scene = _runtime.scene();
    const glm::vec2 size = _target->size();
    _scene->Prepare(scene, Camera::Main(scene), _runtime.renderSettings(), size);
    _composite->NoteFrame(_ui->Prepare(ui::UIRoot::Get(scene), size));
    // The frame as the loop draws it, so the picture shows what the player saw.
    if (!_composite->Draw(*_target, *_scene, *_ui)) {
        _scene->Draw(*_target);
        _ui->Draw(*_target);
    }
    // Saving must come between drawing and Present, since the back buffer's contents are not
    // guaranteed after a swap. Presenting afterwards also puts on screen any change the Prepare
    // calls above took in. _framesDrawn is left alone, so a screenshot does not keep the loop from
    // going idle.
    const bool ok = save();
    _target->Present();
    if (ok) Log::Info("screenshot written: " + path);
    return ok;
}

void AppHost::Raise() {
    if (_target && _target->window()) {
        SDL_RestoreWindow(_target->window());
        SDL_RaiseWindow(_target->window());
    }
    // Resumes without waiting for the window's own event, and works offscreen, where no such event
    // comes. Clearing the flag first means the RESTORED event that follows finds nothing to
    // report.
    if (_paused) {
        _paused = false;
        if (onPause) onPause(false);
    }
}

void AppHost::Minimize() {
    if (_target && _target->window()) SDL_MinimizeWindow(_target->window());
    // The counterpart of Raise: the pause is reported at once, and the MINIMIZED event that
    // follows finds _paused already set.
    if (!_paused) {
        _paused = true;
        if (onPause) onPause(true);
    }
}

}  // namespace quillo::platform
