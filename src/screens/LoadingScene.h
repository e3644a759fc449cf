#pragma once
// The loading screen's controller. When it starts it creates the player records, fills the two step
// lists from the loading plan, and starts the configuration check beside a counter that runs from 0 to
// 3 over 3 seconds of real time. Whichever ends first starts the loading routine, once: every start
// step in its own frame, the player's data, every end step in its own frame, then the switch to the
// next screen. The bar shows the steps done out of fMax (the counter's seconds count as steps), the text
// the whole percent.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screens/LoadingPlan.h"
#include "ui/Authoring.h"

namespace quillo {

class LoadingScene : public platform::Component {
public:
    static constexpr const char* kPath = "LoadScene";
    static constexpr float kCounterSeconds = 3.0f;

    explicit LoadingScene(const Authoring<LoadingScene>& authoring = {}) {
        if (authoring) authoring(*this);
    }

    // --- authored ---
    platform::Ref<platform::ui::Image> imgProgress;
    platform::Ref<platform::ui::Text> textProgress;
    // Shown from the screen's second frame (a title, pictures): the first frame draws little.
    platform::Ref<platform::SceneObject> tfDecor;

    void AddProgressMax(float value) { fMax += value; }
    void AddProgressMaxS(LoadingPlan::Step step);
    void AddProgressMaxE(LoadingPlan::Step step);
    void AddProgress();

    float fMax = 0.0f;
    float fCur = 0.0f;
    float usedTime = 0.0f;

    // The fill shown (0..1) and whether the routine has begun and has finished.
    float fill() const;
    bool routineStarted() const { return _routineStarted; }
    bool routineDone() const { return _routineDone; }

protected:
    void Awake() override;
    void Start() override;
    void Update(float deltaTime) override;

private:
    void Redraw(float extra = 0.0f);
    double Now() const;
    // From the check's end or the counter's: the first one starts the routine, a later one does nothing.
    void StartRoutine();
    void BuildRoutine();

    LoadingPlan _plan;
    std::vector<LoadingPlan::Step> _func_start;
    std::vector<LoadingPlan::Step> _func_end;
    // The routine as one action a frame.
    std::vector<LoadingPlan::Step> _frames;
    size_t _nextFrame = 0;
    std::int64_t _startFrame = 0;
    bool _counting = false;
    double _counterStart = 0.0;
    bool _routineStarted = false;
    bool _routineDone = false;
    // Outlives this component in the check's finish callback, which asks it before touching anything.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace quillo
