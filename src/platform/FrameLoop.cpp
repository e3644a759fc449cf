/*
 * Runs the registered steps phase by phase, walking the whole entry list once for each phase, so
 * registration order matters only within a phase. Removing a step merely marks it, and the list
 * itself shrinks at the end of the frame.
 */
#include "platform/FrameLoop.h"

#include <algorithm>

namespace quillo::platform {

namespace {
constexpr FramePhase kPhases[] = {FramePhase::Input,   FramePhase::Update,   FramePhase::Tweens,
                                  FramePhase::Splines, FramePhase::Contacts, FramePhase::DelayedCalls,
                                  FramePhase::Late,    FramePhase::Render,   FramePhase::EndOfFrame};
}

FrameLoop::StepId FrameLoop::AddStep(FramePhase phase, std::string name, Step step) {
    const StepId id = _nextId++;
    _entries.push_back(std::make_shared<Entry>(Entry{id, phase, std::move(name), std::move(step)}));
    return id;
}

void FrameLoop::RemoveStep(StepId id) {
    for (auto& e : _entries)
        if (e->id == id) e->removed = true;
}

void FrameLoop::RunFrame(float unscaledDelta) {
    _time.unscaledDeltaTime = unscaledDelta;
    _time.timeScale = _timeScale;
    // With a delta of 0.02 and a scale of 0.5, the scaled clock moves by 0.01.
    _time.deltaTime = unscaledDelta * _timeScale;
    _time.time += _time.deltaTime;
    _time.realtimeSinceStartup = _realtime;
    _time.frameCount += 1;
    for (FramePhase phase : kPhases) {
        // Steps added during the frame join at their phase, this frame if it is still to come.
        for (size_t i = 0; i < _entries.size(); ++i) {
            // Holds its own pointer, since the running step may add steps and make the vector
            // reallocate.
            std::shared_ptr<Entry> entry = _entries[i];
            if (entry->phase == phase && !entry->removed) entry->step(_time);
        }
    }
    std::erase_if(_entries, [](const auto& e) { return e->removed; });
}

}  // namespace quillo::platform
