/*
 * Holds the steps that node views share: dropping subscriptions on load and unload, toggling the
 * model, and naming and retiring scene objects.
 */
#include "gameplay/view/NodeViewBase.h"

#include "platform/Scene.h"

namespace quillo {

std::string CellName(Vec2i cell) {
    return "(" + std::to_string(cell.x) + ", " + std::to_string(cell.y) + ")";
}

void NodeViewBase::LoadView() {
    // A view that is loaded again starts with no subscriptions.
    _subscriber.Dispose();
}

void NodeViewBase::UnloadView() {
    _subscriber.Dispose();
}

void NodeViewBase::Hide() {
    // Hiding keeps the model and the subscriptions, so Show can bring the same object back without
    // a reload.
    if (platform::SceneObject* model = Model()) model->SetActive(false);
}

void NodeViewBase::Show() {
    if (platform::SceneObject* model = Model()) model->SetActive(true);
}

void NodeViewBase::Retire(platform::SceneObject* object) {
    if (!object) return;
    object->SetActive(false);
    object->scene().Destroy(object);
}

}  // namespace quillo
