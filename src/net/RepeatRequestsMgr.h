#pragma once
// Requests sent again after an interval. A request's own time limit (CustomTimeout) ends its result
// reporting: after it the entry is marked ended, and from then on it is resent every interval without
// passing results on. Entries stay until Abort.

#include <map>
#include <memory>
#include <string>

#include "net/RequestBase.h"
#include "net/SingleHttp.h"

namespace quillo {

class RepeatRequestsMgr final : public RequestBase<RepeatRequestsMgr> {
public:
    struct RepeatHttpInfo {
        std::shared_ptr<SingleHttp> Http;
        SingleHttp::ResultCallback ResultCallback;
        float Duration = 0.0f;
        bool IsRequestEnd = false;
        float RepeatRequestInterval = 1.0f;
    };

    // Null for an empty key. The interval is at least one second. A pending key with the same method
    // takes the new callback and interval.
    std::shared_ptr<SingleHttp> Create(const std::string& key, SingleHttp::HttpMethod type, std::string url,
                                       SingleHttp::ResultCallback callback, float intervalTime);
    void Abort(const std::string& key);
    std::shared_ptr<SingleHttp> GetHttp(const std::string& key) const;
    const RepeatHttpInfo* Find(const std::string& key) const;

protected:
    void Check() override;

private:
    void OnResult(const ResultInfo& info);

    std::map<std::string, RepeatHttpInfo> _requests;
};

}  // namespace quillo
