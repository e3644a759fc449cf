/*
 * Keeps the star bar in step with the level in play. UpdateStarPosition caches the level's
 * thresholds, fills the bar and places the second mark; from then on board events lead to
 * UpdateFill, which works out the fill from those cached thresholds and passes it to ShowMarks.
 * Awake must run before UpdateStarPosition, since it supplies the scope and the first mark's x
 * that the other marks are measured from.
 */
#include "screens/StarView.h"

#include <algorithm>

#include "gameplay/core/BoardEvents.h"
#include "gameplay/core/GameManager.h"
#include "gameplay/core/GameScope.h"
#include "gameplay/core/Level.h"
#include "platform/ui/RectTransform.h"
#include "screens/HudSprites.h"
#include "screens/StarDiscriptionBox.h"
#include "ui/MButton.h"

namespace quillo {

StarBarLayout StarBarLayout::For(const std::vector<std::int32_t>& r, float length) {
    StarBarLayout layout;
    if (r.empty()) return layout;
    layout.pointCount = r.front() - r.back();
    // A single threshold gives a width of 0 and no offset, so the second mark stays where it was
    // authored. With r = {30, 24, 18} and length 215 the width is 12 and the offset 215 / 12 * 6 =
    // 107.5.
    if (r.size() >= 2) {
        layout.star2Offset = layout.pointCount != 0 ? length / static_cast<float>(layout.pointCount) *
                                                          static_cast<float>(r[0] - r[1])
                                                    : 0.0f;
    }
    return layout;
}

float StarBarFill(const std::vector<std::int32_t>& r, std::int32_t used, std::int32_t trackNumber) {
    if (r.empty() || used <= r.back()) return 1.0f;
    const std::int32_t pointCount = r.front() - r.back();
    // Equal first and last thresholds would otherwise divide by zero.
    if (pointCount == 0) return 0.0f;
    const float fill = static_cast<float>(trackNumber) / static_cast<float>(pointCount);
    // With r = {30, 24, 18}, 24 used and 6 left give 6 / 12 = 0.5; a budget above 12 is held at 1
    // and a negative one at 0.
    return std::clamp(fill, 0.0f, 1.0f);
}

void StarView::Awake() {
    _scope = &GameScope::Current();
    if (auto* rect = _star1 ? _star1->GetComponent<platform::ui::RectTransform>() : nullptr)
        _star1X = rect->anchoredPosition().x;
    if (MButton* b = _button.Get()) b->AddClick(MButton::Handler::Member(this, &StarView::OnStarButtonClick));
    _eventSubscriber.Subscribe<TrackDeletedEvent>([this](TrackDeletedEvent&) { UpdateFill(); });
    // Number changes move the bar only in laying mode, while a deletion refreshes it in every
    // mode.
    _eventSubscriber.Subscribe<TrackNumberChangeEvent>([this](TrackNumberChangeEvent&) {
        if (_scope->Game().Status() == OperatingStatus::Laying) UpdateFill();
    });
}

void StarView::OnDestroy() {
    _eventSubscriber.Dispose();
}

float StarView::fill() const {
    const platform::ui::Image* bar = _prograss.Get();
    return bar ? bar->fillAmount() : 1.0f;
}

void StarView::UpdateStarPosition() {
    const Level* level = _scope->Game().Level();
    _starRating = level ? level->StarRating() : std::vector<std::int32_t>{};
    const StarBarLayout layout = StarBarLayout::For(_starRating, _length);
    _pointCount = layout.pointCount;
    if (platform::ui::Image* bar = _prograss.Get()) bar->SetFillAmount(1.0f);
    // Tests whether an offset exists, not its value: an offset of 0 still moves the mark onto the
    // first.
    if (layout.star2Offset) {
        if (auto* rect = _star2 ? _star2->GetComponent<platform::ui::RectTransform>() : nullptr) {
            glm::vec2 p = rect->anchoredPosition();
            p.x = _star1X + *layout.star2Offset;
            rect->SetAnchoredPosition(p);
        }
    }
    ShowMarks(1.0f);
}

void StarView::UpdateFill() {
    const Level* level = _scope->Game().Level();
    if (!level) return;
    const float fill = StarBarFill(_starRating, level->UsedTrackNumber(), level->TrackNumber());
    if (platform::ui::Image* bar = _prograss.Get()) bar->SetFillAmount(fill);
    ShowMarks(fill);
}

// A mark the bar's edge has passed shows an empty star. The first mark stands at the bar's start and
// stays earned: one star is always won.
void StarView::ShowMarks(float fill) {
    // The half unit keeps a mark lit when the edge lands right on it despite rounding: fill 0.5 of
    // 215 gives 108, which still covers a mark at 107.5.
    const float edge = fill * _length + 0.5f;
    auto mark = [&](const platform::Ref<platform::SceneObject>& star) {
        auto* rect = star ? star->GetComponent<platform::ui::RectTransform>() : nullptr;
        auto* image = star ? star->GetComponent<platform::ui::Image>() : nullptr;
        if (!rect || !image) return;
        const bool earned = rect->anchoredPosition().x - _star1X <= edge;
        image->SetSprite(hud::Sprite(earned ? hud::kStarEarned : hud::kStarEmpty));
    };
    mark(_star2);
    mark(_satr3);
}

void StarView::OnStarButtonClick(MButton&) {
    // While a tutorial is running the press is ignored, so the box cannot open over it.
    if (const IGameGuidance* guidance = _scope->Services().guidance; guidance && guidance->HasGuidance())
        return;
    StarDiscriptionBox::Create();
}

}  // namespace quillo
