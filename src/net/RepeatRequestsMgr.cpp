/*
 * Keeps requests in a map by key and resends each one at its interval once its time limit has
 * passed. Create does not send; the caller makes the first send, and a completion comes back
 * through OnResult, which finds the entry by key and restarts its count. Check first ends the
 * entries over their limit, then resends the ended ones that are due. Callbacks may call back into
 * the manager and change the map, so Check looks up each key afresh.
 */
#include "net/RepeatRequestsMgr.h"

#include <algorithm>
#include <vector>

namespace quillo {

std::shared_ptr<SingleHttp> RepeatRequestsMgr::Create(const std::string& key, SingleHttp::HttpMethod type,
                                                      std::string url, SingleHttp::ResultCallback callback,
                                                      float intervalTime) {
    if (key.empty()) return nullptr;
    const float interval = std::max(intervalTime, 1.0f);
    // A known key keeps its request and address; the url passed here is then unused.
    if (auto found = _requests.find(key); found != _requests.end()) {
        if (found->second.Http->Type == type) {
            found->second.ResultCallback = std::move(callback);
            found->second.RepeatRequestInterval = interval;
        }
        return found->second.Http;
    }
    auto http = SingleHttp::Create(type, std::move(url), {});
    http->SetCallback(SingleHttp::ResultCallback(this, [this](const ResultInfo& info) { OnResult(info); }));
    http->Key = key;
    _requests[key] = {http, std::move(callback), 0.0f, false, interval};
    return http;
}

void RepeatRequestsMgr::Abort(const std::string& key) {
    auto found = _requests.find(key);
    if (found == _requests.end()) return;
    std::shared_ptr<SingleHttp> http = found->second.Http;
    // Erased before the abort, so a completion that the abort causes finds no entry in OnResult.
    // The local pointer keeps the request alive past the erase.
    _requests.erase(found);
    http->ForceAbort();
}

std::shared_ptr<SingleHttp> RepeatRequestsMgr::GetHttp(const std::string& key) const {
    auto found = _requests.find(key);
    return found == _requests.end() ? nullptr : found->second.Http;
}

const RepeatRequestsMgr::RepeatHttpInfo* RepeatRequestsMgr::Find(const std::string& key) const {
    auto found = _requests.find(key);
    return found == _requests.end() ? nullptr : &found->second;
}

void RepeatRequestsMgr::Check() {
    std::vector<std::string> keys;
    for (const auto& [key, entry] : _requests)
        keys.push_back(key);
    // Time-out pass, then repeat pass; each over a snapshot, last to first.
    for (auto it = keys.rbegin(); it != keys.rend(); ++it) {
        auto found = _requests.find(*it);
        if (found == _requests.end() || found->second.IsRequestEnd) continue;
        RepeatHttpInfo& entry = found->second;
        entry.Duration += 1.0f;
        if (entry.Duration < entry.Http->CustomTimeout) continue;
        // Set before the callback and the abort, so OnResult does not pass on the aborted
        // request's result as a second one. The copies of request and callback stay valid if the
        // callback aborts this key and so erases the entry.
        entry.IsRequestEnd = true;
        std::shared_ptr<SingleHttp> http = entry.Http;
        const SingleHttp::ResultCallback callback = entry.ResultCallback;
        ResultInfo info;
        info.Key = http->Key;
        info.Tag = http->Tag;
        info.State = RequestState::Fail;
        ActionExtend::InvokeSafe(callback, info);
        http->ForceAbort();
    }
    for (auto it = keys.rbegin(); it != keys.rend(); ++it) {
        auto found = _requests.find(*it);
        if (found == _requests.end() || !found->second.IsRequestEnd) continue;
        RepeatHttpInfo& entry = found->second;
        // With an interval of 3, a completion sets 0 and the third check after it sends again.
        entry.Duration += 1.0f;
        // The completion of the resent request sets Duration back to 0; until then it is not sent again.
        if (entry.Duration >= entry.RepeatRequestInterval && !entry.Http->IsRequesting()) entry.Http->Send();
    }
}

void RepeatRequestsMgr::OnResult(const ResultInfo& info) {
    auto found = _requests.find(info.Key);
    if (found == _requests.end()) return;
    found->second.Duration = 0.0f;
    if (found->second.IsRequestEnd) return;
    const SingleHttp::ResultCallback callback = found->second.ResultCallback;
    ActionExtend::InvokeSafe(callback, info);
}

}  // namespace quillo
