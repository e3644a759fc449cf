/*
 * Wraps one client request: the setters collect its options, Send hands them to the client and
 * starts it, and OnFinished turns the client's final state into a ResultInfo for the callback.
 * Between the two the request sits in a registry in the game context, which owns it while it runs.
 * The flag _isRequesting is set by Send and cleared by OnFinished, so a completion is reported
 * once per send.
 */
#include "net/SingleHttp.h"

#include <cctype>
#include <set>

#include "platform/Log.h"
#include "platform/Runtime.h"
#include "util/GameContext.h"

namespace quillo {
namespace {

using platform::net::HttpState;

// Requests in flight, kept alive until their completion; goes with the context.
struct RunningHttp {
    // Send inserts and OnFinished erases; the shared pointer held here is what lets a caller drop
    // its own.
    std::set<std::shared_ptr<SingleHttp>> running;
};

// Encodes for form bodies, where a space becomes a plus: "a b&c" gives "a+b%26c". The bytes are
// read as unsigned, since a negative char would be invalid for isalnum and would index outside
// kHex.
std::string UrlEncode(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

}  // namespace

// Needs a current game context, whose HTTP client makes the request.
SingleHttp::SingleHttp(HttpMethod type, std::string url, ResultCallback callback)
    : Type(type), _callback(std::move(callback)) {
    _request = GameContext::Current().Runtime().http().Create(type, std::move(url));
}

std::shared_ptr<SingleHttp> SingleHttp::Create(HttpMethod type, std::string url, ResultCallback callback) {
    auto http = std::make_shared<SingleHttp>(type, std::move(url), std::move(callback));
    http->AddHeader("client-version", GameContext::Current().Runtime().resources().appVersion());
    return http;
}

std::shared_ptr<SingleHttp> SingleHttp::CreateGet(std::string url, ResultCallback callback) {
    return std::make_shared<SingleHttp>(HttpMethod::Get, std::move(url), std::move(callback));
}

std::shared_ptr<SingleHttp> SingleHttp::CreatePost(std::string url, ResultCallback callback) {
    return std::make_shared<SingleHttp>(HttpMethod::Post, std::move(url), std::move(callback));
}

SingleHttp& SingleHttp::AddHeader(const std::string& key, const std::string& value) {
    _request->SetHeader(key, value);
    return *this;
}

SingleHttp& SingleHttp::AddParameter(std::string body) {
    _request->SetBody(std::move(body), "text/plain; charset=utf-8");
    return *this;
}

SingleHttp& SingleHttp::AddParameter(const std::string& key, const std::string& value, bool isLastOne) {
    // Fields gather in _encodedForm, joined by '&': a=1 and then b=2 give "a=1&b=2". The client
    // sees none of them until a call with isLastOne true sets the body.
    if (_hasForm) _encodedForm += '&';
    _hasForm = true;
    _encodedForm += UrlEncode(key) + "=" + UrlEncode(value);
    if (isLastOne) _request->SetBody(_encodedForm, "application/x-www-form-urlencoded");
    return *this;
}

SingleHttp& SingleHttp::AddKey(std::string key) {
    Key = std::move(key);
    return *this;
}
SingleHttp& SingleHttp::AddTag(std::any tag) {
    Tag = std::move(tag);
    return *this;
}
// Not passed to the client, unlike Timeout; RepeatRequestsMgr::Check compares its own count with
// it.
SingleHttp& SingleHttp::AddCustomTimeout(float seconds) {
    CustomTimeout = seconds;
    return *this;
}
SingleHttp& SingleHttp::Timeout(double seconds) {
    _timeout = seconds;
    return *this;
}
SingleHttp& SingleHttp::ConnectTimeout(double seconds) {
    _connectTimeout = seconds;
    return *this;
}
SingleHttp& SingleHttp::KeepAlive(bool on) {
    _isKeepAlive = on;
    return *this;
}
SingleHttp& SingleHttp::DisableCache(bool on) {
    _disableCache = on;
    return *this;
}

bool SingleHttp::Send() {
    if (_isRequesting || _request->IsRunning()) {
        platform::Log::Warning("http: request already running, not sent again: " + _request->url());
        return false;
    }
    _isRequesting = true;
    _request->SetKeepAlive(_isKeepAlive);
    _request->SetDisableCache(_disableCache);
    _request->SetTimeout(_timeout);
    _request->SetConnectTimeout(_connectTimeout);
    // The completion is stored in _request, which this object owns, so a shared pointer in it
    // would form a cycle and neither would be freed.
    std::weak_ptr<SingleHttp> weak = weak_from_this();
    _request->SetCompletion([weak](platform::net::HttpRequest&) {
        if (auto self = weak.lock()) self->OnFinished();
    });
    // Registered before the client starts, so OnFinished finds the entry however soon it runs. The
    // weak pointer is expired for an object that no shared_ptr owns, and shared_from_this would
    // throw there.
    if (!weak.expired()) GameContext::Current().Get<RunningHttp>().running.insert(shared_from_this());
    _request->Send();
    return true;
}

void SingleHttp::ForceAbort() {
    if (_request->IsRunning()) _request->Abort();
}

void SingleHttp::_Debug(const std::string& message, bool isError) const {
    if (DebugHook) DebugHook(message, isError);
}

void SingleHttp::OnFinished() {
    if (!GameContext::HasCurrent()) return;
    // Keeps this request alive through the callback even when the registry lets go of it.
    std::shared_ptr<SingleHttp> self = shared_from_this();
    GameContext::Current().Get<RunningHttp>().running.erase(self);
    if (!_isRequesting) return;
    // Cleared before the callback runs, so IsRequesting() is already false inside it.
    _isRequesting = false;

    ResultInfo info;
    info.Key = Key;
    info.Tag = Tag;
    const HttpState state = _request->state();
    if (_request->hasResponse() || state == HttpState::Finished) info.Response = _request->sharedResponse();
    switch (state) {
        case HttpState::Finished:
            // A finished exchange is a success only if the response says so; a 404 ends as Fail
            // with "Server sent Error:404-", the status text and the body.
            if (_request->response().IsSuccess()) {
                info.State = RequestState::Success;
            } else {
                const auto& r = _request->response();
                info.State = RequestState::Fail;
                info.Message = "Server sent Error:" + std::to_string(r.statusCode) + "-" + r.statusMessage +
                               "-" + r.DataAsText();
            }
            break;
        case HttpState::Error:
            info.State = RequestState::Fail;
            // The message is never just the prefix: an empty client error gives "Error:No
            // Exception".
            info.Message =
                "Error:" + (_request->error().empty() ? std::string("No Exception") : _request->error());
            break;
        case HttpState::Aborted:
            // Leaves the message empty, so an abort does not reach the debug hook.
            info.State = RequestState::Aborted;
            break;
        default:
            info.State = RequestState::Fail;
            info.Message =
                std::string("Error:") + platform::net::HttpStateName(state) + ": " + _request->error();
            break;
    }
    if (!info.Message.empty()) _Debug(info.Message, true);
    ActionExtend::InvokeSafe(_callback, info);
}

}  // namespace quillo
