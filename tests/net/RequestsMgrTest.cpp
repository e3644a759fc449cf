/*
 * Runs the request managers and the reply parsers against a loopback HTTPS server with real
 * transfers. The fixture's server has one route that answers late and one that hangs; a test
 * creates a request through a manager, sends it and then steps frames, because the frame loop
 * hands over the callbacks. Two clocks are in play: RunFrames advances game time, which the
 * managers' own time limits and resend intervals count, while PumpUntil waits in real time for a
 * transfer to end.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "NetTestSupport.h"
#include "events/EventMgr.h"
#include "net/OnlyRequestsMgr.h"
#include "net/ParsingServerData.h"
#include "net/RepeatRequestsMgr.h"
#include "platform/net/HttpClient.h"
#include "support/ContextFixture.h"
#include "support/HttpsTestServer.h"

namespace quillo {
namespace {

using platform::net::HttpMethod;
using test::PumpUntil;

class RequestsMgrTest : public test::ContextFixture {
protected:
    RequestsMgrTest() {
        // The 150 ms keep a request running long enough for a second Create with the same key to
        // meet it. The body is the envelope of Code, Msg and Data that the parsing test reads.
        server.server().Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            res.set_content(R"({"Code":7,"Msg":"hi","Data":{"n":3}})", "application/json");
        });
        server.server().Get("/hang", [this](const httplib::Request&, httplib::Response&) { server.Hang(); });
        server.Start();
        platform::net::HttpClientSettings settings;
        // The client checks certificates, so without the server's authority file the transfers
        // would fail before reaching a route.
        settings.extraCaFile = server.caFile();
        runtime().http().SetSettings(settings);
    }
    test::HttpsTestServer server;
};

TEST_F(RequestsMgrTest, SameKeyTwiceGivesOneRequestAndOnlyTheSecondCallback) {
    std::vector<std::string> calls;
    auto& mgr = OnlyRequestsMgr::Instance();
    auto first = mgr.Create("k", HttpMethod::Get, server.url("/slow"),
                            [&](const ResultInfo&) { calls.push_back("first"); });
    first->Send();
    // The key is still in use, so the running request comes back: the new callback replaces the
    // old one and the new address is ignored, hence no hit on /other.
    auto second = mgr.Create("k", HttpMethod::Get, server.url("/other"),
                             [&](const ResultInfo& r) { calls.push_back("second:" + r.Key); });
    EXPECT_EQ(first, second);
    ASSERT_TRUE(PumpUntil(runtime(), [&] { return !calls.empty(); }));
    // Extra frames give a wrongly kept first callback or a second delivery the chance to show up.
    runtime().RunFrames(5);
    EXPECT_EQ(calls, std::vector<std::string>{"second:k"});
    EXPECT_EQ(server.Hits("/slow"), 1);
    EXPECT_EQ(server.Hits("/other"), 0);
    EXPECT_EQ(mgr.Count(), 0u);
    EXPECT_EQ(mgr.Create("", HttpMethod::Get, server.url("/slow"), {}), nullptr);
}

TEST_F(RequestsMgrTest, OwnTimeLimitCountsScaledSecondsThenFailsWithoutResponseAndAborts) {
    std::vector<ResultInfo> results;
    auto http = OnlyRequestsMgr::Instance().Create("t", HttpMethod::Get, server.url("/hang"),
                                                   [&](const ResultInfo& r) { results.push_back(r); });
    http->AddCustomTimeout(3).Send();
    // A paused game does not count.
    runtime().frameLoop().SetTimeScale(0.0f);
    runtime().RunFrames(600);
    EXPECT_TRUE(results.empty());
    runtime().frameLoop().SetTimeScale(1.0f);
    // At 60 frames to the second these 150 frames make 2.5 s, still below the limit of 3. The 40
    // that follow bring the count to 190, about 3.17 s, and cross it. The 600 frames at scale zero
    // add nothing.
    runtime().RunFrames(2 * 60 + 30);
    EXPECT_TRUE(results.empty());
    runtime().RunFrames(40);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].State, RequestState::Fail);
    EXPECT_EQ(results[0].Key, "t");
    EXPECT_EQ(results[0].Response, nullptr);
    // The abort's own completion reaches nobody.
    ASSERT_TRUE(PumpUntil(runtime(), [&] { return !http->IsRequesting(); }));
    runtime().RunFrames(10);
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(RequestsMgrTest, OrdinaryKeysCountUpAndAreNeverReused) {
    auto& mgr = OrdinaryRequestsMgr::Instance();
    std::vector<std::string> keys;
    // Create alone uses up a number: none of these three is sent, yet the next request gets key 4.
    for (int i = 0; i < 3; ++i)
        keys.push_back(mgr.Create(HttpMethod::Get, server.url("/slow"), {})->Key);
    EXPECT_EQ(keys, (std::vector<std::string>{"1", "2", "3"}));
    std::optional<ResultInfo> result;
    auto http = mgr.Create(HttpMethod::Get, server.url("/slow"), [&](const ResultInfo& r) { result = r; });
    http->Send();
    ASSERT_TRUE(PumpUntil(runtime(), [&] { return result.has_value(); }));
    EXPECT_EQ(result->Key, "4");
    EXPECT_EQ(mgr.Create(HttpMethod::Get, server.url("/slow"), {})->Key, "5");
}

TEST_F(RequestsMgrTest, RepeatManagerStopsReportingAfterItsTimeLimitAndResends) {
    std::vector<RequestState> states;
    auto& mgr = RepeatRequestsMgr::Instance();
    auto http = mgr.Create(
        "r", HttpMethod::Get, server.url("/hang"), [&](const ResultInfo& r) { states.push_back(r.State); },
        0.2f);
    http->AddCustomTimeout(2).Send();
    runtime().RunFrames(2 * 60 + 5);
    ASSERT_EQ(states, std::vector<RequestState>{RequestState::Fail});
    EXPECT_TRUE(mgr.Find("r")->IsRequestEnd);
    EXPECT_EQ(mgr.Find("r")->RepeatRequestInterval, 1.0f);  // at least a second
    // After the abort's completion the entry is resent every interval and passes nothing on.
    ASSERT_TRUE(PumpUntil(runtime(), [&] { return !http->IsRequesting(); }));
    // Two seconds of frames exceed the one-second interval, so the hanging request is out again,
    // while the list of states stays at one entry.
    runtime().RunFrames(2 * 60);
    EXPECT_TRUE(http->IsRequesting());
    EXPECT_EQ(states.size(), 1u);
    mgr.Abort("r");
    EXPECT_EQ(mgr.Find("r"), nullptr);
}

struct Payload {
    int n = 0;
};
void from_json(const nlohmann::json& j, Payload& p) {
    p.n = j.at("n").get<int>();
}

TEST_F(RequestsMgrTest, ParsingRepliesAndTheEventBridge) {
    ResultInfo fail;
    fail.State = RequestState::Fail;
    fail.Tag = std::string("tag");
    auto list = ParsingServerData::ParsingListData<Payload>(fail);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->Code, -1);
    EXPECT_EQ(list->Msg, "Please check the network\xEF\xBC\x81");
    EXPECT_TRUE(list->Data.empty());
    EXPECT_EQ(std::any_cast<std::string>(list->Tag), "tag");

    ResultInfo aborted;
    aborted.State = RequestState::Aborted;
    EXPECT_FALSE(ParsingServerData::ParsingData(aborted));

    std::optional<ResultInfo> result;
    auto http = SingleHttp::CreateGet(server.url("/slow"), [&](const ResultInfo& r) { result = r; });
    http->AddKey("EventReply").Send();
    ASSERT_TRUE(PumpUntil(runtime(), [&] { return result.has_value(); }));
    int seenCode = 0;
    // The listener uses the key given to the request and is registered before SendInfo, since
    // seenCode is read right after that call. It stays 0 if the event carries another type.
    EventMgr::On("EventReply", BusHandler::Anonymous([&](const EventValue& v) {
                     if (auto* any = v.GetIf<std::any>())
                         seenCode = std::any_cast<ServerDataRoot<Payload>>(*any).Code;
                 }));
    auto root = SendServerDataByEvent::SendInfo<Payload>(*result);
    ASSERT_TRUE(root && root->Data);
    EXPECT_EQ(root->Code, 7);
    EXPECT_EQ(root->Msg, "hi");
    EXPECT_EQ(root->Data->n, 3);
    EXPECT_EQ(seenCode, 7);

    ResultInfo garbage = *result;
    // Only the copy's response is swapped for an empty one. Its state is still that of the
    // finished request, so parsing gets as far as the body and throws, where an aborted result
    // just yields nothing.
    garbage.Response = std::make_shared<platform::net::HttpResponse>();
    EXPECT_THROW(ParsingServerData::ParsingData(garbage), ServerDataError);
}

}  // namespace
}  // namespace quillo
