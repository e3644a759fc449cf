// The analytics facade: events built apart, the level events' texts as the reports have them, the
// streams each event reaches, the milestones, the bag and login listeners, and the JSON lines.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "economy/Bag.h"
#include "offers/OfferFixture.h"
#include "platform/Clock.h"
#include "services/JsonLinesAnalytics.h"
#include "services/LogEvent.h"
#include "services/LogEventLogin.h"
#include "services/RecordingAnalytics.h"

namespace quillo::test {
namespace {

using Stream = AnalyticsStream;

std::string TextOf(const AnalyticsEvent& event, const std::string& param) {
    const AnalyticsValue* v = event.Find(param);
    return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v) : "<none>";
}

class LogEventTest : public OfferFixture {
protected:
    // The recorder is declared last but already exists here, because member initialisers run
    // before the constructor body. LogEvent is one instance for the whole process, so each test
    // points it at its own empty recorder; otherwise events would go on to the one from the test
    // before.
    LogEventTest() { LogEvent::Instance().SetRecorder(recorder); }
    LogEvent& Log() { return LogEvent::Instance(); }
    // A missing event yields a static placeholder with no parameters, so comparisons fail rather
    // than dereference null. A found event is a reference into recorder->entries: recording more
    // may move it and clearing the entries ends it, so read it before doing either.
    const AnalyticsEvent& Last(Stream stream, const std::string& name) {
        const AnalyticsEvent* e = recorder->Last(stream, name);
        static const AnalyticsEvent none{"<none>", {}};
        return e ? *e : none;
    }
    // Timers and user properties pass through the same recorder, so only kEvent entries are taken.
    // An event sent to three streams leaves three entries, and the result keeps the order in which
    // they were recorded.
    std::vector<std::string> Streams(const std::string& name) {
        std::vector<std::string> out;
        for (const auto& e : recorder->entries)
            if (e.type == record_type::kEvent && e.event.name == name) out.emplace_back(StreamName(e.stream));
        return out;
    }

