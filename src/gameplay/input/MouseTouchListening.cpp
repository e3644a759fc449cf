#include "gameplay/input/MouseTouchListening.h"

#include "gameplay/core/GameManager.h"
#include "gameplay/core/GameServices.h"
#include "platform/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/PointerInput.h"
#include "platform/ui/UIRoot.h"

namespace quillo {

using platform::ui::PointerEventData;
using platform::ui::PointerEventType;

void MouseTouchListening::Awake() {
    _camera = platform::Camera::Main(scene());
    _gesture.SetTarget(&GameManager::Instance());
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
    if (auto* ui = platform::ui::UIRoot::Find(scene())) ui->pointer().ClearBoardArea(this);
}

void MouseTouchListening::OnPointerDown(const PointerEventData& data) {
    _touches[data.pointerId] = data.position;
    _gesture.Down(data.pointerId, GetIndex(data));
}

void MouseTouchListening::OnDrag(const PointerEventData& data) {
    auto finger = _touches.find(data.pointerId);
    if (finger == _touches.end()) return;
    // With more fingers down the path does not grow, so no lookup is needed.
    if (_touches.size() == 1) {
        finger->second = data.position;
        _gesture.Drag(data.pointerId, GetIndex(data));
    } else {
        _gesture.Drag(data.pointerId, NoCell());
    }
}

void MouseTouchListening::OnPointerUp(const PointerEventData& data) {
    if (_touches.erase(data.pointerId) == 0) return;
    _gesture.Up(data.pointerId, GetIndex(data));
}

platform::Camera* MouseTouchListening::CurrentCamera() const {
    if (platform::Camera* camera = _camera.Get()) return camera;
    return platform::Camera::Main(scene());
}

bool MouseTouchListening::RaycastHit(glm::vec2 screen, float maxDistance, Vec2& point) const {
    const platform::Camera* camera = CurrentCamera();
    const platform::SceneObject* area = GameManager::Instance().Roots().controlAreaRoot.Get();
    if (camera == nullptr || area == nullptr) return false;
    const auto* ui = platform::ui::UIRoot::Find(scene());
    const glm::vec2 viewport = ui != nullptr ? ui->screenSize() : platform::ui::UIRoot::kDefaultScreenSize;
    const platform::Ray ray = camera->ScreenPointToRay(screen, viewport);
    const std::optional<float> distance = platform::IntersectPlane(ray, area->position(), area->forward());
    if (!distance || *distance > maxDistance) return false;
    const glm::vec3 hit = ray.At(*distance);
    point = Vec2(hit.x, hit.y);
    return true;
}

Vec2i MouseTouchListening::GetIndex(const PointerEventData& data) const {
    Vec2 point;
    if (!RaycastHit(data.position, kMaxRayDistance, point)) return NoCell();
    const ILevelView* view = GameManager::Instance().LevelView();
    if (view == nullptr) return NoCell();
    return view->GetIndex(point);
}

}  // namespace quillo
