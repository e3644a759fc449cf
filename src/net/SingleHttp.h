#pragma once
// One request, configured step by step and sent once; its outcome reaches the callback as a
// ResultInfo on the main thread. A request that is running is kept alive by the game context until
// its completion, so a caller may drop its handle; a completion that arrives after the context is gone
// is dropped.
//
//   SingleHttp::CreateGet(url, Callback<void(const ResultInfo&)>(this, [this](const ResultInfo& r) {...}))
//       ->AddKey("manifest").Timeout(10).Send();

#include <any>
#include <functional>
#include <memory>
#include <string>

#include "net/ResultInfo.h"
#include "platform/net/HttpClient.h"
#include "util/ActionExtend.h"

namespace quillo {

class SingleHttp : public std::enable_shared_from_this<SingleHttp> {
public:
    using HttpMethod = platform::net::HttpMethod;
    using ResultCallback = Callback<void(const ResultInfo&)>;

    // With the header "client-version" set to the app's version text.
    static std::shared_ptr<SingleHttp> Create(HttpMethod type, std::string url, ResultCallback callback);
    // Without that header.
    static std::shared_ptr<SingleHttp> CreateGet(std::string url, ResultCallback callback);
    static std::shared_ptr<SingleHttp> CreatePost(std::string url, ResultCallback callback);

    SingleHttp& AddHeader(const std::string& key, const std::string& value);
    // The raw body, as UTF-8 text.
    SingleHttp& AddParameter(std::string body);
    // One URL-encoded form field; the form becomes the body once isLastOne is true.
    SingleHttp& AddParameter(const std::string& key, const std::string& value, bool isLastOne);
    SingleHttp& AddKey(std::string key);
    SingleHttp& AddTag(std::any tag);
    SingleHttp& AddCustomTimeout(float seconds);
    SingleHttp& Timeout(double seconds);
    SingleHttp& ConnectTimeout(double seconds);
    SingleHttp& KeepAlive(bool on);
    SingleHttp& DisableCache(bool on);

    // Starts the request. A request that is already running is left alone: false, and logged.
    bool Send();
    // Aborts the client request if it is running.
    void ForceAbort();
    void SetCallback(ResultCallback callback) { _callback = std::move(callback); }

    platform::net::HttpRequest& Request() { return *_request; }
    bool IsRequesting() const { return _isRequesting; }

    std::string Key;
    std::any Tag;
    HttpMethod Type = HttpMethod::Get;
    float CustomTimeout = 100.0f;

    // The diagnostic hook; nothing is logged by default. Tests read the texts through it.
    std::function<void(const std::string& message, bool isError)> DebugHook;

    SingleHttp(HttpMethod type, std::string url, ResultCallback callback);

private:
    void OnFinished();
    void _Debug(const std::string& message, bool isError) const;

    bool _isKeepAlive = false;
    bool _disableCache = true;
    double _timeout = 60.0;
    double _connectTimeout = 20.0;
    bool _isRequesting = false;
    std::shared_ptr<platform::net::HttpRequest> _request;
    std::string _encodedForm;
    bool _hasForm = false;
    ResultCallback _callback;
};

}  // namespace quillo
