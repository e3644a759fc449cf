#pragma once
// Pointer events of the UI and the handler interfaces components implement to receive them.
//
// A press goes to the nearest object, from the one hit upwards, that has a component handling presses;
// the same search finds the click target and the drag target. Every active, enabled component of that
// object that implements the interface receives the event. The events that start something (Down,
// InitializePotentialDrag, BeginDrag, Click) reach an object only while no canvas group above it is
// non-interactable; the later events of a gesture (Drag, Up, Cancel, EndDrag) reach the objects it started
// on whatever their groups say now, so every press that began also ends.
//
// One gesture: Down (to the press target) and InitializePotentialDrag (to the drag target); once the
// pointer has moved dragThreshold pixels from where it went down, BeginDrag, then Drag on every move, to
// the drag target; on release Up (press target), Click (click target, only when no drag began and the
// pointer is released over the same click target), then EndDrag when a drag began. When a drag begins on
// another object than the press target, the press target's press is cancelled. A cancelled gesture (the
// window lost the pointer) sends Cancel instead of Up and no Click. A component that takes no Cancel gets
// Up in its place.

#include <vector>

#include <glm/vec2.hpp>

#include "platform/Object.h"
#include "platform/SceneObject.h"
#include "platform/ui/CanvasGroup.h"

namespace quillo::platform::ui {

enum class PointerEventType { Down, Up, Click, BeginDrag, Drag, EndDrag, Cancel };

const char* PointerEventTypeName(PointerEventType type);

struct PointerEventData {
    int pointerId = 0;              // one pointer: always 0
    glm::vec2 position{0.0f};       // screen pixels, y down
    glm::vec2 pressPosition{0.0f};  // where the gesture went down
    glm::vec2 delta{0.0f};          // movement since the previous event of the gesture
    bool dragging = false;
    Ref<SceneObject> hitObject;    // the UI object under the pointer now (empty over no UI)
    Ref<SceneObject> pressObject;  // the UI object hit when the gesture went down
    double time = 0.0;             // real seconds since start-up
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};
class IPointerCancelHandler {
public:
    virtual ~IPointerCancelHandler() = default;
    virtual void OnPointerCancel(PointerEventData& data) = 0;
};
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};

// Whether an active, enabled component of the object implements H.
template <class H>
bool HandlesEvent(const SceneObject& object) {
    if (!object.IsAlive() || !object.activeInHierarchy()) return false;
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
        Component* c = object.ComponentAt(i);
        if (c->IsAlive() && c->enabled() && dynamic_cast<H*>(c)) return true;
    }
    return false;
}

// The object itself or its nearest ancestor that handles H; null when none does.
template <class H>
SceneObject* FindEventHandler(SceneObject* start) {
    for (SceneObject* o = start; o; o = o->parent())
        if (HandlesEvent<H>(*o)) return o;
    return nullptr;
}

// The object's nearest ancestor (not itself) that handles H.
template <class H>
SceneObject* FindAncestorHandler(const SceneObject& object) {
    return FindEventHandler<H>(object.parent());
}

// Calls fn(H&) on every active, enabled component of the object implementing H; when gated, only if no
// canvas group above the object is non-interactable. Returns the number of components called.
template <class H, class Fn>
int ExecuteEvent(SceneObject* object, Fn&& fn, bool gated = true) {
    if (!object || !object->IsAlive() || !object->activeInHierarchy()) return 0;
    if (gated && !CanvasGroup::InteractableAt(*object)) return 0;
    // A handler may add or destroy components; collect first.
    std::vector<Ref<Component>> targets;
    for (size_t i = 0; i < object->ComponentCount(); ++i) {
        Component* c = object->ComponentAt(i);
        if (dynamic_cast<H*>(c)) targets.emplace_back(c);
    }
    int called = 0;
    for (auto& ref : targets) {
        Component* c = ref.Get();
        if (!c || !c->IsActiveAndEnabled()) continue;
        fn(*dynamic_cast<H*>(c));
        ++called;
    }
    return called;
}

}  // namespace quillo::platform::ui
