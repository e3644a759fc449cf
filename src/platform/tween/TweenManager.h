#pragma once
// Placeholder until the tweening library lands: the runtime owns one manager and advances it once per
// frame with the scaled and the real frame time.

namespace quillo::platform {

class TweenManager {
public:
    TweenManager() = default;
    void Update(float deltaTime, float unscaledDeltaTime);
};

}  // namespace quillo::platform
