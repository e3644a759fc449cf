/*
 * Wires the clock, scene, tweens and optional subsystems into one frame loop and drives it. The
 * constructor registers the steps every runtime needs, while the contact world, spline system and
 * HTTP client are made on first request. All ways of running frames end in Step, which binds the
 * log, moves a manual clock and then runs the phases.
 */
#include "platform/Runtime.h"

#include <algorithm>

#include "platform/net/HttpClient.h"
#include "platform/physics/ContactWorld.h"
#include "platform/spline/SplineSystem.h"
#include "platform/tween/TweenManager.h"

namespace quillo::platform {

Runtime::Runtime(std::unique_ptr<Clock> clock, RuntimeOptions options)
    : _clock(std::move(clock)),
      _resources(std::move(options.assetsDir), std::move(options.dataDir), std::move(options.appVersion)),
      _scene(std::make_unique<Scene>(*this)),
      _tweens(std::make_unique<TweenManager>()) {
    // Still readable here, as only the strings were moved out of options.
    _resources.SetMaxLocalTextBytes(options.maxLocalTextBytes);
    _frameLoop.AddStep(FramePhase::Update, "Scene",
                       [this](const FrameTime& t) { _scene->UpdateComponents(t.deltaTime); });
    _frameLoop.AddStep(FramePhase::Tweens, "Tweens",
                       [this](const FrameTime& t) { _tweens->Update(t.deltaTime, t.unscaledDeltaTime); });
    _frameLoop.AddStep(FramePhase::EndOfFrame, "Destroy",
                       [this](const FrameTime&) { _scene->FlushDestroyed(); });
}

Runtime::~Runtime() {
    // Components may still reach the runtime from their destroy hooks.
    _scene->Clear();
    // Aborts what is still in transfer and joins the worker before the frame loop goes.
    _http.reset();
}

net::HttpClient& Runtime::http() {
    if (!_http) {
        _http = std::make_unique<net::HttpClient>(_frameLoop);
        // Passes on a wakeup that was set before the client existed.
        if (_wakeup) _http->SetWakeup(_wakeup);
    }
    return *_http;
}

void Runtime::SetWakeup(std::function<void()> wakeup) {
    _wakeup = std::move(wakeup);
    if (_http) _http->SetWakeup(_wakeup);
}

std::unique_ptr<Runtime> Runtime::CreateHeadless(RuntimeOptions options) {
    return std::make_unique<Runtime>(std::make_unique<ManualClock>(), std::move(options));
}

ContactWorld& Runtime::contactWorld() {
    if (!_contactWorld) {
        _contactWorld = std::make_unique<ContactWorld>();
        // Added once, with the world. If first requested during Update, the step already runs in
        // that same frame, since Contacts comes later.
        _frameLoop.AddStep(FramePhase::Contacts, "Contacts",
                           [world = _contactWorld.get()](const FrameTime&) { world->RunPass(); });
    }
    return *_contactWorld;
}

SplineSystem& Runtime::splineSystem() {
    if (!_splineSystem) {
        _splineSystem = std::make_unique<SplineSystem>();
        _frameLoop.AddStep(
            FramePhase::Splines, "SplineControllers",
            [system = _splineSystem.get()](const FrameTime& t) { system->StepAll(t.deltaTime); });
    }
    return *_splineSystem;
}

void Runtime::Step(double unscaledDelta) {
    const LogScope logScope(_log);
    if (ManualClock* manual = manualClock()) manual->Advance(unscaledDelta);
    // Read after the manual clock has moved, so the frame's real time includes its own delta.
    _frameLoop.SetRealtime(_clock->RealtimeSinceStartup());
    _frameLoop.RunFrame(static_cast<float>(unscaledDelta));
}

void Runtime::RunFrames(int n) {
    for (int i = 0; i < n; ++i)
        Step(kFixedStep);
}

void Runtime::StepFrame(double unscaledDelta, int steps) {
    for (int i = 0; i < std::max(steps, 1); ++i)
        Step(unscaledDelta);
}

void Runtime::RunFor(double seconds) {
    // Whole frames only, so the end may be overshot: on a manual clock 0.04 s takes three frames,
    // 0.05 s. Zero or negative seconds run none.
    const double end = _clock->RealtimeSinceStartup() + seconds;
    while (_clock->RealtimeSinceStartup() < end)
        Step(kFixedStep);
}

}  // namespace quillo::platform
