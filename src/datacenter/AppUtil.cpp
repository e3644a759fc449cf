/*
 * Keeps separate listener lists for pause, focus and quit in one shared instance, along with a
 * cached delay scheduler. Registering returns an id that the matching remove function takes, and
 * the three lists are handed the same id counter. The Application functions call the listeners of
 * their list in turn.
 */
#include "datacenter/AppUtil.h"

#include "timing/TimeManager.h"
#include "util/Singleton.h"

namespace quillo {

AppUtil& AppUtil::Self() {
    return Singleton<AppUtil>::Instance();
}

int AppUtil::OnAppPause(std::function<void(bool)> listener) {
    AppUtil& self = Self();
    return self._pause.Add(std::move(listener), self._lastId);
}
void AppUtil::RemoveAppPause(int id) {
    Self()._pause.Remove(id);
}

int AppUtil::OnAppFocus(std::function<void(bool)> listener) {
    AppUtil& self = Self();
    return self._focus.Add(std::move(listener), self._lastId);
}
void AppUtil::RemoveAppFocus(int id) {
    Self()._focus.Remove(id);
}

int AppUtil::OnAppQuit(std::function<void()> listener) {
    AppUtil& self = Self();
    return self._quit.Add(std::move(listener), self._lastId);
}
void AppUtil::RemoveAppQuit(int id) {
    Self()._quit.Remove(id);
}

void AppUtil::ApplicationPause(bool paused) {
    // The loop runs over a copy, so a listener may add or remove listeners while it is called. One
    // removed during the round is still called in it, and one added waits for the next.
    auto entries = Self()._pause.entries;
    for (auto& [id, listener] : entries)
        listener(paused);
}

void AppUtil::ApplicationFocus(bool focused) {
    auto entries = Self()._focus.entries;
    for (auto& [id, listener] : entries)
        listener(focused);
}

void AppUtil::ApplicationQuit() {
    auto entries = Self()._quit.entries;
    for (auto& [id, listener] : entries)
        listener();
}

quillo::DelayCallBack& AppUtil::DelayCallBack() {
    AppUtil& self = Self();
    // The scheduler belongs to the TimeManager of this context and stays valid as long as it does.
    if (!self._delayCallBack || !GameContext::Current().Find<TimeManager>()) {
        self._delayCallBack = &TimeManager::NewDelayCallback();
    }
    return *self._delayCallBack;
}

}  // namespace quillo
