#pragma once
// The board's touch area: pointer events that no UI took, turned into cells and fed to the gesture
// logic, which hands drag paths and taps to the game controller. A cell is found by casting the main
// camera's ray through the screen position onto the plane of the board's control-area root and asking
// the board view for the cell under the hit point.

#include <limits>
#include <map>

#include <glm/vec2.hpp>

#include "gameplay/core/Vectors.h"
#include "gameplay/input/BoardGesture.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/ui/PointerEvents.h"

namespace quillo::platform {
class Camera;
}

namespace quillo {

class MouseTouchListening : public platform::Component {
public:
    // How far along the camera ray the board plane may lie.
    static constexpr float kMaxRayDistance = 50.0f;

    // The cell given for a screen position whose ray meets no board plane (or when there is no
    // camera, roots or board view): off every board, so the game controller ignores it as it ignores
    // any cell off the board, and a drag that comes back onto the board carries on.
    static Vec2i NoCell() {
        return {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::min()};
    }

    void OnPointerDown(const platform::ui::PointerEventData& data);
    void OnPointerUp(const platform::ui::PointerEventData& data);
    void OnDrag(const platform::ui::PointerEventData& data);
    void OnCancel(const platform::ui::PointerEventData& data) { OnPointerUp(data); }

    // The cell under the pointer.
    Vec2i GetIndex(const platform::ui::PointerEventData& data) const;
    // Where the camera ray through a screen position meets the board plane, within maxDistance.
    bool RaycastHit(glm::vec2 screen, float maxDistance, Vec2& point) const;

    // The gesture logic; the replay tool and autoplay feed cells to the same object.
    BoardGesture& Gesture() { return _gesture; }
    // Fingers down, with their last recorded screen positions.
    const std::map<int, glm::vec2>& Touches() const { return _touches; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    platform::Camera* CurrentCamera() const;

    platform::Ref<platform::Camera> _camera;
    std::map<int, glm::vec2> _touches;
    BoardGesture _gesture;
};

}  // namespace quillo
