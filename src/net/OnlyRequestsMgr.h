#pragma once
// Keeps requests by key, one per key, each with its own time limit (SingleHttp::CustomTimeout, counted
// in one-second steps from Create). OrdinaryRequestsMgr keys its requests "1", "2", … in creation order.

#include <map>
#include <memory>
#include <string>

#include "net/RequestBase.h"
#include "net/SingleHttp.h"

namespace quillo {

namespace detail {
// The time-limit and completion rules the two keyed managers share.
class KeyedRequests {
public:
    struct HttpInfo {
        std::shared_ptr<SingleHttp> Http;
        SingleHttp::ResultCallback ResultCallback;
    };

    std::map<std::string, HttpInfo>& requests() { return _requests; }
    void CheckTimeouts();
    void OnResult(const ResultInfo& info);
    void Abort(const std::string& key);
    std::shared_ptr<SingleHttp> GetHttp(const std::string& key) const;

private:
    std::map<std::string, HttpInfo> _requests;
};
}  // namespace detail

class OnlyRequestsMgr final : public RequestBase<OnlyRequestsMgr> {
public:
    using HttpInfo = detail::KeyedRequests::HttpInfo;

    // Null for an empty key. A key that is pending gives the pending request; with the same method
    // its callback is replaced, otherwise nothing changes (the url is ignored either way).
    std::shared_ptr<SingleHttp> Create(const std::string& key, SingleHttp::HttpMethod type, std::string url,
                                       SingleHttp::ResultCallback callback);
    // Forgets the entry and aborts its request; the callback is not called.
    void Abort(const std::string& key) { _keyed.Abort(key); }
    std::shared_ptr<SingleHttp> GetHttp(const std::string& key) const { return _keyed.GetHttp(key); }
    size_t Count() { return _keyed.requests().size(); }

protected:
    void Check() override { _keyed.CheckTimeouts(); }

private:
    detail::KeyedRequests _keyed;
};

class OrdinaryRequestsMgr final : public RequestBase<OrdinaryRequestsMgr> {
public:
    using HttpInfo = detail::KeyedRequests::HttpInfo;

    std::shared_ptr<SingleHttp> Create(SingleHttp::HttpMethod type, std::string url,
                                       SingleHttp::ResultCallback callback);
    size_t Count() { return _keyed.requests().size(); }

protected:
    void Check() override { _keyed.CheckTimeouts(); }

private:
    detail::KeyedRequests _keyed;
    int _number = 0;
};

}  // namespace quillo
