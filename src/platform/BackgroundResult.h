#pragma once
// Work done on a thread of its own while the main thread goes on, collected by the main thread once
// it is ready (or waited for when it is needed at once). The work must touch nothing the main thread
// uses meanwhile: it gets its inputs by value and hands back its result. Destroying a result that is
// not ready waits for the work to end.

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <system_error>
#include <utility>

namespace quillo::platform {

template <class T>
class BackgroundResult {
public:
    // The browser build has no threads: there the work is done where it is needed.
#ifdef __EMSCRIPTEN__
    static constexpr bool kAvailable = false;
#else
    static constexpr bool kAvailable = true;
#endif

    // Starts work on a thread of its own; null when no thread can be had (then do it on the spot).
    static std::unique_ptr<BackgroundResult> Start(std::function<T()> work) {
        if (!kAvailable) return nullptr;
        try {
            return std::unique_ptr<BackgroundResult>(new BackgroundResult(std::move(work)));
        } catch (const std::system_error&) {
            return nullptr;
        }
    }

    bool ready() const {
        return _future.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }
    // The result, waiting for it if need be. Once only.
    T Take() {
        return _future.get();
    }

private:
    explicit BackgroundResult(std::function<T()> work)
        : _future(std::async(std::launch::async, std::move(work))) {}

    std::future<T> _future;
};

}  // namespace quillo::platform
