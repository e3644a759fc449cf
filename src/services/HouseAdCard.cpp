#include "services/HouseAdCard.h"

#include <cmath>

#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "services/AppLifecycle.h"
#include "util/GameContext.h"

namespace quillo {

void HouseAdCard::Bind(platform::SceneObject* closeButton, platform::ui::Text* countdown) {
    _closeButton = closeButton;
    _countdown = countdown;
    if (closeButton) closeButton->SetActive(_rules.closeAfter <= 0.0);
    ShowCountdown();
}

double HouseAdCard::SecondsLeft() const {
    return _finished ? 0.0 : std::max(0.0, _rules.seconds - _elapsed);
}

void HouseAdCard::ShowCountdown() {
    platform::ui::Text* text = _countdown.Get();
    if (!text) return;
    const int left = static_cast<int>(std::ceil(SecondsLeft()));
    text->SetText(_rules.countdown ? "Reward in " + std::to_string(left) + " s" : std::string());
}

void HouseAdCard::Update(float /*deltaTime*/) {
    if (_finished) return;
    if (onShown) {
        const std::function<void()> shown = std::move(onShown);
        onShown = nullptr;
        shown();
    }
    // The advert stands still while the window is minimised or hidden.
    if (GameContext::HasCurrent() && AppLifecycle::Instance().paused()) return;
    // Real seconds: an advert runs its length whatever the game's time scale.
    _elapsed += std::max(0.0f, runtime().time().unscaledDeltaTime);
    if (platform::SceneObject* close = _closeButton.Get();
        close && !close->activeSelf() && _elapsed >= _rules.closeAfter)
        close->SetActive(true);
    ShowCountdown();
    if (_elapsed >= _rules.seconds) Finish(_rules.atEnd);
}

void HouseAdCard::Close() {
    if (_finished) return;
    Finish(_elapsed >= _rules.seconds ? _rules.atEnd : _rules.whenClosed);
}

void HouseAdCard::Dismiss() {
    if (_finished) return;
    _finished = true;
    _done = nullptr;
    scene().Destroy(&sceneObject());
}

void HouseAdCard::Finish(const std::string& result) {
    _finished = true;
    IAdProvider::Done done = std::move(_done);
    _done = nullptr;
    scene().Destroy(&sceneObject());
    if (done) done(result);
}

void HouseAdCard::OnDestroy() {
    // Taken down with its screen (or the whole game) before it answered: the advert manager's watchdog
    // answers for it, so nothing here reaches into a game that may be going away.
    _finished = true;
    _done = nullptr;
}

}  // namespace quillo
