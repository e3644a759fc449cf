/*
 * Swings a pointer over a row of segments and reports the multiplier under it. Awake labels the
 * segments, Start builds the endless tween, and each tween update runs OnSwing, which moves the
 * light and calls CallBack. The position is kept only in the arrow's RectTransform, so GetMultiple
 * still answers after SetStop.
 */
#include "screens/victory/LeftRightMoveAdsCtl.h"

#include <string>

#include "platform/Runtime.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/RectTransform.h"
#include "util/GameContext.h"

namespace quillo {

void LeftRightMoveAdsCtl::Awake() {
    for (size_t i = 0; i < lattices.size(); ++i) {
        Lattice* lattice = lattices[i].Get();
        if (!lattice) continue;
        // The table overrides an authored multiple. The remainder keeps the index in range: an
        // eighth segment would take entry 0, x1.
        lattice->multiple = _ayMultiple[i % _ayMultiple.size()];
        if (platform::ui::Text* t = lattice->text.Get()) t->SetText("x" + std::to_string(lattice->multiple));
        if (platform::SceneObject* light = lattice->light.Get()) light->SetActive(false);
    }
}

void LeftRightMoveAdsCtl::Start() {
    const Lattice* first = lattices.empty() ? nullptr : lattices.front().Get();
    const Lattice* last = lattices.empty() ? nullptr : lattices.back().Get();
    // Without both end segments and the arrow no tween is made, and swinging() stays false.
    if (!first || !last || !arrowTra) return;
    const float left = first->leftBoundary;
    const float right = last->rightBoundary;
    // Light and label are right from the start, before the first tween update.
    SetPointerX(left);
    OnSwing();
    auto& tweens = GameContext::Current().Runtime().tweens();
    auto get = [this] { return PointerX(); };
    auto set = [this](float x) { SetPointerX(x); };
    sequence = tweens.CreateSequence();
    sequence.Append(tweens.To(get, set, right, kHalfSwingSeconds).SetEase(platform::Ease::InOutQuad))
        .Append(tweens.To(get, set, left, kHalfSwingSeconds).SetEase(platform::Ease::InOutQuad));
    // The second leg ends where the first begins, so the endless loop has no jump.
    sequence.SetLoops(-1).SetLink(*this).OnUpdate([this] { OnSwing(); });
}

void LeftRightMoveAdsCtl::OnDestroy() {
    SetStop();
}

void LeftRightMoveAdsCtl::SetStop() {
    // Calling this again is harmless: the empty handle has nothing to kill.
    if (sequence.IsActive()) sequence.Kill();
    sequence = {};
}

bool LeftRightMoveAdsCtl::swinging() const {
    return sequence.IsActive();
}

std::int32_t LeftRightMoveAdsCtl::GetMultiple() const {
    const float x = PointerX();
    // Spans include both ends, so on a border shared by x2 and x3 the left one wins and the answer
    // is 2.
    for (const auto& ref : lattices)
        if (const Lattice* lattice = ref.Get(); lattice && lattice->Contains(x)) return lattice->multiple;
    return -1;
}

float LeftRightMoveAdsCtl::PointerX() const {
    platform::SceneObject* arrow = arrowTra.Get();
    auto* rect = arrow ? arrow->GetComponent<platform::ui::RectTransform>() : nullptr;
    return rect ? rect->anchoredPosition().x : 0.0f;
}

void LeftRightMoveAdsCtl::SetPointerX(float x) {
    platform::SceneObject* arrow = arrowTra.Get();
    auto* rect = arrow ? arrow->GetComponent<platform::ui::RectTransform>() : nullptr;
    if (rect) rect->SetAnchoredPosition({x, rect->anchoredPosition().y});
}

void LeftRightMoveAdsCtl::OnSwing() {
    const float x = PointerX();
    // The light follows GetMultiple's choice: the first segment that holds the pointer.
    bool lit = false;
    for (const auto& ref : lattices) {
        Lattice* lattice = ref.Get();
        if (!lattice) continue;
        const bool on = !lit && lattice->Contains(x);
        lit = lit || on;
        if (platform::SceneObject* light = lattice->light.Get(); light && light->activeSelf() != on)
            light->SetActive(on);
    }
    const std::int32_t multiple = GetMultiple();
    // Between segments CallBack is left alone, so the listener keeps the last multiplier.
    if (multiple != -1 && CallBack) CallBack(multiple);
}

}  // namespace quillo
