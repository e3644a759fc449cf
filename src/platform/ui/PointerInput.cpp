/*
 * Turns queued pointer samples into gestures and sends their events either to UI objects or to one
 * board callback. Process compares each sample with _pressed to choose Down, Move, Up or Cancel;
 * Down fixes the route for the whole gesture and finds the targets. The board gets only presses
 * that hit no UI, and keeps such a gesture even when the pointer later passes over UI. Handlers
 * run in the middle of this, so Up clears the gesture before calling them and Move checks _pressed
 * again afterwards.
 */
#include "platform/ui/PointerInput.h"

#include <glm/geometric.hpp>

#include "platform/Clock.h"
#include "platform/Runtime.h"
#include "platform/ui/UIRoot.h"

namespace quillo::platform::ui {

const char* PointerEventTypeName(PointerEventType type) {
    switch (type) {
        case PointerEventType::Down:
            return "Down";
        case PointerEventType::Up:
            return "Up";
        case PointerEventType::Click:
            return "Click";
        case PointerEventType::BeginDrag:
            return "BeginDrag";
        case PointerEventType::Drag:
            return "Drag";
        case PointerEventType::EndDrag:
            return "EndDrag";
        case PointerEventType::Cancel:
            return "Cancel";
    }
    return "?";
}

void PointerInput::Post(glm::vec2 position, bool pressed) {
    _queue.push_back({position, pressed, false});
}

void PointerInput::PostCancel() {
    _queue.push_back({_position, false, true});
}

void PointerInput::ProcessQueued() {
    // Taken out first, so samples posted by a handler wait for the next call instead of growing
    // the list being walked.
    auto queue = std::move(_queue);
    _queue.clear();
    for (const auto& sample : queue)
        Process(sample);
}

void PointerInput::Process(const PointerSample& sample) {
    if (sample.cancel) {
        Cancel();
        return;
    }
    if (sample.pressed && !_pressed) {
        Down(sample.position);
    } else if (sample.pressed) {
        Move(sample.position);
    } else if (_pressed) {
        // The release position counts as a last move, so it can still begin a drag or deliver one
        // before Up. A handler may cancel in between, hence the second check.
        Move(sample.position);
        if (_pressed) Up(sample.position);
    } else {
        _position = sample.position;  // hovering: nothing to deliver
    }
}

void PointerInput::SetBoardArea(Component* owner, BoardCallback callback) {
    _board = std::move(callback);
    _boardOwner = owner;
    // An empty _boardOwner alone could mean no owner or a dead one; this flag tells them apart,
    // and HasBoardArea refuses the board of a dead owner.
    _boardOwned = owner != nullptr;
}

void PointerInput::ClearBoardArea(const Component* owner) {
    // A former owner cannot clear an area since given to another; null clears whoever owns it.
    if (owner && _boardOwner.Get() != owner) return;
    _board = {};
    _boardOwner.Reset();
    _boardOwned = false;
}

bool PointerInput::HasBoardArea() const {
    return _board && (!_boardOwned || _boardOwner);
}

PointerEventData PointerInput::MakeData(glm::vec2 position, SceneObject* hit) {
    PointerEventData data;
    data.position = position;
    data.pressPosition = _pressPosition;
    data.delta = position - _lastEventPosition;
    data.dragging = _dragging;
    data.hitObject = hit;
    data.pressObject = _pressObject;
    data.time = _root.runtime().clock().RealtimeSinceStartup();
    return data;
}

void PointerInput::ToBoard(PointerEventType type, const PointerEventData& data) {
    // Checked for every event, since the owner may go between two events of one gesture.
    if (!HasBoardArea()) return;
    const BoardCallback callback = _board;  // the callback may replace itself
    callback(type, data);
}

void PointerInput::Down(glm::vec2 position) {
    Reset();
    _pressed = true;
    _clickEligible = true;
    // Set before any data is built, so Down carries a zero delta.
    _position = _pressPosition = _lastEventPosition = position;
    Ref<SceneObject> hit = _root.Raycast(position);
    _root.NotePress(hit.Get());
    _pressObject = hit;
    if (hit) {
        _route = Route::UI;
        _pressTarget = FindEventHandler<IPointerDownHandler>(hit.Get());
        _clickTarget = FindEventHandler<IPointerClickHandler>(hit.Get());
        _dragTarget = FindEventHandler<IDragHandler>(hit.Get());
        PointerEventData data = MakeData(position, hit.Get());
        // An object that does not take the press (its group is not interactable) gets nothing of the gesture.
        if (ExecuteEvent<IPointerDownHandler>(_pressTarget.Get(), [&](auto& h) { h.OnPointerDown(data); }) ==
            0)
            _pressTarget.Reset();
        // The drag target needs its own group check: it may have no component for the
        // potential-drag event, so a count of zero would not mean refusal.
        if (_dragTarget && !CanvasGroup::InteractableAt(*_dragTarget))
            _dragTarget.Reset();
        else
            ExecuteEvent<IInitializePotentialDragHandler>(
                _dragTarget.Get(), [&](auto& h) { h.OnInitializePotentialDrag(data); });
    } else if (HasBoardArea()) {
        _route = Route::Board;
        ToBoard(PointerEventType::Down, MakeData(position, nullptr));
    } else {
        _route = Route::None;
    }
}

void PointerInput::Move(glm::vec2 position) {
    if (position == _position) return;
    _position = position;
    if (_route == Route::None) return;
    if (!_dragging) {
        // Short moves leave _lastEventPosition alone, so BeginDrag's delta spans the way from the
        // press: with a threshold of 10, a press at x 100 and moves to 104 and 112 give 12.
        if (glm::distance(position, _pressPosition) < dragThreshold) return;
        // Without anything to drag the press simply goes on (a release over the target still clicks).
        if (_route == Route::UI && (!_dragTarget || !CanvasGroup::InteractableAt(*_dragTarget))) return;
        _dragging = true;
        _clickEligible = false;
        if (_route == Route::UI) {
            Ref<SceneObject> hit = _root.Raycast(position);
            PointerEventData data = MakeData(position, hit.Get());
            // An object that takes both press and drag keeps its press and gets Up on release.
            if (_pressTarget && _pressTarget.Get() != _dragTarget.Get()) {
                EndPress(data);  // the drag takes the pointer from the pressed object
                _pressTarget.Reset();
            }
            ExecuteEvent<IBeginDragHandler>(_dragTarget.Get(), [&](auto& h) { h.OnBeginDrag(data); });
        } else {
            ToBoard(PointerEventType::BeginDrag, MakeData(position, nullptr));
        }
    }
    if (!_pressed) return;  // a handler cancelled the gesture
    if (_route == Route::UI) {
        // Looked up again because BeginDrag handlers may have changed what lies under the pointer.
        Ref<SceneObject> hit = _root.Raycast(position);
        PointerEventData data = MakeData(position, hit.Get());
        ExecuteEvent<IDragHandler>(
            _dragTarget.Get(), [&](auto& h) { h.OnDrag(data); }, false);
    } else if (_route == Route::Board) {
        ToBoard(PointerEventType::Drag, MakeData(position, nullptr));
    }
    _lastEventPosition = position;
}

void PointerInput::Up(glm::vec2 position) {
    _position = position;
    const Route route = _route;
    const bool dragging = _dragging;
    const bool clickEligible = _clickEligible;
    // Copied because Reset empties the members before the handlers run; a handler that cancels
    // then finds no gesture in progress.
    Ref<SceneObject> pressTarget = _pressTarget, clickTarget = _clickTarget, dragTarget = _dragTarget;
    if (route == Route::UI) {
        Ref<SceneObject> hit = _root.Raycast(position);
        // Compared by click handler, not by the object hit: pressing a button's label and
        // releasing on its icon still clicks.
        Ref<SceneObject> releasedOver = hit ? FindEventHandler<IPointerClickHandler>(hit.Get()) : nullptr;
        PointerEventData data = MakeData(position, hit.Get());
        Reset();
        ExecuteEvent<IPointerUpHandler>(
            pressTarget.Get(), [&](auto& h) { h.OnPointerUp(data); }, false);
        // clickTarget is tested as well, since a destroyed target and a release over nothing would
        // compare equal as null.
        if (clickEligible && clickTarget && releasedOver.Get() == clickTarget.Get())
            ExecuteEvent<IPointerClickHandler>(clickTarget.Get(), [&](auto& h) { h.OnPointerClick(data); });
        if (dragging)
            ExecuteEvent<IEndDragHandler>(
                dragTarget.Get(), [&](auto& h) { h.OnEndDrag(data); }, false);
    } else if (route == Route::Board) {
        PointerEventData data = MakeData(position, nullptr);
        Reset();
        ToBoard(PointerEventType::Up, data);
        if (!dragging) ToBoard(PointerEventType::Click, data);
        if (dragging) ToBoard(PointerEventType::EndDrag, data);
    } else {
        Reset();
    }
}

void PointerInput::Cancel() {
    if (!_pressed) return;
    const Route route = _route;
    const bool dragging = _dragging;
    Ref<SceneObject> dragTarget = _dragTarget;
    PointerEventData data = MakeData(_position, nullptr);
    if (route == Route::UI) {
        // Must come before Reset, which empties _pressTarget.
        EndPress(data);
        Reset();
        if (dragging)
            ExecuteEvent<IEndDragHandler>(
                dragTarget.Get(), [&](auto& h) { h.OnEndDrag(data); }, false);
    } else {
        Reset();
        if (route == Route::Board) {
            ToBoard(PointerEventType::Cancel, data);
            if (dragging) ToBoard(PointerEventType::EndDrag, data);
        }
    }
}

void PointerInput::EndPress(PointerEventData& data) {
    SceneObject* target = _pressTarget.Get();
    if (!target || !target->activeInHierarchy()) return;
    // Collected first, as a handler may add or destroy components. ExecuteEvent does not fit here,
    // because each component gets Cancel or, failing that, Up.
    std::vector<Ref<Component>> components;
    for (size_t i = 0; i < target->ComponentCount(); ++i)
        components.emplace_back(target->ComponentAt(i));
    for (auto& ref : components) {
        Component* c = ref.Get();
        if (!c || !c->IsActiveAndEnabled()) continue;
        if (auto* cancel = dynamic_cast<IPointerCancelHandler*>(c))
            cancel->OnPointerCancel(data);
        else if (auto* up = dynamic_cast<IPointerUpHandler*>(c))
            up->OnPointerUp(data);
    }
}

// The positions stay as they are; Down rewrites them right after calling this.
void PointerInput::Reset() {
    _pressed = false;
    _dragging = false;
    _clickEligible = false;
    _route = Route::None;
    _pressObject.Reset();
    _pressTarget.Reset();
    _clickTarget.Reset();
    _dragTarget.Reset();
}

}  // namespace quillo::platform::ui
