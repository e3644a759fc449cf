/*
 * Shows the cover on a fresh start and keeps at most one delayed hide pending, tracked by
 * _hideCall, where 0 means none.
 */
#include "gameplay/view/CloudAnimation.h"

#include "gameplay/core/GameEvents.h"
#include "platform/fx/Animator.h"
#include "timing/TimeManager.h"

namespace quillo {

void CloudAnimation::Awake() {
    _subscriber.Subscribe<GameStartEvent>(this, &CloudAnimation::OnGameStart);
}

void CloudAnimation::OnDestroy() {
    _subscriber.Dispose();
    if (_hideCall != 0) TimeManager::CancelInvoke(_hideCall);
    _hideCall = 0;
}

platform::SceneObject* CloudAnimation::Cover() const {
    if (platform::SceneObject* cover = _cover.Get()) return cover;
    return sceneObject().Find(kCoverName);
}

void CloudAnimation::OnGameStart(GameStartEvent& evt) {
    if (evt.IsRestart()) return;
    platform::SceneObject* cover = Cover();
    if (!cover) return;
    cover->SetActive(true);
    if (auto* animator = cover->GetComponentInChildren<platform::Animator>()) animator->Play(kState);
    // A hide left from an earlier start would cut the new animation short.
    if (_hideCall != 0) TimeManager::CancelInvoke(_hideCall);
    platform::Ref<platform::SceneObject> target(cover);
    _hideCall =
        TimeManager::SetupInvoke(kCoverSeconds, [this, target, self = platform::Ref<CloudAnimation>(this)] {
            // The component or the cover may be destroyed during the wait, so each is checked
            // through its Ref before it is touched.
            if (self) _hideCall = 0;
            if (platform::SceneObject* c = target.Get()) c->SetActive(false);
        });
}

}  // namespace quillo
