#pragma once
// The board's touch area: pointer events that no UI took, turned into cells and fed to the gesture
// logic, which keeps the gesture's whole state and hands drag paths and taps to the game controller.
// This component only maps a screen position to a cell, through the board's BoardScreen (the main
// camera's ray onto the plane of the control-area root, then the board's own cell formula).

#include <limits>

#include "gameplay/core/BoardSpace.h"
#include "gameplay/core/Vectors.h"
#include "gameplay/input/BoardGesture.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/ui/PointerEvents.h"

namespace quillo::platform {
class Camera;
}

namespace quillo {

class GameManager;

class MouseTouchListening : public platform::Component {
public:
    // Drags and taps go to game, which must outlive the component.
    explicit MouseTouchListening(GameManager& game);

    // How far along the camera ray the board plane may lie.
    static constexpr float kMaxRayDistance = BoardScreen::kMaxRayDistance;

    // The cell given for a screen position whose ray meets no board plane (or when there is no
    // camera, roots or board): off every board, so the game controller ignores it as it ignores any
    // cell off the board, and a drag that comes back onto the board carries on.
    static Vec2i NoCell() {
        return {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::min()};
    }

    void OnPointerDown(const platform::ui::PointerEventData& data);
    void OnPointerUp(const platform::ui::PointerEventData& data);
    void OnDrag(const platform::ui::PointerEventData& data);
    void OnCancel(const platform::ui::PointerEventData& data) { OnPointerUp(data); }

    // The board of the game controller as the main camera sees it now.
    BoardScreen Screen() const;
    // The cell under the pointer.
    Vec2i GetIndex(const platform::ui::PointerEventData& data) const;
    // Where the camera ray through a screen position meets the board plane, within maxDistance.
    bool RaycastHit(glm::vec2 screen, float maxDistance, Vec2& point) const;

    // The gesture logic; the replay tool and autoplay feed cells to the same object.
    BoardGesture& Gesture() { return _gesture; }
    const BoardGesture& Gesture() const { return _gesture; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    platform::Camera* CurrentCamera() const;

    GameManager* _game;
    platform::Ref<platform::Camera> _camera;
    BoardGesture _gesture;
};

}  // namespace quillo
