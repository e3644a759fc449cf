#include "platform/net/HttpClient.h"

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

}  // namespace quillo::platform::net
