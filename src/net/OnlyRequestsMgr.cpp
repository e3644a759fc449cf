/*
 * Tracks pending requests by key until they finish, time out or are aborted. Create puts the
 * manager's own callback on the request and keeps the caller's in the entry, so OnResult can find
 * the entry by key, call the caller and drop it. CheckTimeouts ends overdue requests with a Fail
 * result. Whichever way removes the entry first settles the request, since a later result finds
 * none.
 */
#include "net/OnlyRequestsMgr.h"

#include <vector>

namespace quillo::detail {

void KeyedRequests::CheckTimeouts() {
    // A snapshot, last to first: callbacks may create or abort requests.
    std::vector<std::string> keys;
    for (const auto& [key, entry] : _requests)
        keys.push_back(key);
    // The map sorts keys as text, so "1", "2" and "10" are visited as "2", "10", "1".
    for (auto it = keys.rbegin(); it != keys.rend(); ++it) {
        auto found = _requests.find(*it);
        if (found == _requests.end()) continue;
        std::shared_ptr<SingleHttp> http = found->second.Http;
        // Each call counts as one second: a limit of 3 falls to 2, 1, 0 and fails on the third
        // call.
        http->CustomTimeout -= 1.0f;
        if (http->CustomTimeout > 0.0f) continue;
        // A copy, because the callback may abort this key and so destroy the entry that holds it.
        const SingleHttp::ResultCallback callback = found->second.ResultCallback;
        ResultInfo info;
        info.Key = http->Key;
        info.Tag = http->Tag;
        info.State = RequestState::Fail;
        ActionExtend::InvokeSafe(callback, info);
        // Erased by key, as the callback may already have removed the entry and left the iterator
        // invalid.
        _requests.erase(*it);
        http->ForceAbort();
    }
}

void KeyedRequests::OnResult(const ResultInfo& info) {
    auto found = _requests.find(info.Key);
    if (found == _requests.end()) return;  // timed out or aborted meanwhile
    const SingleHttp::ResultCallback callback = found->second.ResultCallback;
    ActionExtend::InvokeSafe(callback, info);
    _requests.erase(info.Key);
}

void KeyedRequests::Abort(const std::string& key) {
    auto found = _requests.find(key);
    if (found == _requests.end()) return;
    // Keeps the request alive past the erase, which drops the entry's own reference. Erasing
    // before the abort means a result reported by the abort reaches no caller.
    std::shared_ptr<SingleHttp> http = found->second.Http;
    _requests.erase(found);
    http->ForceAbort();
}

std::shared_ptr<SingleHttp> KeyedRequests::GetHttp(const std::string& key) const {
    auto found = _requests.find(key);
    return found == _requests.end() ? nullptr : found->second.Http;
}

}  // namespace quillo::detail

namespace quillo {

std::shared_ptr<SingleHttp> OnlyRequestsMgr::Create(const std::string& key, SingleHttp::HttpMethod type,
                                                    std::string url, SingleHttp::ResultCallback callback) {
    if (key.empty()) return nullptr;
    auto& requests = _keyed.requests();
    if (auto found = requests.find(key); found != requests.end()) {
        if (found->second.Http->Type == type) found->second.ResultCallback = std::move(callback);
        return found->second.Http;
    }
    auto http = SingleHttp::Create(type, std::move(url), {});
    // The request reports to the manager, not to the caller, which lets a repeated Create swap the
    // caller's callback in the entry alone.
    http->SetCallback(
        SingleHttp::ResultCallback(this, [this](const ResultInfo& info) { _keyed.OnResult(info); }));
    http->Key = key;
    requests[key] = {http, std::move(callback)};
    return http;
}

std::shared_ptr<SingleHttp> OrdinaryRequestsMgr::Create(SingleHttp::HttpMethod type, std::string url,
                                                        SingleHttp::ResultCallback callback) {
    // Incremented before use, so the first key is "1".
    const std::string key = std::to_string(++_number);
    auto http = SingleHttp::Create(type, std::move(url), {});
    http->SetCallback(
        SingleHttp::ResultCallback(this, [this](const ResultInfo& info) { _keyed.OnResult(info); }));
    http->Key = key;
    _keyed.requests()[key] = {http, std::move(callback)};
    return http;
}

}  // namespace quillo
