#pragma once
// The game's delayed calls. TimeManager keeps the default scheduler and every scheduler made with
// NewDelayCallback (all sharing one entry pool) and runs them once per frame, in creation order, in the
// frame loop's DelayedCalls phase. The step is driven by TimeBehaviour, a component on the persistent
// scene object "TimeManager" that is created on the first call and survives screen switches.
//
// The schedulers belong to the game context rather than to the driver object, so a scheduler handed
// out by NewDelayCallback stays valid for the whole context even if the scene is cleared; the driver is
// then recreated on the next call and pending calls carry on.

#include <functional>
#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/FrameLoop.h"
#include "platform/Object.h"
#include "timing/DelayCallBack.h"

namespace quillo {

class TimeManager {
public:
    class TimeBehaviour;

    // Schedules callback on the default scheduler, time real seconds from now. Returns the id for
    // CancelInvoke, or 0 on failure.
    static int SetupInvoke(double time, std::function<void()> callback);
    // Cancels a call of the default scheduler. Ids are per scheduler: an id from another scheduler
    // cancels whatever call of the default scheduler has that number.
    static void CancelInvoke(int id);
    // A new scheduler sharing the pool, run every frame from now on for the life of the context.
    static DelayCallBack& NewDelayCallback();
    // The default scheduler.
    static DelayCallBack& Default();
    // The driver component, created (on a new persistent "TimeManager" object) when missing.
    static TimeBehaviour& Driver();

    // Runs every scheduler once, in creation order. A callback that throws ends the pass.
    void RunSchedulers();

    // Made by the game context on first use; reach it through the static calls above.
    TimeManager();
    ~TimeManager();
    TimeManager(const TimeManager&) = delete;
    TimeManager& operator=(const TimeManager&) = delete;

private:
    static TimeManager& Instance();
    void EnsureDriver();

    std::shared_ptr<ActionEventPool> _pool;
    std::vector<std::unique_ptr<DelayCallBack>> _cache;
    DelayCallBack* _delayCallBack = nullptr;
    platform::Ref<TimeBehaviour> _driver;
};

// Registers the frame step while enabled; removes it when disabled or destroyed.
class TimeManager::TimeBehaviour final : public platform::Component {
public:
    explicit TimeBehaviour(TimeManager& manager) : _manager(&manager) {}
    ~TimeBehaviour() override;

    bool HasFrameStep() const { return _registered; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class TimeManager;
    void Register();
    void Unregister();
    // The manager is going away before the scene: stop driving it.
    void Detach();

    TimeManager* _manager;
    platform::FrameLoop* _loop = nullptr;
    platform::FrameLoop::StepId _step = 0;
    bool _registered = false;
};

}  // namespace quillo
