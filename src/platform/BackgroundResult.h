#pragma once
// Work done on a thread of its own while the main thread goes on, collected by the main thread once
// it is ready (or waited for when it is needed at once). The work must touch nothing the main thread
// uses meanwhile: it gets its inputs by value and hands back its result. Destroying a result that is
// not ready waits for the work to end.

#include <chrono>
#include <functional>
#include <future>
#include <utility>

namespace quillo::platform {

template <class T>
class BackgroundResult {
public:
    explicit BackgroundResult(std::function<T()> work)
        : _future(std::async(std::launch::async, std::move(work))) {}

    bool ready() const { return _future.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }
    // The result, waiting for it if need be. Once only.
    T Take() { return _future.get(); }

private:
    std::future<T> _future;
};

}  // namespace quillo::platform
