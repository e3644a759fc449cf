/*
 * Keeps two independent maps under the same registry keys: handler lists that Changed calls, and
 * providers that Get asks. No value is stored here, so announcing a change does not alter what Get
 * returns.
 */
#include "vm/VMManager.h"

#include <algorithm>

#include "util/Singleton.h"

namespace quillo {

VMManager& VMManager::Instance() {
    return Singleton<VMManager>::Instance();
}

VMManager::HandlerId VMManager::On(std::string_view key, Handler handler) {
    VMManager& self = Instance();
    // One counter serves all keys, so ids do not repeat within a registry. Off still needs the key
    // used here, because it searches only that key's list.
    const HandlerId id = self._nextId++;
    self.methods[RegistryKey(key)].emplace_back(id, std::move(handler));
    return id;
}

void VMManager::Off(std::string_view key, HandlerId id) {
    VMManager& self = Instance();
    const auto it = self.methods.find(RegistryKey(key));
    if (it == self.methods.end()) return;
    auto& list = it->second;
    list.erase(
        std::remove_if(list.begin(), list.end(), [id](const auto& entry) { return entry.first == id; }),
        list.end());
    // Erasing the emptied list keeps HasKey true only while a handler is registered.
    if (list.empty()) self.methods.erase(it);
}

std::int32_t VMManager::Get(std::string_view key) {
    VMManager& self = Instance();
    const auto it = self.methods_get.find(RegistryKey(key));
    // The provider runs on each read; nothing is cached.
    if (it == self.methods_get.end() || !it->second) return 0;
    return it->second();
}

void VMManager::SetProvider(std::string_view key, Provider provider) {
    VMManager& self = Instance();
    if (provider) {
        self.methods_get[RegistryKey(key)] = std::move(provider);
    } else {
        self.methods_get.erase(RegistryKey(key));
    }
}

void VMManager::Changed(std::string_view key, std::int32_t oldValue, std::int32_t newValue) {
    VMManager& self = Instance();
    const auto it = self.methods.find(RegistryKey(key));
    if (it == self.methods.end()) return;
    // A handler may bind or unbind while the change is announced: the ones present now are called.
    const auto handlers = it->second;
    // A handler added during this loop first hears the next change, while one removed during it is
    // still called for this one.
    for (const auto& [id, handler] : handlers)
        if (handler) handler(oldValue, newValue);
}

size_t VMManager::HandlerCount(std::string_view key) {
    VMManager& self = Instance();
    const auto it = self.methods.find(RegistryKey(key));
    return it == self.methods.end() ? 0 : it->second.size();
}

bool VMManager::HasKey(std::string_view key) {
    // Looks at handlers only: a key with just a provider gives false.
    return Instance().methods.count(RegistryKey(key)) != 0;
}

}  // namespace quillo
