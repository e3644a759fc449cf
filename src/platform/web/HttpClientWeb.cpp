// The browser build's HTTPS client: the page's fetch, through emscripten's fetch library. The browser
// verifies certificates and applies its own rules (same-origin policy, CORS); what this adds are the
// client's own rules: https only, no caching when asked, a cap on the body, and completions delivered
// in the frame loop's Late phase like the desktop client's.

#include <emscripten/fetch.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/FrameLoop.h"
#include "platform/net/HttpClient.h"

namespace quillo::platform::net {
namespace {

// An outcome waiting for the Late phase. It holds its own reference to the request, which
// therefore outlives the Transfer that carried it.
struct Finished {
    std::shared_ptr<HttpRequest> request;
    HttpState state;
    HttpResponse response;
    std::string error;
};

}  // namespace

struct HttpClient::Impl {
    HttpClientSettings settings;
    std::deque<Finished> finished;
    // Counts requests from Start until DeliverCompletions takes their outcome, so an answer that
    // has arrived but still waits in finished is included.
    int inFlight = 0;
    std::function<void()> wakeup;

    // One fetch in flight, owned by the client so that closing it on abort or teardown is safe.
    struct Transfer {
        Impl* impl = nullptr;
        std::shared_ptr<HttpRequest> request;
        // Names and values alternate here and own the characters that headers points into;
        // changing this once headers is filled would leave those pointers dangling.
        std::vector<std::string> headerStore;
        std::vector<const char*> headers;
        std::string body;
        emscripten_fetch_t* fetch = nullptr;
    };
    std::vector<std::unique_ptr<Transfer>> active;

    // Only queues the outcome and calls wakeup if one is set; the request learns of it when
    // DeliverCompletions next runs.
    void Post(Finished done) {
        finished.push_back(std::move(done));
        if (wakeup) wakeup();
    }

    // Turns an ended fetch into an outcome. Everything needed is copied into done before Release,
    // which closes the fetch and destroys the Transfer: neither t nor fetch may be used after
    // that.
    void Complete(emscripten_fetch_t* fetch) {
        auto* t = static_cast<Transfer*>(fetch->userData);
        Finished done{t->request, HttpState::Finished, {}, {}};
        // Status 0 means that no HTTP answer came. A 404 is an answer, so it takes the last branch
        // and ends as Finished with its code and body.
        if (fetch->status == 0) {
            done.state = HttpState::Error;
            done.error = "the request failed (no answer, a refused certificate, or the browser's rules)";
        } else if (static_cast<size_t>(fetch->numBytes) > settings.maxBodyBytes) {
            done.state = HttpState::Error;
            done.error = "the answer is larger than " + std::to_string(settings.maxBodyBytes) + " bytes";
        } else {
            done.response.statusCode = fetch->status;
            done.response.statusMessage = fetch->statusText;
            done.response.data.assign(fetch->data, fetch->data + fetch->numBytes);
            const size_t length = emscripten_fetch_get_response_headers_length(fetch);
            // The extra byte leaves room for the terminating zero.
            std::string raw(length + 1, '\0');
            emscripten_fetch_get_response_headers(fetch, raw.data(), raw.size());
            char** pairs = emscripten_fetch_unpack_response_headers(raw.c_str());
            for (char** p = pairs; p && p[0] && p[1]; p += 2) {
                std::string name = p[0];
                for (char& c : name)
                    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                // Names are stored in lower case, so look them up that way; a name that occurs
                // twice keeps its later value.
                done.response.headers[name] = p[1];
            }
            emscripten_fetch_free_unpacked_response_headers(pairs);
        }
        Release(t);
        Post(std::move(done));
    }

    // Finds t by address and ignores one that is no longer listed. The close comes before the
    // erase because the fetch's userData points at the Transfer that the erase destroys.
    void Release(Transfer* t) {
        auto it = std::find_if(active.begin(), active.end(), [&](const auto& a) { return a.get() == t; });
        if (it == active.end()) return;
        if (t->fetch) emscripten_fetch_close(t->fetch);
        active.erase(it);
    }

