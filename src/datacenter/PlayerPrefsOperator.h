#pragma once
// The typed front end over the preference store (see ValueCodec.h for the encodings), with the flush
// policy: a write schedules one flush AutoSaveIntervalTime seconds later unless one is pending, and a
// pause of the app flushes at once. While writes cannot reach the file, each timed flush that finds
// them still pending schedules the next, so they are tried until they are stored. Every write is
// committed to the store when it is made; a flush is the checkpoint that also makes it safe against a
// power loss.
//
// The store is the file PrefsStore::PathIn(runtime.resources().dataDir()), opened on first use; tests
// and tools can hand in another with UseStore. State is per game context.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "datacenter/ValueCodec.h"
#include "platform/prefs/PrefsStore.h"

namespace quillo {

class PlayerPrefsOperator {
public:
    static constexpr int32_t kDefaultAutoSaveIntervalTime = 60;

    // Made by the game context on first use; reach it through the static calls.
    PlayerPrefsOperator();
    ~PlayerPrefsOperator();
    PlayerPrefsOperator(const PlayerPrefsOperator&) = delete;
    PlayerPrefsOperator& operator=(const PlayerPrefsOperator&) = delete;

    // Seconds from the first unflushed write to the timed flush; 0 disables timed flushes.
    static int32_t AutoSaveIntervalTime();
    static void SetAutoSaveIntervalTime(int32_t seconds);

    // Stores value with the encoding of its type, then schedules the timed flush. Nothing for an
    // empty key.
    template <class TV>
    static void Set(std::string_view key, const TV& value) {
        SetValue(key, ValueRef::Of(value));
    }
    static void SetValue(std::string_view key, ValueRef value);
    // Stores obj as JSON text, whatever its type; schedules no flush. Nothing for an empty key.
    template <class T>
    static void SetObject(std::string_view key, const T& obj) {
        if (!key.empty()) Store().SetString(key, JsonCodec<T>::ToJson(obj).Dump());
    }
    static void SetString(std::string_view key, std::string_view value);

    // The stored value decoded as T: a scalar always gives a value (its zero when the key is absent or
    // holds another kind); a JSON-encoded type gives nothing for an empty or unusable text.
    template <class T>
    static std::optional<T> Get(std::string_view key) {
        return ValueCodec<T>::Decode(Store().Find(key));
    }
    // The integer entry (def as 1 or 0 when absent) equals 1.
    static bool GetBool(std::string_view key, bool def);
    static int32_t GetInt(std::string_view key, int32_t def = 0);
    static float GetFloat(std::string_view key, float def = 0.0f);
    static std::string GetString(std::string_view key, std::string_view def = {});
    static bool IsHave(std::string_view key);

    // Removes one key / every key, then schedules the timed flush.
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Flushes the store now.
    static void Save();
    // Schedules the timed flush (once until it has run).
    static void PrefsSave();
    // Registers the flush on pause, on the first call only.
    static void RegisterApplicationEvent();

    static bool IsSaveWaiting();
    static bool IsRegisterEnd();

    static platform::PrefsStore& Store();
    // Replaces the store; the previous one is closed.
    static void UseStore(std::unique_ptr<platform::PrefsStore> store);

private:
    static PlayerPrefsOperator& Self();
    void OpenDefaultStore();
    void ScheduleFlush();

    std::unique_ptr<platform::PrefsStore> _store;
    int32_t _autoSaveIntervalTime = kDefaultAutoSaveIntervalTime;
    bool _bPrefsSaveWaiting = false;
    bool _isRegisterEnd = false;
    // The pause listener and pending delayed calls hold it weakly: they do nothing once this instance
    // is gone.
    std::shared_ptr<PlayerPrefsOperator*> _self;
};

}  // namespace quillo
