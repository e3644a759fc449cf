/*
 * Carries requests from the main thread to a libcurl worker and their outcomes back. Start copies
 * a request into a Transfer, queues it under the mutex and wakes the worker; Run sets it up,
 * drives it and posts a Finished record; DeliverCompletions, a frame-loop step, passes that record
 * to the request's Finish. Refused requests skip the worker but come back by the same queue, so
 * callers see one kind of completion. The mutex is released before the wake-up hook or a
 * completion runs, so both can call back into the client.
 */
#include "platform/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/FileSystem.h"
#include "platform/FrameLoop.h"
#include "platform/Log.h"

namespace quillo::platform::net {

namespace {

// The cast to unsigned char is needed because tolower is undefined for negative values, which
// bytes above 0x7F become where char is signed.
std::string Lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string Trim(std::string_view text) {
    size_t begin = 0, end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])))
        ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])))
        --end;
    return std::string(text.substr(begin, end - begin));
}

}  // namespace

// What the worker needs of one request, copied on the main thread when it is sent, so the worker never
// reads the request object itself.
struct Transfer {
    std::shared_ptr<HttpRequest> request;
    HttpMethod method = HttpMethod::Get;
    std::string url;
    std::vector<std::string> headerLines;
    // curl gets a pointer to these bytes, not a copy, so they must stay unchanged until the easy
    // handle is released.
    std::string body;
    bool keepAlive = false;
    bool disableCache = true;
    long timeoutMs = 60000;
    long connectTimeoutMs = 20000;
    size_t maxBody = 0;
    std::shared_ptr<const std::string> caBlob;  // null: the system store as curl finds it

    CURL* easy = nullptr;
    curl_slist* slist = nullptr;
    HttpResponse response;
    bool overflow = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

struct Finished {
    std::shared_ptr<HttpRequest> request;
    HttpState state;
    HttpResponse response;
    std::string error;
};

struct HttpClient::Impl {
    // Guards the queues, inFlight and stop, which are shared between the worker and the threads
    // calling the client.
    mutable std::mutex mutex;
    HttpClientSettings settings;
    std::shared_ptr<const std::string> caBlob;
    std::string caError;  // set when the extra CA file cannot be read
    std::function<void()> wakeup;

    std::deque<std::unique_ptr<Transfer>> toStart;
    std::vector<std::shared_ptr<HttpRequest>> toAbort;
    std::deque<Finished> finished;
    int inFlight = 0;  // sent and not yet delivered
    bool stop = false;

    CURLM* multi = nullptr;
    std::thread worker;

    Impl() {
        static std::once_flag once;
        // curl's global set-up belongs to the process, so it runs once however many clients are
        // made.
        std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        multi = curl_multi_init();
    }

    ~Impl() {
        {
            std::lock_guard lock(mutex);
            stop = true;
        }
        // The worker exists only once a request has been accepted. The wake-up cuts its poll short
        // so it sees stop at once, and the join must precede the cleanup because Run uses multi
        // until it returns.
        if (worker.joinable()) {
            curl_multi_wakeup(multi);
            worker.join();
        }
        curl_multi_cleanup(multi);
    }

    // Builds the certificate bundle that later transfers share. Without an extra file caBlob stays
    // null and curl uses its default store. An unreadable extra file sets caError, which makes
    // Start refuse requests until the settings are replaced; an unreadable system file just adds
    // nothing.
    void LoadCaBlob() {
        caBlob.reset();
        caError.clear();
        if (settings.extraCaFile.empty()) return;
        auto extra = fs::ReadText(settings.extraCaFile);
        if (!extra) {
            caError = "cannot read the CA file " + settings.extraCaFile;
            return;
        }
        std::string blob = fs::ReadText(settings.systemCaFile).value_or(std::string{});
        // Without the newline the last END line of one file and the first BEGIN line of the next
        // would run together and spoil both certificates.
        if (!blob.empty() && blob.back() != '\n') blob += '\n';
        blob += *extra;
        caBlob = std::make_shared<const std::string>(std::move(blob));
    }

