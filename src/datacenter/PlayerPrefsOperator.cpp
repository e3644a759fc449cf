/*
 * Passes typed reads and writes to one preference store and decides when that store is flushed.
 * The static calls reach their shared state through Self, and Store opens the default store on
 * demand. Changes made through the setters and deletes here go to the store first and then ask
 * ScheduleFlush for a delayed flush, with a flag that lets many writes share one call. The delayed
 * call and the pause listener may outlive the instance, so they reach it through a weak handle.
 */
#include "datacenter/PlayerPrefsOperator.h"

#include "datacenter/AppUtil.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "timing/DelayCallBack.h"
#include "util/Singleton.h"

namespace quillo {

// The instance is the only lasting owner of this handle, so weak copies fail to lock once it is
// destroyed.
PlayerPrefsOperator::PlayerPrefsOperator() : _self(std::make_shared<PlayerPrefsOperator*>(this)) {}

// The pause listener and a pending timed flush hold this instance weakly and turn into no-ops; other
// instances of the context may already be gone, so they are not touched here.
PlayerPrefsOperator::~PlayerPrefsOperator() = default;

PlayerPrefsOperator& PlayerPrefsOperator::Self() {
    return Singleton<PlayerPrefsOperator>::Instance();
}

int32_t PlayerPrefsOperator::AutoSaveIntervalTime() {
    return Self()._autoSaveIntervalTime;
}
void PlayerPrefsOperator::SetAutoSaveIntervalTime(int32_t seconds) {
    Self()._autoSaveIntervalTime = seconds;
}

void PlayerPrefsOperator::OpenDefaultStore() {
    const std::string& dataDir = GameContext::Current().Runtime().resources().dataDir();
    if (dataDir.empty()) {
        platform::Log::Error(
            "preference store: no user data folder; settings and progress last for this run only");
        _store = platform::PrefsStore::OpenInMemory();
        return;
    }
    _store = platform::PrefsStore::Open(platform::PrefsStore::PathIn(dataDir));
}

platform::PrefsStore& PlayerPrefsOperator::Store() {
    PlayerPrefsOperator& self = Self();
    // Also covers UseStore with a null pointer: the next access opens the default store again.
    if (!self._store) self.OpenDefaultStore();
    return *self._store;
}

void PlayerPrefsOperator::UseStore(std::unique_ptr<platform::PrefsStore> store) {
    // A pending timed flush is not cancelled; it looks up _store when it runs and so flushes the
    // new one.
    Self()._store = std::move(store);
}

void PlayerPrefsOperator::SetValue(std::string_view key, ValueRef value) {
    if (key.empty()) return;
    Store().Set(key, value.Encode());
    PrefsSave();
}

void PlayerPrefsOperator::SetString(std::string_view key, std::string_view value) {
    if (key.empty()) return;
    Store().SetString(key, value);
    PrefsSave();
}

bool PlayerPrefsOperator::GetBool(std::string_view key, bool def) {
    // Only 1 counts as true: a stored 2 reads as false, whatever def is.
    return Store().GetInt(key, def ? 1 : 0) == 1;
}
int32_t PlayerPrefsOperator::GetInt(std::string_view key, int32_t def) {
    return Store().GetInt(key, def);
}
float PlayerPrefsOperator::GetFloat(std::string_view key, float def) {
    return Store().GetFloat(key, def);
}
std::string PlayerPrefsOperator::GetString(std::string_view key, std::string_view def) {
    return Store().GetString(key, def);
}
bool PlayerPrefsOperator::IsHave(std::string_view key) {
    return Store().HasKey(key);
}

void PlayerPrefsOperator::DeleteKey(std::string_view key) {
    Store().DeleteKey(key);
    PrefsSave();
}

void PlayerPrefsOperator::DeleteAll() {
    Store().DeleteAll();
    PrefsSave();
}

void PlayerPrefsOperator::Save() {
    // Leaves a pending timed flush in place, which still runs later.
    Store().Flush();
}

void PlayerPrefsOperator::PrefsSave() {
    Self().ScheduleFlush();
}

void PlayerPrefsOperator::ScheduleFlush() {
    PlayerPrefsOperator& self = *this;
    // The delay counts from the first write and is not extended: with 60 seconds, writes at 0, 10
    // and 59 share the flush at 60. A new interval applies from the next scheduling on.
    if (self._autoSaveIntervalTime == 0 || self._bPrefsSaveWaiting) return;
    self._bPrefsSaveWaiting = true;
    std::weak_ptr<PlayerPrefsOperator*> weak = self._self;
    const int id = AppUtil::DelayCallBack().Add(static_cast<double>(self._autoSaveIntervalTime), [weak] {
        std::shared_ptr<PlayerPrefsOperator*> alive = weak.lock();
        if (!alive) return;
        PlayerPrefsOperator& op = **alive;
        // Cleared before the flush, because ScheduleFlush below returns at once while the flag is
        // set and the retry would be lost.
        op._bPrefsSaveWaiting = false;
        // Writes that could not reach the file (a full disk) are tried again at the next timed flush.
        if (op._store && !op._store->Flush() && !op._store->saving()) op.ScheduleFlush();
    });
    // Without a scheduled call the next write must be able to try again.
    if (id == 0) self._bPrefsSaveWaiting = false;
}

void PlayerPrefsOperator::RegisterApplicationEvent() {
    PlayerPrefsOperator& self = Self();
    // Without this guard each further call would add another listener and another flush per pause.
    if (self._isRegisterEnd) return;
    self._isRegisterEnd = true;
    std::weak_ptr<PlayerPrefsOperator*> weak = self._self;
    AppUtil::OnAppPause([weak](bool paused) {
        std::shared_ptr<PlayerPrefsOperator*> alive = weak.lock();
        // Resuming the app also arrives here, with paused false, and needs no flush.
        if (!paused || !alive) return;
        PlayerPrefsOperator& op = **alive;
        // Uses _store directly, since Store() would open a store just to flush nothing.
        if (op._store) op._store->Flush();
    });
}

bool PlayerPrefsOperator::IsSaveWaiting() {
    return Self()._bPrefsSaveWaiting;
}
bool PlayerPrefsOperator::IsRegisterEnd() {
    return Self()._isRegisterEnd;
}

}  // namespace quillo
