#pragma once
// The registry the view-model components bind to, by key: change handlers (old and new value) and value
// providers. The registry key of a binding key k is "VM:" + k. A key without a provider reads as 0.
//
// Nothing in the game publishes values yet; Set (and a provider) are how a screen would: Set calls the
// key's handlers with the value the provider gave before and the new one.
//
// The registry lives in the game context (one per context, reset with it).

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace quillo {

class VMManager {
public:
    using Handler = std::function<void(std::int32_t oldValue, std::int32_t newValue)>;
    using HandlerId = std::int64_t;
    using Provider = std::function<std::int32_t()>;

    static std::string RegistryKey(std::string_view key) { return "VM:" + std::string(key); }

    // Adds a handler under key; returns its id for Off.
    static HandlerId On(std::string_view key, Handler handler);
    // Removes it; a list left empty leaves the registry.
    static void Off(std::string_view key, HandlerId id);
    // The provider's value, or 0 without one.
    static std::int32_t Get(std::string_view key);
    // Installs (or with an empty function, removes) the provider of a key.
    static void SetProvider(std::string_view key, Provider provider);
    // Announces a change of key's value to its handlers, from the old value (the provider's, before) to
    // value.
    static void Changed(std::string_view key, std::int32_t oldValue, std::int32_t newValue);

    static size_t HandlerCount(std::string_view key);
    static bool HasKey(std::string_view key);

private:
    static VMManager& Instance();

    std::map<std::string, std::vector<std::pair<HandlerId, Handler>>, std::less<>> methods;
    std::map<std::string, Provider, std::less<>> methods_get;
    HandlerId _nextId = 1;
};

}  // namespace quillo