    void Post(Finished done) {
        std::function<void()> wake;
        {
            std::lock_guard lock(mutex);
            finished.push_back(std::move(done));
            // The hook is copied under the lock and called after it, so it may use the client
            // without deadlock and SetWakeup may replace it meanwhile.
            wake = wakeup;
        }
        if (wake) wake();
    }

    static size_t OnBody(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const size_t n = size * count;
        // The cap itself is still allowed: with maxBody 16777216 and 16760832 bytes held, a chunk
        // of 16384 fits exactly, while one of 16385 fails the transfer.
        if (t->response.data.size() + n > t->maxBody) {
            t->overflow = true;
            return 0;  // curl fails the transfer with a write error
        }
        t->response.data.insert(t->response.data.end(), data, data + n);
        return n;
    }

    static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const size_t n = size * count;
        const std::string_view line(data, n);
        if (line.starts_with("HTTP/")) {
            // A new status line (after a 100 Continue, say) starts the headers afresh.
            t->response.headers.clear();
            // For "HTTP/1.1 404 Not Found" the spaces are at 8 and 12, so the text from 13 on,
            // "Not Found", is the message. With no second space the message is empty.
            const size_t first = line.find(' ');
            const size_t second = first == std::string_view::npos ? first : line.find(' ', first + 1);
            t->response.statusMessage = second == std::string_view::npos ? "" : Trim(line.substr(second + 1));
        } else if (const size_t colon = line.find(':'); colon != std::string_view::npos) {
            // Only the first colon splits, so a value such as a URL keeps its own. A repeated name
            // keeps its last value, and the blank line that ends the headers has no colon and is
            // passed over.
            t->response.headers[Lower(Trim(line.substr(0, colon)))] = Trim(line.substr(colon + 1));
        }
        return n;
    }

