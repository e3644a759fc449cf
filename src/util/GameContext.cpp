#include "util/GameContext.h"

#include <stdexcept>

#include "platform/Log.h"
#include "platform/Runtime.h"

namespace quillo {

GameContext::GameContext(std::unique_ptr<platform::Runtime> runtime) : _runtime(std::move(runtime)) {
    _previous = s_current;
    s_current = this;
    _previousLog = platform::Log::Bind(&_runtime->log());
}

GameContext::~GameContext() {
    // Scene objects go first, while the game instances their hooks may reach still exist; then the
    // game instances, newest first; then the rest of the runtime.
    _runtime->scene().Clear();
    // Each instance is forgotten before it is destroyed, so a destructor that asks for it finds none.
    while (!_order.empty()) {
        Owned last = std::move(_order.back());
        _order.pop_back();
        _slots[last.slot] = nullptr;
        last.holder.reset();
    }
    _runtime.reset();
    platform::Log::Bind(_previousLog);
    s_current = _previous;
}

void GameContext::ThrowNoContext() {
    throw std::logic_error("no GameContext is installed");
}

GameContext::Switch::Switch(GameContext& context)
    : _previous(s_current), _previousLog(platform::Log::Bind(&context.Runtime().log())) {
    s_current = &context;
}

GameContext::Switch::~Switch() {
    platform::Log::Bind(_previousLog);
    s_current = _previous;
}

size_t GameContext::NextSlot() {
    // Type numbering only: the same for every context, and no game state.
    static size_t next = 0;
    return next++;
}

}  // namespace quillo
