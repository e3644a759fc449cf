#pragma once
// The one pointer (the mouse as the finger). The platform hands it samples (screen position and whether
// the button is down); the UI root delivers queued samples in the Input phase of the frame. Each gesture
// is hit-tested against the UI, front to back across the canvases and layers; a gesture whose press hits
// no UI goes to the board's touch area instead, when one is registered. See PointerEvents.h for the
// order of the events.

#include <functional>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/Object.h"
#include "platform/ui/PointerEvents.h"

namespace quillo::platform {
class Component;
}

namespace quillo::platform::ui {

class UIRoot;

struct PointerSample {
    glm::vec2 position{0.0f};  // screen pixels, y down
    bool pressed = false;
    bool cancel = false;  // the platform lost the pointer: the gesture in progress ends without a click
};

class PointerInput {
public:
    // The board's touch area: every event of a gesture that went down on no UI.
    using BoardCallback = std::function<void(PointerEventType, const PointerEventData&)>;

    explicit PointerInput(UIRoot& root) : _root(root) {}

    // Queues a sample for the next Input phase.
    void Post(glm::vec2 position, bool pressed);
    void PostCancel();
    // Delivers the queued samples now (the UI root calls this in the Input phase).
    void ProcessQueued();
    // Delivers one sample at once.
    void Process(const PointerSample& sample);

    // The board's input listener registers its area; the callback is dropped when owner is destroyed.
    void SetBoardArea(Component* owner, BoardCallback callback);
    // Removes the board area if it belongs to owner (any owner when null).
    void ClearBoardArea(const Component* owner = nullptr);
    bool HasBoardArea() const;

    // Screen pixels the pointer must move from its press before a drag begins.
    float dragThreshold = 10.0f;

    bool pressed() const { return _pressed; }
    bool dragging() const { return _dragging; }
    glm::vec2 position() const { return _position; }
    // Whether the gesture in progress went to the board.
    bool gestureOnBoard() const { return _route == Route::Board; }
    // The object the press of the gesture in progress landed on (the hit test's answer), if any.
    SceneObject* pressObject() const { return _pressObject.Get(); }
    SceneObject* pressTarget() const { return _pressTarget.Get(); }
    SceneObject* dragTarget() const { return _dragTarget.Get(); }

private:
    enum class Route { None, UI, Board };

    void Down(glm::vec2 position);
    void Move(glm::vec2 position);
    void Up(glm::vec2 position);
    void Cancel();
    PointerEventData MakeData(glm::vec2 position, SceneObject* hit);
    void ToBoard(PointerEventType type, const PointerEventData& data);
    void EndPress(PointerEventData& data);  // cancel (or up) to the press target
    void Reset();

    UIRoot& _root;
    std::vector<PointerSample> _queue;
    BoardCallback _board;
    Ref<Component> _boardOwner;
    bool _boardOwned = false;

    bool _pressed = false;
    bool _dragging = false;
    bool _clickEligible = false;
    Route _route = Route::None;
    glm::vec2 _position{0.0f};
    glm::vec2 _pressPosition{0.0f};
    glm::vec2 _lastEventPosition{0.0f};
    Ref<SceneObject> _pressObject;
    Ref<SceneObject> _pressTarget;
    Ref<SceneObject> _clickTarget;
    Ref<SceneObject> _dragTarget;
};

}  // namespace quillo::platform::ui
