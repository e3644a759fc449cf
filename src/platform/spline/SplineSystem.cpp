/*
 * Keeps a runtime's controllers in the order they were added and steps those in EveryFrame mode.
 * While StepAll runs, Remove only empties entries and Add appends, so indices stay valid; the
 * empty entries are erased after the pass.
 */
#include "platform/spline/SplineSystem.h"

#include <algorithm>

#include "platform/Runtime.h"
#include "platform/spline/SplineController.h"

namespace quillo::platform {

SplineSystem& SplineSystem::Of(Runtime& runtime) {
    return runtime.splineSystem();
}

SplineSystem* SplineSystem::Find(const Runtime& runtime) {
    return runtime.findSplineSystem();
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
    // Fixed before the loop, so controllers appended by a listener are not stepped in this pass.
    // The loop uses indices because appending may reallocate the vector, which would invalidate
    // iterators.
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