    // Gives curl raw pointers into t (callback data, body, error buffer), so t must not move while
    // the handle lives. The queues hold unique_ptrs, so moving an entry leaves the Transfer at its
    // address.
    bool Setup(Transfer& t) {
        t.easy = curl_easy_init();
        if (!t.easy) return false;
        CURL* e = t.easy;
        curl_easy_setopt(e, CURLOPT_URL, t.url.c_str());
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "https");
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "https");
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
        // Keeps curl from using signals for time-outs, which does not suit a process with several
        // threads.
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, t.timeoutMs);
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, t.connectTimeoutMs);
        curl_easy_setopt(e, CURLOPT_FORBID_REUSE, t.keepAlive ? 0L : 1L);
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Impl::OnBody);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
        curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Impl::OnHeader);
        curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
        curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
        if (t.caBlob) {
            // The blob replaces curl's default CA file, which is why LoadCaBlob puts the system's
            // certificates in it too. NOCOPY works because t shares ownership of the string, even
            // after SetSettings has installed another.
            curl_blob blob{const_cast<char*>(t.caBlob->data()), t.caBlob->size(), CURL_BLOB_NOCOPY};
            curl_easy_setopt(e, CURLOPT_CAINFO_BLOB, &blob);
        }
        if (t.method == HttpMethod::Post) {
            curl_easy_setopt(e, CURLOPT_POST, 1L);
            curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.body.data());
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE, static_cast<long>(t.body.size()));
        }
        for (const auto& line : t.headerLines)
            t.slist = curl_slist_append(t.slist, line.c_str());
        if (t.slist) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.slist);
        return true;
    }

    // Works on a half-built transfer as well, since Run calls it when Setup fails. The handle
    // leaves multi before its cleanup, and the header list is freed last because the handle refers
    // to it.
    static void Release(Transfer& t, CURLM* multi) {
        if (t.easy) {
            curl_multi_remove_handle(multi, t.easy);
            curl_easy_cleanup(t.easy);
            t.easy = nullptr;
        }
        curl_slist_free_all(t.slist);
        t.slist = nullptr;
    }

    // Must run before Release, as it still queries the easy handle. The response is moved out even
    // on failure, so a failed request may carry a status and part of a body. A complete 404 gives
    // CURLE_OK and therefore Finished.
    Finished Outcome(Transfer& t, CURLcode code) {
        Finished done{t.request, HttpState::Finished, std::move(t.response), {}};
        long status = 0;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        done.response.statusCode = status;
        if (code == CURLE_OK) return done;
        // Tested first because curl reports the refused chunk only as a general write error.
        if (t.overflow) {
            done.state = HttpState::Error;
            done.error = "body larger than " + std::to_string(t.maxBody) + " bytes";
        } else if (code == CURLE_OPERATION_TIMEDOUT) {
            // This time stays 0 until the TLS handshake is done. A limit hit during connecting
            // gives ConnectionTimedOut; one hit after a handshake that ended at, say, 150000
            // microseconds gives TimedOut.
            curl_off_t tlsDone = 0;
            curl_easy_getinfo(t.easy, CURLINFO_APPCONNECT_TIME_T, &tlsDone);
            done.state = tlsDone == 0 ? HttpState::ConnectionTimedOut : HttpState::TimedOut;
            done.error = t.errorBuffer[0] ? t.errorBuffer : curl_easy_strerror(code);
        } else {
            done.state = HttpState::Error;
            done.error = t.errorBuffer[0] ? t.errorBuffer : curl_easy_strerror(code);
        }
        return done;
    }

    // The worker's loop: take the queued work under the lock, start, abort, let curl progress,
    // collect what ended, then sleep. Only this thread touches active, so the list needs no lock.
    void Run() {
        std::vector<std::unique_ptr<Transfer>> active;
        while (true) {
            std::deque<std::unique_ptr<Transfer>> starting;
            std::vector<std::shared_ptr<HttpRequest>> aborting;
            {
                std::lock_guard lock(mutex);
                if (stop) break;
                starting.swap(toStart);
                aborting.swap(toAbort);
            }
            // Starts come before aborts, so a request sent and aborted within one round is already
            // in active when its abort is looked up.
            for (auto& t : starting) {
                if (!Setup(*t) || curl_multi_add_handle(multi, t->easy) != CURLM_OK) {
                    Release(*t, multi);
                    Post({t->request, HttpState::Error, {}, "the transfer could not be set up"});
                    continue;
                }
                active.push_back(std::move(t));
            }
            for (const auto& request : aborting) {
                auto it = std::find_if(active.begin(), active.end(),
                                       [&](const auto& t) { return t->request == request; });
                if (it == active.end()) continue;  // already finished; delivery reports the abort
                Release(**it, multi);
                Post({request, HttpState::Aborted, {}, "aborted"});
                active.erase(it);
            }
            int running = 0;
            curl_multi_perform(multi, &running);
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                auto it = std::find_if(active.begin(), active.end(),
                                       [&](const auto& t) { return t->easy == msg->easy_handle; });
                if (it == active.end()) continue;
                // The result is read before Release because removing the handle from multi
                // invalidates msg.
                Finished done = Outcome(**it, msg->data.result);
                Release(**it, multi);
                active.erase(it);
                Post(std::move(done));
            }
            // Sleeps until a socket is ready, curl_multi_wakeup is called or a second has passed.
            // A wake-up sent before the poll begins still ends it, so work queued in between is
            // not left waiting.
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
        // After stop, handles must leave multi before the destructor cleans it up; nothing is
        // posted for these requests.
        for (auto& t : active)
            Release(*t, multi);
    }
};

HttpClient::HttpClient(FrameLoop& frameLoop, HttpClientSettings settings)
    : _impl(std::make_unique<Impl>()), _frameLoop(frameLoop) {
    _impl->settings = std::move(settings);
    _impl->LoadCaBlob();
    _stepId = _frameLoop.AddStep(FramePhase::Late, "HttpCompletions",
                                 [this](const FrameTime&) { DeliverCompletions(); });
}

HttpClient::~HttpClient() {
    // The step captures this and uses _impl, so it is removed before _impl goes.
    _frameLoop.RemoveStep(_stepId);
    _impl.reset();
}

