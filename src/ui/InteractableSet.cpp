/*
 * Switches the look of a control between its interactable and non-interactable state. The sets
 * that restore a value record it in InitSet, which therefore has to run before the first
 * Interactable call; the others just toggle objects. InteractableSwitch forwards its event to the
 * sets found under its object.
 */
#include "ui/InteractableSet.h"

#include "platform/ui/RectTransform.h"

namespace quillo {

using platform::Ref;
using platform::SceneObject;
using platform::ui::Image;
using platform::ui::RectTransform;
using platform::ui::Text;

void InteractableSetImageBase::FindImage() {
    // An MImage is preferred over a plain Image. With neither, the reference is empty and the
    // sprite swap does nothing.
    Image* found = sceneObject().GetComponent<MImage>();
    if (!found) found = sceneObject().GetComponent<Image>();
    image = found;
}

void InteractableSetImage::InitSet() {
    FindImage();
    if (Image* i = image.Get()) _initial = i->sprite();
}

void InteractableSetImage::Interactable(bool interactable) {
    Image* i = image.Get();
    if (!i) return;
    // Returns to the sprite seen in InitSet, so one assigned by other code since then is lost on
    // the next switch.
    i->SetSprite(interactable ? _initial : sprite);
    LoadCompleted();
}

void InteractableSetSize::InitSet() {
    FindImage();
    auto* rect = sceneObject().GetComponent<RectTransform>();
    _hasRect = rect != nullptr;
    _initial = rect ? rect->sizeDelta() : glm::vec2(0.0f);
}

void InteractableSetSize::Interactable(bool interactable) {
    if (auto* rect = sceneObject().GetComponent<RectTransform>())
        rect->SetSizeDelta(interactable ? _initial : size);
    // Runs even when there is no rect to resize.
    LoadCompleted();
}

void InteractableSetPos::InitSet() {
    if (auto* rect = sceneObject().GetComponent<RectTransform>()) _initial = rect->anchoredPosition();
}

void InteractableSetPos::Interactable(bool interactable) {
    if (auto* rect = sceneObject().GetComponent<RectTransform>())
        rect->SetAnchoredPosition(interactable ? _initial : pos);
}

void InteractableSetText::InitSet() {
    if (auto* text = sceneObject().GetComponent<Text>()) _initial = text->color();
}

void InteractableSetText::Interactable(bool interactable) {
    if (auto* text = sceneObject().GetComponent<Text>()) text->SetColor(interactable ? _initial : color);
}

void InteractableSetShow::Interactable(bool interactable) {
    // The two objects are opposites, and either may be left empty.
    if (SceneObject* on = objOn.Get()) on->SetActive(interactable);
    if (SceneObject* off = objOff.Get()) off->SetActive(!interactable);
}

void InteractableSetSingleShow::Interactable(bool interactable) {
    // With reverse set, an interactable control hides the object and a disabled one shows it.
    if (SceneObject* o = obj.Get()) o->SetActive(reverse ? !interactable : interactable);
}

void InteractableSetSHowOrHide::Interactable(bool interactable) {
    // Turning its own object off does not cut it off from InteractableSwitch, which calls it
    // through a stored reference.
    sceneObject().SetActive(interactable);
}

void InteractableSwitch::Awake() {
    // The search happens once, so sets added later are not reached. Each listener keeps a
    // reference it checks, and a destroyed set is skipped.
    for (InteractableSetBase* look : sceneObject().GetComponentsInChildren<InteractableSetBase>(false)) {
        const Ref<InteractableSetBase> ref(look);
        EventInteractable.Add([ref](bool v) {
            if (InteractableSetBase* l = ref.Get()) l->Interactable(v);
        });
    }
}

}  // namespace quillo
