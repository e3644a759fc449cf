#pragma once
// The multiplier bar of the victory dialog: a pointer swings over a row of segments (x1 x2 x3 x5 x3 x2
// x1, the highest in the middle), there and back in 3 s with an eased start and stop, until the advert
// button stops it. Each update tells CallBack the multiplier under the pointer; the segment under it
// lights up.

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/SceneObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Text.h"
#include "ui/Authoring.h"

namespace quillo {

// One segment: its span of the pointer's local x, its label and the light shown while the pointer is
// on it.
class Lattice : public platform::Component {
public:
    explicit Lattice(const Authoring<Lattice>& authoring = {}) {
        if (authoring) authoring(*this);
    }

    std::int32_t multiple = 1;
    float leftBoundary = 0.0f;
    float rightBoundary = 0.0f;
    platform::Ref<platform::ui::Text> text;
    platform::Ref<platform::SceneObject> light;

    bool Contains(float x) const { return x >= leftBoundary && x <= rightBoundary; }
};

class LeftRightMoveAdsCtl : public platform::Component {
public:
    static constexpr std::array<std::int32_t, 7> _ayMultiple{1, 2, 3, 5, 3, 2, 1};
    static constexpr float kHalfSwingSeconds = 1.5f;

    explicit LeftRightMoveAdsCtl(const Authoring<LeftRightMoveAdsCtl>& authoring = {}) {
        if (authoring) authoring(*this);
    }

    // --- authored, left to right ---
    std::vector<platform::Ref<Lattice>> lattices;
    platform::Ref<platform::SceneObject> arrowTra;

    std::function<void(std::int32_t multiple)> CallBack;

    // Stops the swing; the pointer stays where it is.
    void SetStop();
    bool swinging() const;
    // The multiplier of the first segment whose span holds the pointer, or -1 when none does.
    std::int32_t GetMultiple() const;
    // The pointer's local x.
    float PointerX() const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void SetPointerX(float x);
    void OnSwing();

    platform::Sequence sequence;
};

}  // namespace quillo
