#pragma once
// A run of the game on a manual clock with the player records created and loaded from a preference
// store in a fresh data folder. Restart() ends the run and starts another on the same folder. The
// analytics seam records what it is sent; BusLog records named events of the keys it is told.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "datacenter/DataManager.h"
#include "datacenter/PlayerPrefsOperator.h"
#include "economy/AnalyticsSeam.h"
#include "economy/DB.h"
#include "events/EventMgr.h"
#include "platform/Runtime.h"
#include "platform/prefs/PrefsStore.h"
#include "support/TempDir.h"
#include "support/ZoneScope.h"
#include "timing/DateTime.h"
#include "util/GameContext.h"

namespace quillo::test {

class RecordingSink final : public IAnalyticsSink {
public:
    void Send(const AnalyticsEvent& event) override { events.push_back(event); }
    std::vector<const AnalyticsEvent*> Named(const std::string& name) const {
        std::vector<const AnalyticsEvent*> out;
        for (const AnalyticsEvent& e : events) {
            if (e.name == name) out.push_back(&e);
        }
        return out;
    }
    std::vector<AnalyticsEvent> events;
};

inline std::int64_t IntParam(const AnalyticsEvent& e, const std::string& name) {
    const AnalyticsValue* v = e.Find(name);
    if (!v || !std::holds_alternative<std::int64_t>(*v)) {
        ADD_FAILURE() << e.name << " has no whole-number parameter " << name;
        return 0;
    }
    return std::get<std::int64_t>(*v);
}
inline std::string TextParam(const AnalyticsEvent& e, const std::string& name) {
    const AnalyticsValue* v = e.Find(name);
    if (!v || !std::holds_alternative<std::string>(*v)) {
        ADD_FAILURE() << e.name << " has no text parameter " << name;
        return {};
    }
    return std::get<std::string>(*v);
}

// Named events as lines of text: "Update.Track 5 3", "TrackUpdateItem Track 5 3 SuperRail".
class BusLog {
public:
    void ListenCounts(const std::string& key) {
        EventMgr::On(key, BusHandler::Bind(this, _slot++, [this, key](int a, int b) {
                         lines.push_back(key + " " + std::to_string(a) + " " + std::to_string(b));
                     }));
    }
    void ListenBare(const std::string& key) {
        EventMgr::On(key, BusHandler::Bind(this, _slot++, [this, key]() { lines.push_back(key); }));
    }
    void ListenItems() {
        EventMgr::On(
            "TrackUpdateItem",
            BusHandler::Bind(this, _slot++, [this](PropID id, int a, int b, const std::string& place) {
                lines.push_back("TrackUpdateItem " + KeyText(id) + " " + std::to_string(a) + " " +
                                std::to_string(b) + " " + place);
            }));
    }
    std::vector<std::string> lines;

private:
    std::uintptr_t _slot = 1;
};

class RecordsFixture : public testing::Test {
protected:
    RecordsFixture() { Start(); }

    // A new run: context, records created, stored values loaded, a recording analytics sink.
    void Start() {
        StartContext();
        DB::Init();
        DataManager::I().LoadData();
    }
    // A new run whose records are created but not loaded yet.
    void StartContext() {
        platform::RuntimeOptions options;
        options.assetsDir = assets.path();
        options.dataDir = data.path();
        options.appVersion = "1.0.0";
        _context.emplace(platform::Runtime::CreateHeadless(options));
        if (_wallMillis) clock().SetUnixMillis(*_wallMillis);
        sink = std::make_shared<RecordingSink>();
        AnalyticsSeam::SetSink(sink);
    }
    void Stop() {
        if (_context) _wallMillis = clock().UnixMillis();
        _context.reset();
    }
    void Restart() {
        Stop();
        Start();
    }

    platform::ManualClock& clock() { return *_context->Runtime().manualClock(); }
    // Puts the wall clock on a local reading (in the zone in force).
    void SetLocalNow(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
        clock().SetUnixMillis(DateTime(y, mo, d, h, mi, s, 0, DateTimeKind::Local).UnixMillis());
    }
    void SetUtcNow(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
        clock().SetUnixMillis(DateTime(y, mo, d, h, mi, s, 0, DateTimeKind::Utc).UnixMillis());
    }
    void AdvanceSeconds(std::int64_t seconds) {
        clock().SetUnixMillis(clock().UnixMillis() + seconds * 1000);
    }

    platform::PrefsStore& store() { return PlayerPrefsOperator::Store(); }
    const platform::PrefValue* Stored(const std::string& key) { return store().Find(key); }
    // Writes entries as a previous run of the game would have left them, then starts a run.
    void StartWithStore(const std::map<std::string, platform::PrefValue>& entries) {
        Stop();
        {
            auto file = platform::PrefsStore::Open(platform::PrefsStore::PathIn(data.path()));
            ASSERT_TRUE(file);
            for (const auto& [key, value] : entries)
                ASSERT_TRUE(file->Set(key, value));
        }
        Start();
    }

    TempDir data;
    TempDir assets;
    std::shared_ptr<RecordingSink> sink;

private:
    std::optional<GameContext> _context;
    std::optional<std::int64_t> _wallMillis;
};

}  // namespace quillo::test