    static void OnDone(emscripten_fetch_t* fetch) {
        auto* t = static_cast<Transfer*>(fetch->userData);
        t->impl->Complete(fetch);
    }
};

HttpClient::HttpClient(FrameLoop& frameLoop, HttpClientSettings settings)
    : _impl(std::make_unique<Impl>()), _frameLoop(frameLoop) {
    _impl->settings = std::move(settings);
    _stepId = _frameLoop.AddStep(FramePhase::Late, "HttpCompletions",
                                 [this](const FrameTime&) { DeliverCompletions(); });
}

HttpClient::~HttpClient() {
    // The step's callback captures this, so it has to go before the state it uses.
    _frameLoop.RemoveStep(_stepId);
    for (auto& t : _impl->active)
        if (t->fetch) emscripten_fetch_close(t->fetch);
    _impl->active.clear();
}

std::shared_ptr<HttpRequest> HttpClient::Create(HttpMethod method, std::string url) {
    return std::make_shared<HttpRequest>(*this, method, std::move(url));
}

void HttpClient::SetWakeup(std::function<void()> wakeup) {
    _impl->wakeup = std::move(wakeup);
}

void HttpClient::SetSettings(HttpClientSettings settings) {
    _impl->settings = std::move(settings);
}

const HttpClientSettings& HttpClient::settings() const {
    return _impl->settings;
}

void HttpClient::Start(const std::shared_ptr<HttpRequest>& request) {
    // Counted even when the address is refused below: that outcome is queued too, and
    // DeliverCompletions subtracts one for each outcome it takes.
    ++_impl->inFlight;
    if (!IsHttpsUrl(request->_url)) {
        _impl->Post({request, HttpState::Error, {}, "only https addresses are fetched: " + request->_url});
        return;
    }
    auto t = std::make_unique<Impl::Transfer>();
    t->impl = _impl.get();
    t->request = request;
    t->body = request->_body;
    for (const auto& [name, value] : request->_headers) {
        t->headerStore.push_back(name);
        t->headerStore.push_back(value);
    }
    if (!request->_contentType.empty()) {
        t->headerStore.push_back("Content-Type");
        t->headerStore.push_back(request->_contentType);
    }
    if (request->_disableCache) {
        t->headerStore.push_back("Cache-Control");
        t->headerStore.push_back("no-cache");
    }
    // The pointers are taken only once headerStore is complete, since a later push_back could move
    // the strings. The null after the loop ends the list.
    for (const std::string& h : t->headerStore)
        t->headers.push_back(h.c_str());
    t->headers.push_back(nullptr);

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, request->_method == HttpMethod::Post ? "POST" : "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.userData = t.get();
    attr.onsuccess = &Impl::OnDone;
    // A status outside 2xx also ends here: it is a complete answer all the same.
    attr.onerror = &Impl::OnDone;
    // Seconds become whole milliseconds, at least 1: a timeout of 2.5 gives 2500, and zero or a
    // negative one gives 1.
    attr.timeoutMSecs = static_cast<unsigned long>(std::max(0.001, request->_timeout) * 1000.0);
    attr.requestHeaders = t->headers.data();
    if (!t->body.empty()) {
        // This points into the Transfer's own copy of the body, which stays in place while the
        // fetch is active.
        attr.requestData = t->body.data();
        attr.requestDataSize = t->body.size();
    }
    request->_state = HttpState::Processing;
    // Moving the unique_ptr into active leaves the Transfer at its address, so raw, attr.userData
    // and the header pointers stay valid.
    Impl::Transfer* raw = t.get();
    _impl->active.push_back(std::move(t));
    raw->fetch = emscripten_fetch(&attr, request->_url.c_str());
}

void HttpClient::Abort(const std::shared_ptr<HttpRequest>& request) {
    // A request that was never sent or has already completed is not in active, so a result already
    // queued for it stands.
    auto it = std::find_if(_impl->active.begin(), _impl->active.end(),
                           [&](const auto& t) { return t->request == request; });
    if (it == _impl->active.end()) return;
    _impl->Release(it->get());
    _impl->Post({request, HttpState::Aborted, {}, "aborted"});
}

void HttpClient::DeliverCompletions() {
    std::deque<Finished> ready;
    // The batch is taken out first, so that an outcome queued while Finish runs goes into the
    // emptied queue and waits for the next call instead of changing the deque being walked.
    ready.swap(_impl->finished);
    _impl->inFlight -= static_cast<int>(ready.size());
    for (auto& done : ready)
        done.request->Finish(done.state, std::move(done.response), std::move(done.error));
}

int HttpClient::PendingCount() const {
    return _impl->inFlight;
}

}  // namespace quillo::platform::net
