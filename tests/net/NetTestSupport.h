#pragma once
// Steps a headless runtime until a condition holds or real time runs out: HTTP completions arrive on
// the worker's schedule, the frame loop hands them over.

#include <chrono>
#include <functional>
#include <thread>

#include "platform/Runtime.h"

namespace quillo::test {

inline bool PumpUntil(platform::Runtime& runtime, const std::function<bool()>& done, double seconds = 5.0) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        runtime.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace quillo::test
