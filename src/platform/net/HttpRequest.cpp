#include "platform/net/HttpClient.h"

#include <cctype>
#include <string_view>

// What both clients (libcurl on the desktop, the browser's fetch) share: the states and the request.
namespace quillo::platform::net {

const char* HttpStateName(HttpState state) {
    switch (state) {
        case HttpState::Initial:
            return "Initial";
        case HttpState::Queued:
            return "Queued";
        case HttpState::Processing:
            return "Processing";
        case HttpState::Finished:
            return "Finished";
        case HttpState::Error:
            return "Error";
        case HttpState::Aborted:
            return "Aborted";
        case HttpState::ConnectionTimedOut:
            return "ConnectionTimedOut";
        case HttpState::TimedOut:
            return "TimedOut";
    }
    return "?";
}

bool IsHttpsUrl(const std::string& url) {
    static constexpr std::string_view kScheme = "https://";
    if (url.size() <= kScheme.size()) return false;
    for (size_t i = 0; i < kScheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != kScheme[i]) return false;
    return true;
}

HttpRequest::HttpRequest(HttpClient& client, HttpMethod method, std::string url)
    : _client(client), _method(method), _url(std::move(url)) {}

bool HttpRequest::Send() {
    if (IsRunning()) return false;
    _state = HttpState::Queued;
    _abortRequested = false;
    _response = std::make_shared<HttpResponse>();
    _error.clear();
    _client.Start(shared_from_this());
    return true;
}

void HttpRequest::Abort() {
    if (!IsRunning() || _abortRequested) return;
    _abortRequested = true;
    _client.Abort(shared_from_this());
}

void HttpRequest::Finish(HttpState state, HttpResponse response, std::string error) {
    // An abort asked for after the transfer ended still reports the request as aborted.
    _state = _abortRequested ? HttpState::Aborted : state;
    _response = std::make_shared<HttpResponse>(std::move(response));
    _error = std::move(error);
    if (_completion) {
        // The completion may drop the last other reference to the request.
        auto keep = shared_from_this();
        _completion(*this);
    }
}

}  // namespace quillo::platform::net