    std::shared_ptr<RecordingAnalytics> recorder = std::make_shared<RecordingAnalytics>();
};

TEST_F(LogEventTest, AnEventBuiltWhileAnotherIsBeingBuiltKeepsBothApart) {
    // The outer builder is kept in a variable so that a whole second event can be built and sent
    // between two of its parameters. If builders shared one parameter list, "b" would turn up in
    // Outer or "a" in Inner.
    LogEvent::Builder outer = Log().Track("Outer");
    outer.Add("a", 1);
    // Something reports an event of its own half-way through.
    Log().Track("Inner").Add("b", "x").Send(false);
    // Adding "c" after Inner has gone out shows that sending one event does not empty or close the
    // other.
    outer.Add("c", true).Send(false);
    // The order is that of Send, not of Track: Outer was begun first but is recorded second.
    ASSERT_EQ(recorder->Names(Stream::Product), (std::vector<std::string>{"Inner", "Outer"}));
    const AnalyticsEvent& inner = Last(Stream::Product, "Inner");
    const AnalyticsEvent& o = Last(Stream::Product, "Outer");
    // The sizes are asserted, not merely expected, because the lines after them index into the
    // lists.
    ASSERT_EQ(inner.params.size(), 1u);
    EXPECT_EQ(inner.params[0].name, "b");
    ASSERT_EQ(o.params.size(), 2u);
    EXPECT_EQ(o.params[0].name, "a");
    EXPECT_EQ(o.params[1].name, "c");
}

TEST_F(LogEventTest, TheLevelEventsKeepTheirTextsAndTheResetItsInvertedLevelType) {
    struct Case {
        const char* name;
        bool wonBefore;
        const char* levelType;
        const char* gameType;
    };
    // Texts are compared exactly, trailing spaces included: "Normal " and "Normal" are different
    // values, as are "New " and "New". The reset runs opposite to the start: before a win it says
    // "Repeat", after one "New ".
    const Case cases[] = {
        // Level 1 not won yet, then won (the cases run in this order).
        {"Level_Start", false, "New", "Normal "},   {"Level_generate", false, "Repeat", "Normal "},
        {"Level_Reset", false, "Repeat", "Normal"}, {"Level_Victory", false, "New", "Normal "},
        {"Level_Start", true, "Repeat", "Normal "}, {"Level_Reset", true, "New ", "Normal"},
        {"Level_Quit", true, "Repeat", "Normal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.wonBefore ? " won before" : " new"));
        // A star entry for level 1 is what makes it count as won. It stays for the rest of the
        // loop, so the rows with wonBefore false have to come first; the ContainsKey check keeps
        // later rows from adding the key twice.
        if (c.wonBefore && !DB::User().LevelStars.ContainsKey(1)) DB::User().LevelStars.Add(1, 3, true);
        const std::string name = c.name;
        // Generate, quit and victory take no level number, so a start of level 1 has to come
        // before them. The start event itself is left to the branch below, so that it is sent once
        // per case.
        if (name != "Level_Start") Log().Level_Start(true, 1);
        if (name == "Level_Start")
            Log().Level_Start(true, 1);
        else if (name == "Level_generate")
            Log().Level_Generate(false);
        else if (name == "Level_Reset")
            Log().Level_Reset(true, 1);
        else if (name == "Level_Quit")
            Log().Level_Quit();
        else
            Log().Level_Victory();
        // Entries from earlier cases are still in the recorder. Last searches from the end, so it
        // finds the event this case has just sent.
        const AnalyticsEvent& e = Last(Stream::Product, name);
        EXPECT_EQ(TextOf(e, "LevelType"), c.levelType);
        EXPECT_EQ(TextOf(e, "LevelGameType"), c.gameType);
        if (name == "Level_Reset") {
            EXPECT_EQ(TextOf(e, "ResetType"), "Manual ");
        }
    }
}

TEST_F(LogEventTest, EachEventReachesItsStreams) {
    Log().Level_Start(true, 1);
    Log().Level_Generate(false);
    Log().Game_Pause();
    // One call sends two differently named events: af_First_Login to attribution and app,
    // fb_First_Login to social.
    Log().FirstLogin();
    AdImpressionData impression;
    impression.Placement = "AdGetEnergy";
    Log().Ads_Impression_Revenue(&impression);
    Log().Ads_Impression_Revenue(nullptr);  // an absent record reports nothing
    EXPECT_EQ(Streams("Level_Start"), (std::vector<std::string>{"product", "attribution"}));
    EXPECT_EQ(Streams("Level_generate"), (std::vector<std::string>{"product", "attribution", "app"}));
    EXPECT_EQ(Streams("Game_Pause"), std::vector<std::string>{"product"});
    EXPECT_EQ(Streams("af_First_Login"), (std::vector<std::string>{"attribution", "app"}));
    EXPECT_EQ(Streams("fb_First_Login"), std::vector<std::string>{"social"});
    // A single "app" entry also proves that the call with nullptr recorded nothing, since a second
    // report would add a second entry.
    EXPECT_EQ(Streams("ad_impression_revenue"), std::vector<std::string>{"app"});
    // The level start begins the timers of its three endings.
    std::vector<std::string> timers;
    // A timer entry carries the name of the event it will time. No ending is reported in this
    // test, so these names come from starting the level, not from ending it.
    for (const auto& e : recorder->entries)
        if (e.type == record_type::kTimeEvent) timers.push_back(e.event.name);
    EXPECT_EQ(timers, (std::vector<std::string>{"Level_Quit", "Level_Victory", "Level_Reset"}));
}

TEST_F(LogEventTest, TheLevelAndAdvertEventsSendTheirParametersInTheirOrder) {
    // The reports read the parameters by position as well as by name: each event keeps its list.
    AdImpressionData impression;
    impression.Placement = "AdGetEnergy";
    struct Case {
        const char* name;
        Stream stream;
        std::vector<std::string> params;
    };
    const std::vector<std::string> common{"Level_ID", "IsNew"};
    // Takes the list by value and appends the common parameters to that copy, so Level_ID and
    // IsNew are expected last. Level_Quit, for example, has seven of its own and is compared
    // against nine.
    auto with = [&](std::vector<std::string> params) {
        params.insert(params.end(), common.begin(), common.end());
        return params;
    };
    const Case cases[] = {
        {"Level_Reset", Stream::Product,
         with({"OriginalLevel_ID", "LevelGameType", "LevelType", "ResetType", "UseSteps", "ResetTime",
               "RailPlaceNum", "CurrentRailPlaceNum", "CurrentSuperRailNum"})},
        {"Level_Quit", Stream::Product,
         with({"OriginalLevel_ID", "ChapterID", "LevelType", "LevelGameType", "UseSteps", "ResetTime",
               "RailPlaceNum"})},
        {"Level_Victory", Stream::Product,
         with({"OriginalLevel_ID", "ChapterID", "LevelType", "LevelGameType", "StarNum", "UseSteps",
               "ResetTime", "RailPlaceNum", "CurrentRailPlaceNum", "CurrentSuperRailNum"})},
        {"Ads_Suc_Impression", Stream::Product,
         with({"ChapterID", "AdsType", "AdNetwork", "Precision", "Value", "Currency", "OpenUi", "Number"})},
        {"Ads_Interstitial_Impression", Stream::Product,
         with({"ChapterID", "AdsType", "AdNetwork", "Precision", "Value", "Currency", "Times"})},
        {"ad_impression_revenue",
         Stream::App,
         {"ad_platform", "ad_source", "ad_unit_name", "ad_format", "value", "currency", "precision"}},
        {"house_sdk_postbacks",
         Stream::Product,
         {"ad_source", "ad_unit_name", "ad_format", "value", "currency", "precision"}},
    };
    // The level is started first so that reset, quit and victory have one to report on. All events
    // are sent before any is compared, which works because each row looks up a different name.
    Log().Level_Start(true, 1);
    Log().Level_Reset(true, 1);
    Log().Level_Quit();
    Log().Level_Victory();
    Log().Ads_RewardImpression(&impression);
    Log().Ads_InterstitialImpression(&impression);
    Log().Ads_Impression_Revenue(&impression);
    Log().Ads_Impression_Postback(&impression);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> names;
        // Looping straight over the result is sound only because Last returns a reference; a
        // returned copy could be destroyed before the loop reads it. If the event was never sent,
        // the placeholder leaves names empty and the comparison below fails.
        for (const AnalyticsParam& p : Last(c.stream, c.name).params)
            names.push_back(p.name);
        EXPECT_EQ(names, c.params);
    }
}

TEST_F(LogEventTest, TheTwentiethRewardedImpressionIsAMilestoneAndTheTwentyFirstIsNot) {
    struct Case {
        int impression;
        std::vector<std::string> attribution;
        std::vector<std::string> social;
    };
    // 20 and 25 are milestones and add a second event with the number in its name; 21 lies between
    // them and sends the plain event alone.
    const Case cases[] = {
        {20, {"af_AdRewardAD", "af_AdRewardAD_20"}, {"fb_AdRewardAD", "fb_AdRewardAD_20"}},
        {21, {"af_AdRewardAD"}, {"fb_AdRewardAD"}},
        {25, {"af_AdRewardAD", "af_AdRewardAD_25"}, {"fb_AdRewardAD", "fb_AdRewardAD_25"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.impression);
        // The call adds one to the stored count before reporting, so the count is set one lower:
        // 19 becomes 20.
        DB::Track().SetAfAdRewardAD(c.impression - 1);
        // Whole lists of names are compared below, so events from the case before must be gone.
        recorder->entries.clear();
        Log().Milestone_AdRewardAD();
        EXPECT_EQ(DB::Track().AfAdRewardAD(), c.impression);
        EXPECT_EQ(recorder->Names(Stream::Attribution), c.attribution);
        EXPECT_EQ(recorder->Names(Stream::Social), c.social);
        const AnalyticsEvent& e = Last(Stream::Attribution, "af_AdRewardAD");
        ASSERT_NE(e.Find("AdRewardAD"), nullptr);
        EXPECT_EQ(std::get<std::int64_t>(*e.Find("AdRewardAD")), c.impression);
    }
}

TEST_F(LogEventTest, BagChangesWithAPlaceBecomeCoinAndItemEvents) {
    // The listener has to be in place before the first Modify, as the test itself never calls
    // LogEvent for these events.
    LogEventItem::Init();
    DB::Bag().SetMoney(200);
    struct Case {
        PropID prop;
        int delta;
        std::vector<std::string> events;
    };
    // The sign of the change picks between Get and Use, while energy and a change of zero report
    // nothing. The rows share one bag, so two Track items are added before one is used, and money
    // goes from 200 to 150 to 180.
    const Case cases[] = {
        {PropID::Money, -50, {"Coins_Use"}},
        {PropID::Money, 30, {"Coins_Get"}},
        {PropID::Track, 2, {"Item_Get"}},
        {PropID::Track, -1, {"Item_Use"}},
        {PropID::Energy, 1, {}},
        {PropID::Money, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.prop)) + " " + std::to_string(c.delta));
        recorder->entries.clear();
        DB::Bag().Modify(c.prop, c.delta, "Gold");
        EXPECT_EQ(recorder->Names(Stream::Product), c.events);
    }
    // The loop has already spent 50 coins, so the running total is put back to zero and the purse
    // to 200. The figures below then belong to one purchase: 50 used, 150 left.
    DB::Track().SetTotalUseGoldNum(0);
    DB::Bag().SetMoney(200);
    recorder->entries.clear();
    DB::Bag().Modify(PropID::Money, -50, "Gold");
    const AnalyticsEvent& use = Last(Stream::Product, "Coins_Use");
    // The change was -50, but the event reports the amount as a positive number.
    EXPECT_EQ(std::get<std::int64_t>(*use.Find("CoinNum")), 50);
    EXPECT_EQ(TextOf(use, "Type"), "Gold");
    EXPECT_EQ(DB::Track().TotalUseGoldNum(), 50);
    bool setMoney = false;
    // Looks for the user properties sent along with the purchase. Records lacking either property
    // are passed over, and the flag is assigned afresh at each match, so the last match decides.
    for (const auto& e : recorder->entries)
        if (e.type == record_type::kUserSet && e.event.Find("Money") && e.event.Find("UseMoneyNum")) {
            setMoney = std::get<std::int64_t>(*e.event.Find("Money")) == 150 &&
                       std::get<std::int64_t>(*e.event.Find("UseMoneyNum")) == 50;
        }
    EXPECT_TRUE(setMoney);
}

