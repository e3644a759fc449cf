/*
 * Feeds the board's pointer events to a BoardGesture as cells. Awake registers a callback for the
 * board area; its handlers turn screen positions into cells with GetIndex and pass them to the
 * gesture, which calls the game back with paths and taps. OnDestroy withdraws the callback.
 */
#include "gameplay/input/MouseTouchListening.h"

#include "gameplay/core/GameManager.h"
#include "gameplay/core/Level.h"
#include "platform/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/PointerInput.h"
#include "platform/ui/UIRoot.h"

namespace quillo {

using platform::ui::PointerEventData;
using platform::ui::PointerEventType;

MouseTouchListening::MouseTouchListening(GameManager& game) : _game(&game) {
    _gesture.SetTarget(_game);
}

void MouseTouchListening::Awake() {
    _camera = platform::Camera::Main(scene());
    // The callback captures this, so the registration must not outlive the component; OnDestroy
    // clears it under the same key.
    platform::ui::UIRoot::Get(scene()).pointer().SetBoardArea(
        this, [this](PointerEventType type, const PointerEventData& data) {
            switch (type) {
                case PointerEventType::Down:
                    OnPointerDown(data);
                    break;
                case PointerEventType::Drag:
                    OnDrag(data);
                    break;
                case PointerEventType::Up:
                    OnPointerUp(data);
                    break;
                case PointerEventType::Cancel:
                    OnCancel(data);
                    break;
                default:
                    break;  // clicks and drag begin/end: the gesture logic keeps its own account
            }
        });
}

void MouseTouchListening::OnDestroy() {
    // Find may give null, in which case there is no board area left to clear.
    if (auto* ui = platform::ui::UIRoot::Find(scene())) ui->pointer().ClearBoardArea(this);
}

void MouseTouchListening::OnPointerDown(const PointerEventData& data) {
    _gesture.Down(data.pointerId, GetIndex(data));
}

void MouseTouchListening::OnDrag(const PointerEventData& data) {
    if (!_gesture.IsDown(data.pointerId)) return;
    // With more fingers down the path does not grow, so no lookup is needed.
    _gesture.Drag(data.pointerId, _gesture.FingersDown() == 1 ? GetIndex(data) : NoCell());
}

void MouseTouchListening::OnPointerUp(const PointerEventData& data) {
    // Skips the cell lookup for a pointer that never went down on the board; the gesture would
    // ignore it anyway.
    if (!_gesture.IsDown(data.pointerId)) return;
    _gesture.Up(data.pointerId, GetIndex(data));
}

platform::Camera* MouseTouchListening::CurrentCamera() const {
    // The camera found in Awake is used while its handle still resolves; after that the scene's
    // main camera is looked up on each call.
    if (platform::Camera* camera = _camera.Get()) return camera;
    return platform::Camera::Main(scene());
}

// Built anew for each lookup, so a changed camera, window size or level map takes effect with the
// next event.
BoardScreen MouseTouchListening::Screen() const {
    BoardScreen screen;
    screen.camera = CurrentCamera();
    const auto* ui = platform::ui::UIRoot::Find(scene());
    screen.viewport = ui != nullptr ? ui->screenSize() : platform::ui::UIRoot::kDefaultScreenSize;
    screen.plane = _game->Roots().controlAreaRoot.Get();
    screen.elementRoot = _game->Roots().elementRoot.Get();
    // Without a level the space keeps its default, so code that needs cells must check for a level
    // first, as GetIndex does.
    if (const Level* level = _game->Level())
        screen.space = BoardSpace::ForMap(level->MapSize().x, level->MapSize().y);
    return screen;
}

bool MouseTouchListening::RaycastHit(glm::vec2 screen, float maxDistance, Vec2& point) const {
    const std::optional<Vec2> hit = Screen().PlaneHit(screen, maxDistance);
    // On a miss point keeps its old value, so callers must test the result before reading it.
    if (!hit) return false;
    point = *hit;
    return true;
}

Vec2i MouseTouchListening::GetIndex(const PointerEventData& data) const {
    if (_game->Level() == nullptr) return NoCell();
    // A position that CellAt cannot place becomes NoCell, so the gesture still gets the event and
    // its count of fingers stays right.
    return Screen().CellAt(data.position).value_or(NoCell());
}

}  // namespace quillo