std::shared_ptr<HttpRequest> HttpClient::Create(HttpMethod method, std::string url) {
    return std::make_shared<HttpRequest>(*this, method, std::move(url));
}

void HttpClient::SetWakeup(std::function<void()> wakeup) {
    std::lock_guard lock(_impl->mutex);
    _impl->wakeup = std::move(wakeup);
}

// Affects requests started afterwards; earlier ones keep the size cap and certificates copied into
// their Transfer.
void HttpClient::SetSettings(HttpClientSettings settings) {
    std::lock_guard lock(_impl->mutex);
    _impl->settings = std::move(settings);
    _impl->LoadCaBlob();
}

const HttpClientSettings& HttpClient::settings() const {
    return _impl->settings;
}

void HttpClient::Start(const std::shared_ptr<HttpRequest>& request) {
    auto t = std::make_unique<Transfer>();
    t->request = request;
    t->method = request->_method;
    t->url = request->_url;
    t->body = request->_body;
    t->keepAlive = request->_keepAlive;
    t->disableCache = request->_disableCache;
    // The floor gives at least 1 ms, since curl reads 0 as no limit or its own default: 2.5
    // seconds becomes 2500, and 0 or less becomes 1.
    t->timeoutMs = static_cast<long>(std::max(0.001, request->_timeout) * 1000.0);
    t->connectTimeoutMs = static_cast<long>(std::max(0.001, request->_connectTimeout) * 1000.0);
    for (const auto& [name, value] : request->_headers)
        t->headerLines.push_back(name + ": " + value);
    if (!request->_contentType.empty()) t->headerLines.push_back("Content-Type: " + request->_contentType);
    // curl keeps no cache of its own; the header asks caches on the way not to answer from theirs.
    if (t->disableCache) t->headerLines.push_back("Cache-Control: no-cache");

    std::string refusal;
    {
        std::lock_guard lock(_impl->mutex);
        // Counted before the refusal checks, because DeliverCompletions subtracts one for each
        // outcome, refused requests included.
        ++_impl->inFlight;
        t->maxBody = _impl->settings.maxBodyBytes;
        t->caBlob = _impl->caBlob;
        if (!_impl->caError.empty()) refusal = _impl->caError;
    }
    if (!IsHttpsUrl(t->url)) refusal = "only https addresses are fetched: " + t->url;
    if (!refusal.empty()) {
        // Refused before any transfer; the completion still comes on the main thread.
        _impl->Post({request, HttpState::Error, {}, refusal});
        return;
    }
    {
        std::lock_guard lock(_impl->mutex);
        _impl->toStart.push_back(std::move(t));
        // The worker starts with the first accepted request. Its raw Impl pointer stays valid
        // because the destructor joins the thread.
        if (!_impl->worker.joinable()) _impl->worker = std::thread([impl = _impl.get()] { impl->Run(); });
    }
    curl_multi_wakeup(_impl->multi);
}

void HttpClient::Abort(const std::shared_ptr<HttpRequest>& request) {
    {
        std::lock_guard lock(_impl->mutex);
        _impl->toAbort.push_back(request);
    }
    // The curl call meant for use from another thread while the worker is inside multi.
    curl_multi_wakeup(_impl->multi);
}

void HttpClient::DeliverCompletions() {
    std::deque<Finished> ready;
    {
        std::lock_guard lock(_impl->mutex);
        // Taking the whole batch lets completions run unlocked, so they may send or abort
        // requests. Outcomes posted meanwhile wait for the next call, and PendingCount already
        // excludes this batch.
        ready.swap(_impl->finished);
        _impl->inFlight -= static_cast<int>(ready.size());
    }
    for (auto& done : ready)
        done.request->Finish(done.state, std::move(done.response), std::move(done.error));
}

int HttpClient::PendingCount() const {
    std::lock_guard lock(_impl->mutex);
    return _impl->inFlight;
}

}  // namespace quillo::platform::net
