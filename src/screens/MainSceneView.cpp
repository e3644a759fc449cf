/*
 * Turns named events into changes of the main screen's shared parts: the background mask, the top
 * bar and the touch blocker. Awake subscribes five handlers and OnDestroy removes the same five,
 * so a handler added to one must be added to the other. The only state kept between calls is
 * _maskFade, which is killed before a new fade starts and on destruction.
 */
#include "screens/MainSceneView.h"

#include "economy/DB.h"
#include "events/EventMgr.h"
#include "gameplay/core/GameScope.h"
#include "gameplay/core/GameServices.h"
#include "platform/Runtime.h"
#include "platform/tween/TweenManager.h"
#include "util/GameContext.h"

namespace quillo {

void MainSceneView::Awake() {
    // Subscribed for this class with OnC, so it must be removed with OffC; the other four use the
    // plain pair.
    EventMgr::OnC<MainSceneView>(kSetMaskAlpha, this, &MainSceneView::SetMaskAlpha);
    EventMgr::On(kSetTopLayerActive, this, &MainSceneView::SetTopLayerActive);
    EventMgr::On(DB::kInitLocalDataAll, this, &MainSceneView::OnInitLocalDataAll);
    EventMgr::On(kCollectStart, this, &MainSceneView::OnCollectStart);
    EventMgr::On(kCollectEnd, this, &MainSceneView::OnCollectEnd);
    // The template builds the blocker active; without this line it would take every press from the
    // start.
    if (platform::SceneObject* mask = maskObj.Get()) mask->SetActive(false);
}

void MainSceneView::Start() {
    // Without a current context there are no services to ask, so the screen stays without music
    // and leaves the banner alone.
    if (!GameContext::HasCurrent()) return;
    GameServices& services = GameScope::Current().Services();
    CallHook(services.playMusic, kMusic);
    CallHook(services.hideBanner);
}

void MainSceneView::OnDestroy() {
    if (_maskFade.IsActive()) _maskFade.Kill();
    EventMgr::OffC<MainSceneView>(kSetMaskAlpha, this, &MainSceneView::SetMaskAlpha);
    EventMgr::Off(kSetTopLayerActive, this, &MainSceneView::SetTopLayerActive);
    EventMgr::Off(DB::kInitLocalDataAll, this, &MainSceneView::OnInitLocalDataAll);
    EventMgr::Off(kCollectStart, this, &MainSceneView::OnCollectStart);
    EventMgr::Off(kCollectEnd, this, &MainSceneView::OnCollectEnd);
}

void MainSceneView::SetMaskAlpha(float alpha) {
    platform::ui::Image* mask = imgBackgroundMask.Get();
    if (!mask) return;
    if (_maskFade.IsActive()) _maskFade.Kill();
    // The tween's functions hold this reference because the image may go before the fade ends:
    // reading then gives 0 and writing does nothing.
    platform::Ref<platform::ui::Image> ref = mask;
    _maskFade = runtime()
                    .tweens()
                    .To([ref] { return ref.Get() ? ref->color().a : 0.0f; },
                        [ref](float a) {
                            if (platform::ui::Image* image = ref.Get()) {
                                glm::vec4 c = image->color();
                                c.a = a;
                                image->SetColor(c);
                            }
                        },
                        alpha, kMaskFadeSeconds)
                    .SetTarget(mask);
}

void MainSceneView::SetTopLayerActive(bool active) {
    if (platform::SceneObject* top = pTopView.Get()) top->SetActive(active);
}

// Nothing to do here after a wipe: the panels and counters follow the records' own events.
void MainSceneView::OnInitLocalDataAll() {}

// Starts are not counted: after two of them a single end already lifts the blocker.
void MainSceneView::OnCollectStart() {
    if (platform::SceneObject* mask = maskObj.Get()) mask->SetActive(true);
}

void MainSceneView::OnCollectEnd() {
    if (platform::SceneObject* mask = maskObj.Get()) mask->SetActive(false);
}

}  // namespace quillo
