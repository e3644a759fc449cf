#pragma once
// The star bar of the game screen: a bar that empties as ordinary pieces are used, with three star
// marks along it. The bar is full while all three stars are still in reach; the second mark sits where
// the bar's edge stands when the second star's limit is reached. The button over the bar explains the
// star rule.

#include <cstdint>
#include <optional>
#include <vector>

#include "events/EventSubscriber.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/SceneObject.h"
#include "platform/ui/Image.h"
#include "ui/Authoring.h"

namespace quillo {

class GameScope;
class Level;
class MButton;

// The bar's numbers for one level, worked out from its star thresholds r (r[0], r[1], ... r[last]).
struct StarBarLayout {
    std::int32_t pointCount = 0;  // r[0] - r[last]: the width of the bar in pieces
    // Distance of the second mark from the first, in bar units; nothing when r has no r[1].
    std::optional<float> star2Offset;

    static StarBarLayout For(const std::vector<std::int32_t>& starRating, float length);
};

// The bar's fill with `used` ordinary pieces in use and `trackNumber` left in the budget: 1 while used
// is at most r[last] (every star in reach, also with no thresholds at all); otherwise trackNumber over
// the bar's width, or 0 when the bar has no width. Always within 0..1.
float StarBarFill(const std::vector<std::int32_t>& starRating, std::int32_t used, std::int32_t trackNumber);

class StarView : public platform::Component {
public:
    static constexpr float kDefaultLength = 215.0f;

    explicit StarView(const Authoring<StarView>& authoring = {}) {
        if (authoring) authoring(*this);
    }

    // --- authored ---
    platform::Ref<platform::SceneObject> _star1, _star2, _satr3;
    platform::Ref<platform::ui::Image> _prograss;
    platform::Ref<MButton> _button;
    float _length = kDefaultLength;

    // On every level load: the thresholds of the level in play, the bar full, the second mark placed.
    void UpdateStarPosition();

    std::int32_t pointCount() const { return _pointCount; }
    const std::vector<std::int32_t>& starRating() const { return _starRating; }
    float fill() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void UpdateFill();
    void OnStarButtonClick(MButton& button);
    void ShowMarks(float fill);

    GameScope* _scope = nullptr;
    std::int32_t _pointCount = 0;
    std::vector<std::int32_t> _starRating;
    float _star1X = 0.0f;
    EventSubscriber _eventSubscriber;
};

}  // namespace quillo
