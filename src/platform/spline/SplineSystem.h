#pragma once
// The spline controllers of one runtime, moved together in the frame loop's Splines phase in the order
// they were created. The runtime owns it: the system comes into being with the first controller of the
// runtime, adds its step to that runtime's frame loop, and goes away with the runtime.

#include <vector>

#include "platform/Object.h"

namespace quillo::platform {

class Runtime;
class SplineController;

class SplineSystem {
public:
    // The runtime's system, made (and its frame step added) on first use (Runtime::splineSystem).
    static SplineSystem& Of(Runtime& runtime);
    // The runtime's system if it has been made, else null.
    static SplineSystem* Find(const Runtime& runtime);

    SplineSystem() = default;
    SplineSystem(const SplineSystem&) = delete;
    SplineSystem& operator=(const SplineSystem&) = delete;

    void Add(SplineController* controller);
    void Remove(const SplineController* controller);
    // Steps every controller in EveryFrame mode, in creation order. Controllers made during the pass
    // wait for the next one.
    void StepAll(float deltaTime);
    size_t controllerCount() const;

private:
    std::vector<Ref<SplineController>> _controllers;
    bool _stepping = false;
};

}  // namespace quillo::platform
