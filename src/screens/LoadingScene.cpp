#include "screens/LoadingScene.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "ui/UISeams.h"
#include "util/GameContext.h"

namespace quillo {

void LoadingScene::AddProgressMaxS(LoadingPlan::Step step) {
    fMax += 1.0f;
    if (step) _func_start.push_back(std::move(step));
}

void LoadingScene::AddProgressMaxE(LoadingPlan::Step step) {
    fMax += 1.0f;
    _func_end.push_back(std::move(step));
}

void LoadingScene::AddProgress() {
    fCur += 1.0f;
    Redraw();
}

float LoadingScene::fill() const {
    if (fMax <= 0.0f) return 0.0f;
    return std::clamp(fCur / fMax, 0.0f, 1.0f);
}

void LoadingScene::Redraw(float extra) {
    const float value = fMax > 0.0f ? std::clamp((fCur + extra) / fMax, 0.0f, 1.0f) : 0.0f;
    if (platform::ui::Image* bar = imgProgress.Get()) bar->SetFillAmount(value);
    if (platform::ui::Text* text = textProgress.Get()) {
        const int percent = static_cast<int>(std::floor(value * 100.0f + 1e-4f));
        text->SetText(UILanguage::Get("Loading_Progress", {std::to_string(percent) + "%"}));
    }
}

double LoadingScene::Now() const {
    return _plan.realClock ? _plan.realClock->RealtimeSinceStartup()
                           : runtime().clock().RealtimeSinceStartup();
}

// The screen's first picture already shows an empty bar and "0%".
void LoadingScene::Awake() {
    Redraw();
}

void LoadingScene::Start() {
    if (platform::SceneObject* decor = tfDecor.Get()) decor->SetActive(true);
    if (GameContext::HasCurrent()) _plan = GameContext::Current().Get<LoadingPlan>();
    if (_plan.initRecords) _plan.initRecords();
    Redraw();
    if (_plan.initAnalytics) _plan.initAnalytics();

    // One step for the counter's start, one between the lists, one after them: with the two start and
    // two end steps of the game that makes 7, of which the counter fills at most 3.
    AddProgressMax(1.0f);
    for (auto& step : _plan.startSteps)
        AddProgressMaxS(step);
    AddProgressMax(1.0f);
    for (auto& step : _plan.endSteps)
        AddProgressMaxE(step);
    AddProgressMax(1.0f);

    _counting = true;
    _counterStart = Now();
    if (!_plan.checkVersion) {
        StartRoutine();
        return;
    }
    std::weak_ptr<bool> alive = _alive;
    _plan.checkVersion([this, alive] {
        if (alive.expired()) return;
        StartRoutine();
    });
}

void LoadingScene::Update(float) {
    if (_counting) {
        // Real seconds since the counter started: a frame that stalled counts in full.
        usedTime = static_cast<float>(std::min<double>(kCounterSeconds, Now() - _counterStart));
        fCur = usedTime;
        Redraw();
        if (usedTime >= kCounterSeconds) {
            platform::Log::Info("loading: the configuration check did not end within 3 s; loading goes on");
            if (_plan.abandonCheck) _plan.abandonCheck();
            StartRoutine();
        }
    }
    if (!_routineStarted || _routineDone) return;
    // The routine begins on the frame after the one that started it, then runs one action a frame.
    if (runtime().time().frameCount <= _startFrame) return;
    if (_nextFrame < _frames.size()) {
        const size_t index = _nextFrame++;
        if (_frames[index]) _frames[index]();
    }
    if (_nextFrame >= _frames.size()) {
        _routineDone = true;
        if (_plan.loaded) _plan.loaded();
    }
}

void LoadingScene::StartRoutine() {
    if (_routineStarted) return;
    _routineStarted = true;
    _counting = false;
    _startFrame = runtime().time().frameCount;
    BuildRoutine();
}

void LoadingScene::BuildRoutine() {
    // Each entry is the work of one frame. The player's data goes with the last start step (or, without
    // start steps, with the first frame), and a frame of its own follows it.
    _frames.clear();
    auto loadData = [this] {
        AddProgress();
        if (_plan.loadData) _plan.loadData();
    };
    if (_func_start.empty()) {
        _frames.push_back(loadData);
    } else {
        for (size_t i = 0; i < _func_start.size(); ++i) {
            const bool last = i + 1 == _func_start.size();
            _frames.push_back([this, i, last, loadData] {
                _func_start[i]();
                AddProgress();
                if (last) loadData();
            });
        }
    }
    _frames.push_back([this] { AddProgress(); });
    for (size_t i = 0; i < _func_end.size(); ++i)
        _frames.push_back([this, i] {
            if (_func_end[i]) _func_end[i]();
            AddProgress();
        });
}

}  // namespace quillo
