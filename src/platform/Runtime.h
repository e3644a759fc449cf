#pragma once
// Our engine: the clock, the scene, resources, tweens and the frame loop, bundled. The app builds one
// on the real clock; tests and tools build one on a manual clock and step it at 1/60 s. Everything a
// runtime uses lives in it, the log and the registries of colliders and spline controllers included,
// so two runtimes in one process share nothing.

#include <functional>
#include <memory>
#include <string>

#include "platform/Clock.h"
#include "platform/FrameLoop.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/render/Material.h"

namespace quillo::platform {

class ContactWorld;
class SplineSystem;
class TweenManager;
namespace net {
class HttpClient;
}

struct RuntimeOptions {
    std::string assetsDir = Resources::DefaultAssetsDir();
    std::string dataDir = Resources::DefaultDataDir();
    std::string appVersion = QUILLO_APP_VERSION;
    // The largest local text the version folder may hand the game (see Resources::LoadLocalText).
    size_t maxLocalTextBytes = Resources::kDefaultMaxLocalTextBytes;
};

class Runtime {
public:
    static constexpr double kFixedStep = 1.0 / 60.0;

    Runtime(std::unique_ptr<Clock> clock, RuntimeOptions options = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // A runtime on a manual clock, for tests and tools.
    static std::unique_ptr<Runtime> CreateHeadless(RuntimeOptions options = {});

    Clock& clock() { return *_clock; }
    // The manual clock, or null when running on the real one.
    ManualClock* manualClock() { return dynamic_cast<ManualClock*>(_clock.get()); }
    Scene& scene() { return *_scene; }
    Resources& resources() { return _resources; }
    FrameLoop& frameLoop() { return _frameLoop; }
    TweenManager& tweens() { return *_tweens; }
    MaterialRegistry& materials() { return _materials; }
    RenderSettings& renderSettings() { return _renderSettings; }
    // The HTTP client, created on first use; its completions run in the Late phase.
    net::HttpClient& http();
    // Called from any thread when work for the main thread is waiting (the window wakes its loop).
    void SetWakeup(std::function<void()> wakeup);
    const FrameTime& time() const { return _frameLoop.time(); }
    // This runtime's log. While the runtime runs a frame it is also the one the Log facade reaches.
    Logger& log() { return _log; }

    // The contact world and the spline system, each made (and its frame step added) on first use.
    ContactWorld& contactWorld();
    ContactWorld* findContactWorld() const { return _contactWorld.get(); }
    SplineSystem& splineSystem();
    SplineSystem* findSplineSystem() const { return _splineSystem.get(); }

    // One frame. On a manual clock the clock first moves by unscaledDelta.
    void Step(double unscaledDelta = kFixedStep);
    // Steps n frames of 1/60 s.
    void RunFrames(int n);
    // One drawn frame of a faster run: `steps` steps of unscaledDelta each, never one larger step, so
    // that a run comes out the same at every speed. Fewer than one step counts as one.
    void StepFrame(double unscaledDelta, int steps);
    // Steps frames of 1/60 s until the real-time clock moved by at least seconds.
    void RunFor(double seconds);

private:
    Logger _log;  // first made, last gone: everything below may log while it goes
    std::unique_ptr<Clock> _clock;
    Resources _resources;
    FrameLoop _frameLoop;
    // Before the scene, so they outlive the components that unregister from them.
    std::unique_ptr<ContactWorld> _contactWorld;
    std::unique_ptr<SplineSystem> _splineSystem;
    std::unique_ptr<Scene> _scene;
    std::unique_ptr<TweenManager> _tweens;
    MaterialRegistry _materials;
    RenderSettings _renderSettings;
    std::function<void()> _wakeup;
    std::unique_ptr<net::HttpClient> _http;  // after the frame loop: it removes its step when it goes
};

}  // namespace quillo::platform
