/*
 * Gathers changed values as text under their keys and hands the whole set to the dispatcher in one
 * post; both steps need a logged-in dispatcher.
 */
#include "datacenter/ServerPlant.h"

#include <utility>

namespace quillo {

void ServerPlant::AddDataCache(std::string_view key, ValueRef value) {
    if (!_dispatch->Logined()) return;
    PrefValue encoded = value.Encode();
    std::string text;
    switch (platform::KindOf(encoded)) {
        case platform::PrefKind::Int:
            text = IntegerText(std::get<int32_t>(encoded));
            break;
        case platform::PrefKind::Float:
            text = DoubleText(FloatAsShortestDouble(std::get<float>(encoded)));
            break;
        case platform::PrefKind::Text:
            text = std::move(std::get<std::string>(encoded));
            break;
    }
    _cache.insert_or_assign(std::string(key), std::move(text));
}

void ServerPlant::Send() {
    if (_cache.empty() || !_dispatch->Logined()) return;
    DataInfo info;
    info.data = std::move(_cache);
    // A moved-from map has unspecified content, so it is emptied explicitly before new entries go
    // in.
    _cache.clear();
    _dispatch->Post(_dbName, info, nullptr);
}

}  // namespace quillo