TEST_F(LogEventTest, TheFirstDayIsReportedOncePerDayOfTheYear) {
    platform::ManualClock& clock = *runtime().manualClock();
    const std::int64_t day = 24LL * 3600 * 1000;
    const std::int64_t start = 1772150400000;  // 2026-02-27 00:00 UTC
    struct Case {
        const char* what;
        std::int64_t at;
        bool firstDay;
    };
    // The rows build on each other, as each start is judged against the day remembered from the
    // one before. 27 February is day 58 of the year and 28 February day 59; 365 days later it is
    // 28 February 2027, day 59 again, so no new day is reported.
    const Case cases[] = {
        {"first start", start + 3600000, true},
        {"again that day", start + 20 * 3600000, false},
        {"next day", start + day, true},
        // Only the day of the year counts: a year on, the same day is not a new one.
        {"a year on", start + day + 365 * day, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clock.SetUnixMillis(c.at);
        recorder->entries.clear();
        // Calling Init again stands for another start of the game on the same saved data.
        // Start_Login is therefore expected every time, the first-day event only when the day
        // number has changed.
        LogEventLogin::Init();
        const std::vector<std::string> names = recorder->Names(Stream::Product);
        EXPECT_EQ(std::count(names.begin(), names.end(), "LoginDaily_FirstDay"), c.firstDay ? 1 : 0);
        EXPECT_EQ(std::count(names.begin(), names.end(), "Start_Login"), 1);
        EXPECT_EQ(TextOf(Last(Stream::App, "Start_Login"), "LogType"), "app");
    }
}

TEST(AnalyticsLineTest, BadTextAndOddNumbersStillMakeAValidLine) {
    struct Case {
        AnalyticsValue value;
        const char* json;
    };
    // JSON has no NaN or infinity, so both become null. The text with the bad byte is split into
    // two literals because "b" would otherwise be read as another digit of the hex escape.
    const Case cases[] = {
        {std::string("ok"), R"("v":"ok")"},
        {std::string("a\xff"
                     "b"),
         "\"v\":\"a\xef\xbf\xbd"
         "b\""},                                              // U+FFFD for the bad byte
        {std::string("\xe4\xb8"), "\"v\":\"\xef\xbf\xbd\""},  // a character cut short
        {std::nan(""), R"("v":null)"},
        {HUGE_VAL, R"("v":null)"},
        {1.5, R"("v":1.5)"},
        {std::int64_t{-3}, R"("v":-3)"},
        {true, R"("v":true)"},
    };
    for (const Case& c : cases) {
        // The event name ends in a lone lead byte, so names are tested with broken text as well as
        // values. That is why the prefix checked below stops right after the E.
        const std::string line = AnalyticsLine(1767225600123, 7, "event", {"E\xc3", {{"v", c.value}}});
        EXPECT_NE(line.find(c.json), std::string::npos) << line;
        // Searching backwards from position 0 can match only at the start, so this checks a prefix
        // and with it the order of the keys. The 123 left over in the milliseconds shows up as
        // ".123Z".
        EXPECT_EQ(line.rfind(R"({"ts":"2026-01-01T00:00:00.123Z","seq":7,"type":"event","name":"E)", 0), 0u)
            << line;
    }
}

}  // namespace
}  // namespace quillo::test
