#pragma once
// The fixed order of one frame:
//   1. Input        pointer and key events are delivered
//   2. Update       Start for new components, then Update of every active, enabled component
//   3. Tweens       running tweens and sequences advance
//   4. Splines      spline controllers move their bodies
//   5. Contacts     new overlaps of colliders are reported
//   6. DelayedCalls due delayed calls run
//   7. Late         late work (HTTP completions, store flushes, the view's catch-up)
//   8. Render       drawing, when a window exists
//   9. EndOfFrame   objects destroyed this frame go away
// Subsystems register a step for a phase; steps of one phase run in registration order.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quillo::platform {

enum class FramePhase { Input, Update, Tweens, Splines, Contacts, DelayedCalls, Late, Render, EndOfFrame };

struct FrameTime {
    float deltaTime = 0.0f;          // scaled by the time scale
    float unscaledDeltaTime = 0.0f;  // real seconds
    float timeScale = 1.0f;
    double time = 0.0;  // scaled seconds since start
    double realtimeSinceStartup = 0.0;
    int64_t frameCount = 0;
};

class FrameLoop {
public:
    using Step = std::function<void(const FrameTime&)>;
    using StepId = int;

    StepId AddStep(FramePhase phase, std::string name, Step step);
    void RemoveStep(StepId id);

    // Runs one frame whose real duration was unscaledDelta seconds.
    void RunFrame(float unscaledDelta);

    const FrameTime& time() const { return _time; }
    void SetTimeScale(float scale) { _timeScale = scale; }
    float timeScale() const { return _timeScale; }
    void SetRealtime(double seconds) { _realtime = seconds; }

private:
    struct Entry {
        StepId id;
        FramePhase phase;
        std::string name;
        Step step;
        bool removed = false;
    };
    // Shared so a step may add or remove steps while it runs.
    std::vector<std::shared_ptr<Entry>> _entries;
    StepId _nextId = 1;
    FrameTime _time;
    float _timeScale = 1.0f;
    double _realtime = 0.0;
};

}  // namespace quillo::platform
