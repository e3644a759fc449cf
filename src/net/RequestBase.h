#pragma once
// The base of the request managers: one component per manager class under the singleton root, whose
// own time limits are counted once per second of scaled game time (a paused game stops the count).

#include "util/MonoSingleton.h"

namespace quillo {

template <class T>
class RequestBase : public MonoSingleton<T> {
public:
    static constexpr float CheckTimeInterval = 1.0f;

protected:
    // The manager's passes, run once per CheckTimeInterval.
    virtual void Check() = 0;

    void Update(float deltaTime) override {
        _elapsed += deltaTime;
        if (_elapsed >= CheckTimeInterval) {
            _elapsed = 0.0f;
            Check();
        }
    }

private:
    float _elapsed = 0.0f;
};

}  // namespace quillo
