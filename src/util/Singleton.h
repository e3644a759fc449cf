#pragma once
// A plain object created on first use and kept for the life of the game context.

#include "util/GameContext.h"

namespace quillo {

template <class T>
class Singleton {
public:
    static T& Instance() { return GameContext::Current().Get<T>(); }
    static bool HasInstance() {
        return GameContext::HasCurrent() && GameContext::Current().Find<T>() != nullptr;
    }

protected:
    Singleton() = default;
};

}  // namespace quillo
