/*
 * Checks single HTTPS requests from sending to callback, using a loopback server whose routes each
 * produce one kind of outcome: success, error status, hang, cut-off or oversized body. The fixture
 * registers the routes, starts the server and gives the client its certificate authority and a
 * small body limit. A request runs in the background and its result is delivered only while frames
 * are stepped, so the tests pump the runtime and then inspect the captured ResultInfo. The last
 * test builds its own context so that it can destroy it in the middle of a transfer.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "NetTestSupport.h"
#include "net/OnlyRequestsMgr.h"
#include "net/SingleHttp.h"
#include "platform/net/HttpClient.h"
#include "support/ContextFixture.h"
#include "support/HttpsTestServer.h"
#include "support/LogCapture.h"

namespace quillo {
namespace {

using platform::net::HttpClientSettings;
using platform::net::HttpMethod;
using test::PumpUntil;

class SingleHttpTest : public test::ContextFixture {
protected:
    SingleHttpTest() {
        auto& s = server.server();
        // Echoes a header that the tests never set themselves, so the reply "hello 1.0.0" proves
        // that the client adds its version on its own.
        s.Get("/ok", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content("hello " + req.get_header_value("client-version"), "text/plain");
        });
        s.Get("/not-modified", [](const httplib::Request&, httplib::Response& res) { res.status = 304; });
        s.Get("/redirect",
              [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/ok", 302); });
        s.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("nope", "text/plain");
        });
        s.Get("/hang", [this](const httplib::Request&, httplib::Response& res) {
            server.Hang();
            res.set_content("late", "text/plain");
        });
        s.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            res.set_content("slow", "text/plain");
        });
        s.Get("/truncated", [](const httplib::Request&, httplib::Response& res) {
            // Promises 100 bytes but delivers 10: the first call writes them at offset 0, the next
            // sees offset 10 and returns false, which ends the connection early. The client must
            // report this as a failure and not as a short success.
            res.set_content_provider(100, "text/plain", [](size_t offset, size_t, httplib::DataSink& sink) {
                if (offset > 0) return false;  // cut the body off after the first ten bytes
                sink.write("0123456789", 10);
                return true;
            });
        });
        s.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(4096, 'x'), "text/plain");
        });
        server.Start();
        HttpClientSettings settings;
        settings.extraCaFile = server.caFile();
        // Low enough that the 4096 bytes of /big exceed it, while the other replies stay far
        // below.
        settings.maxBodyBytes = 1024;
        runtime().http().SetSettings(settings);
    }

    // Sends one GET and waits for its result.
    std::optional<ResultInfo> Fetch(const std::string& url, double timeout = 5.0) {
        // The callback fills this local by reference, so the pump has to run before the function
        // returns. An empty optional means that no result came within PumpUntil's limit.
        std::optional<ResultInfo> result;
        auto http = SingleHttp::Create(HttpMethod::Get, url, [&](const ResultInfo& r) { result = r; });
        http->Timeout(timeout).ConnectTimeout(timeout);
        EXPECT_TRUE(http->Send());
        EXPECT_TRUE(PumpUntil(runtime(), [&] { return result.has_value(); }));
        return result;
    }

    test::HttpsTestServer server;
};

TEST_F(SingleHttpTest, OutcomesOfRealTransfers) {
    struct Case {
        std::string name;
        std::string url;
        double timeout;
        RequestState state;
        std::string message;  // a part of the diagnostic text
        std::string body;
    };
    const int closedPort = test::ClosedLoopbackPort();
    // A 304 counts as success with an empty body, while 302 and 404 are failures whose message
    // holds the status, the reason and the body, as in "404-Not Found-nope". The last row uses the
    // HTTPS server's own port, so it is the scheme that gets it refused.
    const std::vector<Case> cases = {
        {"200", server.url("/ok"), 5, RequestState::Success, "", "hello 1.0.0"},
        {"304", server.url("/not-modified"), 5, RequestState::Success, "", ""},
        {"302 is not followed", server.url("/redirect"), 5, RequestState::Fail,
         "Server sent Error:302-Found-", ""},
        {"404", server.url("/missing"), 5, RequestState::Fail, "Server sent Error:404-Not Found-nope",
         "nope"},
        // Under load the handshake itself may be what runs out of time.
        {"hung server", server.url("/hang"), 1.0, RequestState::Fail, "TimedOut: ", ""},
        {"closed port", "https://127.0.0.1:" + std::to_string(closedPort) + "/x", 5, RequestState::Fail,
         "Error:Failed to connect", ""},
        {"truncated body", server.url("/truncated"), 5, RequestState::Fail, "Error:transfer closed", ""},
        {"oversized body", server.url("/big"), 5, RequestState::Fail, "Error:body larger than 1024 bytes",
         ""},
        {"plain http", "http://127.0.0.1:" + std::to_string(server.port()) + "/ok", 5, RequestState::Fail,
         "Error:only https addresses are fetched", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = Fetch(c.url, c.timeout);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->State, c.state);
        // An empty expected part is found at position 0 of whatever text there is, so the success
        // rows pass here without saying anything about their message.
        EXPECT_NE(result->Message.find(c.message), std::string::npos) << result->Message;
        if (!c.message.empty()) {
            // The first six characters tell a bad status from the other failures: "Server sent
            // Error:404..." gives "Server", while a timeout or a broken transfer gives "Error:".
            EXPECT_EQ(result->Message.substr(0, 6), c.message.starts_with("Server") ? "Server" : "Error:");
        }
        if (c.state == RequestState::Success) {
            EXPECT_EQ(result->Text(), c.body);
        }
    }
    // The hung request timed out on the client; the server saw it but sent nothing back.
    EXPECT_EQ(server.Hits("/redirect"), 1);
    // This single hit belongs to the first row. The plain http row names /ok as well and must not
    // add another.
    EXPECT_EQ(server.Hits("/ok"), 1);  // the redirect was not followed
}

TEST_F(SingleHttpTest, UnknownCertificateAuthorityIsRefused) {
    // Default settings drop the extra authority file, so the server's certificate is unknown. The
    // refusal comes during the handshake, before a request is sent, which is why the route counts
    // no hit.
    runtime().http().SetSettings({});
    auto result = Fetch(server.url("/ok"));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->State, RequestState::Fail);
    EXPECT_NE(result->Message.find("certificate"), std::string::npos) << result->Message;
    EXPECT_EQ(server.Hits("/ok"), 0);
}

TEST_F(SingleHttpTest, CallbackRunsOnTheMainThreadInTheFrameLoop) {
    std::thread::id called;
    bool done = false;
    auto http = SingleHttp::CreateGet(server.url("/ok"), [&](const ResultInfo&) {
        called = std::this_thread::get_id();
        done = true;
    });
    http->Send();
    // Nothing is delivered outside a frame, however long the transfer has been finished.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(done);
    ASSERT_TRUE(PumpUntil(runtime(), [&] { return done; }));
    // The test thread is the one that steps the runtime, so equal ids show that the callback ran
    // inside Step and not on the transfer's thread.
    EXPECT_EQ(called, std::this_thread::get_id());
}

TEST_F(SingleHttpTest, SendWhileRunningIsRefusedAndLogged) {
    test::LogCapture log;
    int calls = 0;
    auto http = SingleHttp::CreateGet(server.url("/slow"), [&](const ResultInfo&) { ++calls; });
    EXPECT_TRUE(http->Send());
    // The 150 ms of /slow guarantee that the first transfer is still going. The refused call must
    // leave it undisturbed: one callback and one hit in the end.
    EXPECT_FALSE(http->Send());
    ASSERT_TRUE(PumpUntil(runtime(), [&] { return calls > 0; }));
    runtime().RunFrames(5);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(server.Hits("/slow"), 1);
    ASSERT_FALSE(log.entries.empty());
    EXPECT_NE(log.entries.front().text.find("already running"), std::string::npos);
    // Once finished it may be sent again.
    EXPECT_TRUE(http->Send());
    ASSERT_TRUE(PumpUntil(runtime(), [&] { return calls == 2; }));
}

TEST_F(SingleHttpTest, AbortReportsAborted) {
    std::optional<ResultInfo> result;
    auto http = SingleHttp::CreateGet(server.url("/hang"), [&](const ResultInfo& r) { result = r; });
    http->Send();
    runtime().RunFrames(3);
    // The abort does not go unreported: its result arrives through the frame loop like any other,
    // with a state of its own that differs from Fail.
    http->ForceAbort();
    ASSERT_TRUE(PumpUntil(runtime(), [&] { return result.has_value(); }));
    EXPECT_EQ(result->State, RequestState::Aborted);
}

TEST_F(SingleHttpTest, FormFieldsAndHeadersReachTheServer) {
    std::string seen;
    server.server().Post("/form", [&](const httplib::Request& req, httplib::Response& res) {
        // Written on a server thread, but before the reply goes out, so the string is complete
        // once the client has its result.
        seen = req.body + "|" + req.get_header_value("X-Test");
        res.set_content("{}", "application/json");
    });
    std::optional<ResultInfo> result;
    auto http = SingleHttp::CreatePost(server.url("/form"), [&](const ResultInfo& r) { result = r; });
    http->AddHeader("X-Test", "yes").AddParameter("a b", "1&2", false).AddParameter("c", "é", true).Send();
    ASSERT_TRUE(PumpUntil(runtime(), [&] { return result.has_value(); }));
    EXPECT_EQ(result->State, RequestState::Success);
    // Names and values are form-encoded: the space in "a b" becomes +, the & in "1&2" becomes %26
    // although that call passes false, and "é" becomes its two UTF-8 bytes, %C3%A9. An unescaped &
    // would split the field in two.
    EXPECT_EQ(seen, "a+b=1%262&c=%C3%A9|yes");
}

// A test of its own: the context goes away while a transfer hangs.
TEST(HttpShutdown, ExitWhileATransferHangsAbortsAndJoinsQuickly) {
    test::HttpsTestServer server;
    server.server().Get("/hang", [&](const httplib::Request&, httplib::Response&) { server.Hang(); });
    server.Start();
    test::TempDir assets, data;
    bool called = false;
    // Declared before the context and therefore alive after it, so the request object is also
    // released when its runtime is already gone.
    std::shared_ptr<SingleHttp> kept;
    platform::RuntimeOptions options;
    options.assetsDir = assets.path();
    options.dataDir = data.path();
    auto context = std::make_unique<GameContext>(platform::Runtime::CreateHeadless(options));
    HttpClientSettings settings;
    settings.extraCaFile = server.caFile();
    context->Runtime().http().SetSettings(settings);
    kept = SingleHttp::CreateGet(server.url("/hang"), [&](const ResultInfo&) { called = true; });
    kept->Send();
    // Gives the transfer time to reach the hanging route before the teardown begins.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    context->Runtime().Step();
    const auto start = std::chrono::steady_clock::now();
    context.reset();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_FALSE(called);
    std::printf("context teardown with a hung transfer: %.1f ms\n", seconds * 1000.0);
    // The route does not answer, so a teardown that waited for the transfer instead of aborting it
    // would go past this bound.
    EXPECT_LT(seconds, 1.0);
}

}  // namespace
}  // namespace quillo
