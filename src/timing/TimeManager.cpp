/*
 * Connects the delayed-call schedulers to the frame loop. The static calls go through Instance,
 * which fetches the manager from the game context and makes sure a driver component exists; the
 * driver's frame step then calls RunSchedulers. Manager and driver may go away in either order:
 * the manager recreates a missing driver on the next call, and its destructor detaches one that is
 * still there.
 */
#include "timing/TimeManager.h"

#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "util/GameContext.h"

namespace quillo {
namespace {
constexpr const char* kDriverObjectName = "TimeManager";
}

TimeManager::TimeManager() : _pool(std::make_shared<ActionEventPool>()) {
    auto& clock = GameContext::Current().Runtime().clock();
    _cache.push_back(std::make_unique<DelayCallBack>(clock, _pool));
    // The raw pointer stays valid as _cache grows, because the vector moves only the unique_ptrs
    // and not the schedulers. The same holds for references returned by NewDelayCallback.
    _delayCallBack = _cache.front().get();
}

TimeManager::~TimeManager() {
    if (TimeBehaviour* driver = _driver.Get()) driver->Detach();
}

TimeManager& TimeManager::Instance() {
    TimeManager& manager = GameContext::Current().Get<TimeManager>();
    manager.EnsureDriver();
    return manager;
}

void TimeManager::EnsureDriver() {
    if (_driver) return;
    platform::Scene& scene = GameContext::Current().Runtime().scene();
    platform::SceneObject* object = scene.CreateObject(kDriverObjectName);
    scene.MarkPersistent(object);
    _driver = object->AddComponent<TimeBehaviour>(*this);
}

int TimeManager::SetupInvoke(double time, std::function<void()> callback) {
    return Instance()._delayCallBack->Add(time, std::move(callback));
}

void TimeManager::CancelInvoke(int id) {
    Instance()._delayCallBack->Remove(id);
}

DelayCallBack& TimeManager::NewDelayCallback() {
    TimeManager& manager = Instance();
    auto& clock = GameContext::Current().Runtime().clock();
    manager._cache.push_back(std::make_unique<DelayCallBack>(clock, manager._pool));
    return *manager._cache.back();
}

DelayCallBack& TimeManager::Default() {
    return *Instance()._delayCallBack;
}

TimeManager::TimeBehaviour& TimeManager::Driver() {
    return *Instance()._driver.Get();
}

void TimeManager::RunSchedulers() {
    // By index: a callback may add a scheduler, which then runs in this same pass.
    for (size_t i = 0; i < _cache.size(); ++i)
        _cache[i]->Update();
}

TimeManager::TimeBehaviour::~TimeBehaviour() {
    Unregister();
}

void TimeManager::TimeBehaviour::OnEnable() {
    Register();
}
void TimeManager::TimeBehaviour::OnDisable() {
    Unregister();
}
void TimeManager::TimeBehaviour::OnDestroy() {
    Unregister();
}

void TimeManager::TimeBehaviour::Register() {
    // Enabling twice must not add a second step, or the schedulers would run twice a frame. After
    // Detach there is no manager, so enabling again adds nothing.
    if (_registered || !_manager) return;
    _loop = &runtime().frameLoop();
    _step = _loop->AddStep(platform::FramePhase::DelayedCalls, kDriverObjectName,
                           [this](const platform::FrameTime&) {
                               if (_manager) _manager->RunSchedulers();
                           });
    _registered = true;
}

void TimeManager::TimeBehaviour::Unregister() {
    // Disable, destroy, the destructor and Detach all come here; the flag lets only the first of
    // them remove the step.
    if (!_registered) return;
    _loop->RemoveStep(_step);
    _registered = false;
}

void TimeManager::TimeBehaviour::Detach() {
    Unregister();
    _manager = nullptr;
}

}  // namespace quillo
