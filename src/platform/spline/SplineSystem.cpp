#include "platform/spline/SplineSystem.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "platform/Runtime.h"
#include "platform/spline/SplineController.h"

namespace quillo::platform {
namespace {

// Index of the live systems by runtime. Each system is owned by its frame-loop step and removes itself
// from here when the frame loop (and with it the runtime) goes away, so no entry outlives its runtime.
std::vector<std::pair<const Runtime*, SplineSystem*>>& Systems() {
    static std::vector<std::pair<const Runtime*, SplineSystem*>> systems;
    return systems;
}

}  // namespace

SplineSystem& SplineSystem::Of(Runtime& runtime) {
    if (SplineSystem* existing = Find(runtime)) return *existing;
    auto system = std::make_shared<SplineSystem>(runtime);
    Systems().emplace_back(&runtime, system.get());
    runtime.frameLoop().AddStep(FramePhase::Splines, "SplineControllers",
                                [system](const FrameTime& t) { system->StepAll(t.deltaTime); });
    return *system;
}

SplineSystem* SplineSystem::Find(const Runtime& runtime) {
    for (auto& [r, s] : Systems())
        if (r == &runtime) return s;
    return nullptr;
}

SplineSystem::~SplineSystem() {
    std::erase_if(Systems(), [this](const auto& entry) { return entry.second == this; });
}

void SplineSystem::Add(SplineController* controller) {
    _controllers.emplace_back(controller);
}

void SplineSystem::Remove(const SplineController* controller) {
    if (_stepping) {
        // Keep the indices of the running pass; the pass drops the empty entry at its end.
        for (auto& c : _controllers)
            if (c.Get() == controller) c.Reset();
        return;
    }
    std::erase_if(_controllers, [&](const Ref<SplineController>& c) { return !c || c.Get() == controller; });
}

void SplineSystem::StepAll(float deltaTime) {
    const size_t count = _controllers.size();
    _stepping = true;
    for (size_t i = 0; i < count; ++i) {
        SplineController* c = _controllers[i].Get();
        if (c && c->updateMode() == SplineUpdateMode::EveryFrame) c->Step(deltaTime);
    }
    _stepping = false;
    std::erase_if(_controllers, [](const Ref<SplineController>& c) { return !c; });
}

size_t SplineSystem::controllerCount() const {
    return static_cast<size_t>(
        std::count_if(_controllers.begin(), _controllers.end(), [](const auto& c) { return bool(c); }));
}

}  // namespace quillo::platform
