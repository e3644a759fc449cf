#pragma once
// The desktop shell around the runtime: a window (or an offscreen surface), the event pump that turns
// the mouse into the one finger and keys into shortcuts, window focus and minimise into the app's pause
// and focus notifications, and a frame loop paced at 60 frames per second that draws only when the
// picture changed and sleeps otherwise.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

namespace quillo::platform {

class Runtime;
class RenderTarget;
class FrameComposite;
class SceneRenderer;
class UIRenderer;

enum class HostKey {
    Space,
    R,
    F,
    H,
    Escape,
    F12,
    Backspace,
    Delete,
    Left,
    Right,
    Home,
    End,
    Enter,
    CtrlZ,
    CtrlC,
    CtrlV,
    Other
};

// A key press as the editors read it: the key's lower-case name ("a", "1", "tab", "f10", "pageup",
// "-", "=", ",", ".", "up") and the modifiers held.
struct KeyChord {
    std::string name;
    bool ctrl = false;
    bool shift = false;
};

struct AppHostOptions {
    std::string title = "Quillo";
    int width = 540;
    int height = 960;
    // Draw onto an offscreen surface with the software renderer instead of opening a window.
    bool offscreen = false;
};

class AppHost {
public:
    AppHost(Runtime& runtime, AppHostOptions options);
    ~AppHost();
    AppHost(const AppHost&) = delete;
    AppHost& operator=(const AppHost&) = delete;

    // Opens the window (or the surface). False, with the reason logged, when that fails.
    bool Open();

    // Called with each shortcut key the UI did not take.
    std::function<void(HostKey)> onKey;
    // Called first with every key press that is not a repeat; true when it was taken (the UI and onKey
    // then do not see it).
    std::function<bool(const KeyChord&)> onChord;
    // A click of the right mouse button, at its window position in pixels (y down).
    std::function<void(glm::vec2)> onRightClick;
    // The app went to the background (minimised or hidden) or came back.
    std::function<void(bool paused)> onPause;
    std::function<void(bool focused)> onFocus;
    // The window was closed.
    std::function<void()> onQuit;
    // Steps of the runtime per frame (a faster run takes several fixed-size steps per drawn frame);
    // asked once a frame, one when unset.
    std::function<int()> stepsPerFrame;

    // One frame: pump the events, step the runtime by the real time that passed (or a fixed step with
    // fixedStep), draw when something changed. Returns false once the app should stop.
    bool Frame(bool fixedStep = false);
    // Frames until Frame() returns false or RequestQuit is called; sleeps between frames.
    void Run();
    // Sleeps until the next tick of the 60 frames a second clock. A frame whose work ran past its tick
    // is late, and the next one starts at once rather than in a burst to catch up. Returns the seconds
    // of work since the last tick (negative on the first call, which starts the clock).
    double Pace();
    // Paced frames since the clock started, and how many of them were late.
    int64_t pacedFrames() const { return _pacedFrames; }
    int64_t lateFrames() const { return _lateFrames; }
    void RequestQuit() { _quit = true; }
    // Brings the window back from the taskbar and to the front (a notification's "Play"), and minimises
    // it. The app's pause notification follows at once, also where the video driver sends no window
    // events (offscreen, dummy).
    void Raise();
    void Minimize();
    bool quitRequested() const { return _quit; }

    // Draws the current picture whether or not it changed.
    void Redraw();
    // Draws the picture again and writes it as a PNG at path, or at root/relative where only root may
    // be reached through a link (see FileWriter.h).
    bool SaveScreenshot(const std::string& path);
    bool SaveScreenshot(const std::string& root, const std::string& relative);

    // Puts a mouse event into the window system's queue, as a real mouse would (screen pixels).
    void PostMouseMotion(glm::vec2 position, bool buttonDown);
    void PostMouseButton(glm::vec2 position, bool down);
    // Puts a key press and release into the queue, with the typed character where text input is on:
    // "space", "escape", "f12", "backspace", a lower-case letter, or "ctrl+" and a lower-case letter.
    // False for any other name.
    bool PostKey(std::string_view name);

    // The system clipboard; where the video driver has none (offscreen, dummy) the host keeps the text.
    void SetClipboardText(const std::string& text);
    std::string ClipboardText() const;

    glm::vec2 screenSize() const;
    RenderTarget* target() const { return _target.get(); }
    int64_t framesDrawn() const { return _framesDrawn; }

private:
    bool SaveScreenshotWith(const std::function<bool()>& save, const std::string& path);
    void PumpEvents();
    void FitToPage();
    void Draw(bool force);
    static void WaitForEvents(int milliseconds);
    static void SleepUntil(std::chrono::steady_clock::time_point when);
    // Stops the frame clock (the loop idles); the next Pace starts it again.
    void StopPacing() { _pacing = false; }

    Runtime& _runtime;
    std::string _clipboard;
    AppHostOptions _options;
    std::unique_ptr<RenderTarget> _target;
    std::unique_ptr<SceneRenderer> _scene;
    std::unique_ptr<UIRenderer> _ui;
    std::unique_ptr<FrameComposite> _composite;
    bool _quit = false;
    bool _paused = false;
    bool _forceRedraw = true;
    bool _mouseDown = false;
    double _lastTime = 0.0;
    int64_t _framesDrawn = 0;
    int64_t _drawnAtLastCheck = 0;
    int _stillFrames = 0;
    bool _pacing = false;
    std::chrono::steady_clock::time_point _tickStart, _nextTick;
    int64_t _pacedFrames = 0;
    int64_t _lateFrames = 0;
    // After this many frames without drawing the loop idles, stepping a few times a second.
    static constexpr int kStillFramesBeforeIdle = 60;
    static constexpr int kIdleWaitMs = 50;
};

}  // namespace quillo::platform
