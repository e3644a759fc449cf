#pragma once
// HTTPS requests over libcurl. One worker thread drives every transfer through curl's multi interface;
// finished requests wait in a queue until the frame loop's Late phase, where their completion runs on
// the main thread. A wake-up hook (the window's event queue) makes an idle loop take them promptly.
//
// Only https addresses are fetched, the peer's certificate and host name are always verified,
// redirects are not followed and a body larger than the cap fails the transfer.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace quillo::platform {
class FrameLoop;
}

namespace quillo::platform::net {

enum class HttpMethod { Get, Post };

// Final states mirror the classic client states: a transfer that got a complete answer is Finished
// (whatever its status); Error is a transport failure (refused, truncated, bad certificate, too large).
enum class HttpState { Initial, Queued, Processing, Finished, Error, Aborted, ConnectionTimedOut, TimedOut };

const char* HttpStateName(HttpState state);
// Whether url is an https address, the only kind either client fetches (the scheme in any case).
bool IsHttpsUrl(const std::string& url);

struct HttpResponse {
    long statusCode = 0;
    std::string statusMessage;  // the reason phrase of the status line
    std::vector<uint8_t> data;
    std::map<std::string, std::string> headers;  // names in lower case

    std::string DataAsText() const { return std::string(data.begin(), data.end()); }
    bool IsSuccess() const { return (statusCode >= 200 && statusCode <= 299) || statusCode == 304; }
};

struct HttpClientSettings {
    // An extra PEM file of trusted certificates, on top of the system's store (tests use it).
    std::string extraCaFile;
    // The system's certificate bundle.
    std::string systemCaFile = "/etc/ssl/certs/ca-certificates.crt";
    // Bodies larger than this fail the transfer.
    size_t maxBodyBytes = 16u << 20;
};

class HttpClient;

// One request: options set before Send, the outcome read in the completion.
class HttpRequest : public std::enable_shared_from_this<HttpRequest> {
public:
    using Completion = std::function<void(HttpRequest&)>;

    HttpRequest(HttpClient& client, HttpMethod method, std::string url);

    HttpMethod method() const { return _method; }
    const std::string& url() const { return _url; }

    void SetHeader(const std::string& name, const std::string& value) { _headers[name] = value; }
    const std::map<std::string, std::string>& headers() const { return _headers; }
    void SetBody(std::string body, std::string contentType) {
        _body = std::move(body);
        _contentType = std::move(contentType);
    }
    const std::string& body() const { return _body; }
    void SetKeepAlive(bool on) { _keepAlive = on; }
    void SetDisableCache(bool on) { _disableCache = on; }
    void SetTimeout(double seconds) { _timeout = seconds; }
    void SetConnectTimeout(double seconds) { _connectTimeout = seconds; }
    void SetCompletion(Completion completion) { _completion = std::move(completion); }

    // Hands the request to the worker. A request runs once: a second Send while it is queued or running
    // is refused (false).
    bool Send();
    // Stops the transfer; the completion then runs with state Aborted.
    void Abort();

    HttpState state() const { return _state; }
    bool IsRunning() const { return _state == HttpState::Queued || _state == HttpState::Processing; }
    const HttpResponse& response() const { return *_response; }
    // The same response, shared without a copy (bodies can be megabytes).
    std::shared_ptr<const HttpResponse> sharedResponse() const { return _response; }
    bool hasResponse() const { return _response->statusCode != 0; }
    // What went wrong, for Error and the time-outs.
    const std::string& error() const { return _error; }

private:
    friend class HttpClient;

    // Takes the outcome of a transfer and runs the completion (on the main thread).
    void Finish(HttpState state, HttpResponse response, std::string error);

    HttpClient& _client;
    HttpMethod _method;
    std::string _url;
    std::map<std::string, std::string> _headers;
    std::string _body;
    std::string _contentType;
    bool _keepAlive = false;
    bool _disableCache = true;
    double _timeout = 60.0;
    double _connectTimeout = 20.0;
    Completion _completion;
    bool _abortRequested = false;

    HttpState _state = HttpState::Initial;
    std::shared_ptr<HttpResponse> _response = std::make_shared<HttpResponse>();
    std::string _error;
};

class HttpClient {
public:
    // Completions run in frameLoop's Late phase.
    HttpClient(FrameLoop& frameLoop, HttpClientSettings settings = {});
    // Aborts every transfer and joins the worker; pending completions are dropped.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    std::shared_ptr<HttpRequest> Create(HttpMethod method, std::string url);

    // Called from the worker thread when a completion is waiting (the window pushes a wake-up event).
    void SetWakeup(std::function<void()> wakeup);
    void SetSettings(HttpClientSettings settings);
    const HttpClientSettings& settings() const;

    // Runs the completions that are waiting (the Late step does this every frame).
    void DeliverCompletions();
    // Requests queued or in transfer, completions not yet delivered included.
    int PendingCount() const;

private:
    friend class HttpRequest;
    struct Impl;
    void Start(const std::shared_ptr<HttpRequest>& request);
    void Abort(const std::shared_ptr<HttpRequest>& request);

    std::unique_ptr<Impl> _impl;
    FrameLoop& _frameLoop;
    int _stepId = 0;
};

}  // namespace quillo::platform::net
