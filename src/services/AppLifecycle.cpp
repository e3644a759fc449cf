#include "services/AppLifecycle.h"

#include "util/GameContext.h"

namespace quillo {

AppLifecycle& AppLifecycle::Instance() {
    return GameContext::Current().Get<AppLifecycle>();
}

void AppLifecycle::OnApplicationPause(bool paused) {
    if (paused == _paused) return;
    _paused = paused;
    // A listener may add another; those added now hear the next change.
    const auto listeners = _listeners;
    for (const auto& listener : listeners)
        if (listener) listener(paused);
}

}  // namespace quillo
