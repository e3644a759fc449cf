#pragma once
// Looks that follow an interactable state: each records the object's initial look when it is created and
// switches between that and its configured look. A button (MButton) or an InteractableSwitch on the same
// object or above collects the looks of its object and its active children when it is created.

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/SceneObject.h"
#include "platform/ui/Callbacks.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "ui/Authoring.h"

namespace quillo {

// The game's image: an image whose sprite the looks switch.
class MImage : public platform::ui::Image {};

class InteractableSetBase : public platform::Component {
public:
    // The engine's mid grey, the default of the colour looks.
    static constexpr glm::vec4 kGrey{0.5f, 0.5f, 0.5f, 1.0f};

    // Applies the look of a state.
    virtual void Interactable(bool interactable) = 0;
    // Records the object's initial look; runs when the component is created.
    virtual void InitSet() {}

protected:
    void Awake() override { InitSet(); }
};

// Looks that change the object's image (its sprite or its size).
class InteractableSetImageBase : public InteractableSetBase {
public:
    // Runs with the look after it was applied.
    platform::ui::Callbacks<InteractableSetImageBase&> onLoadCompleted;

    platform::ui::Image* GetGraphic() const { return image.Get(); }

protected:
    // The object's game image (an MImage when there is one, else any image).
    void FindImage();
    void LoadCompleted() { onLoadCompleted.Invoke(*this); }

    platform::Ref<platform::ui::Image> image;
};

class InteractableSetImage : public InteractableSetImageBase {
public:
    explicit InteractableSetImage(platform::ui::Sprite offSprite = {}) : sprite(std::move(offSprite)) {}

    platform::ui::Sprite sprite;  // the sprite when not interactable

    void InitSet() override;
    void Interactable(bool interactable) override;
    const platform::ui::Sprite& initialSprite() const { return _initial; }

private:
    platform::ui::Sprite _initial;
};

class InteractableSetSize : public InteractableSetImageBase {
public:
    explicit InteractableSetSize(glm::vec2 offSize = glm::vec2(0.0f)) : size(offSize) {}

    glm::vec2 size{0.0f};  // the size when not interactable

    void InitSet() override;
    void Interactable(bool interactable) override;

private:
    glm::vec2 _initial{0.0f};
    bool _hasRect = false;
};

class InteractableSetPos : public InteractableSetBase {
public:
    explicit InteractableSetPos(glm::vec2 offPos = glm::vec2(0.0f)) : pos(offPos) {}

    glm::vec2 pos{0.0f};  // the anchored position when not interactable

    void InitSet() override;
    void Interactable(bool interactable) override;

private:
    glm::vec2 _initial{0.0f};
};

class InteractableSetText : public InteractableSetBase {
public:
    explicit InteractableSetText(glm::vec4 offColor = kGrey) : color(offColor) {}

    glm::vec4 color = kGrey;  // the text colour when not interactable

    void InitSet() override;
    void Interactable(bool interactable) override;

private:
    glm::vec4 _initial{1.0f};
};

// The effect colour of every outline (or shadow) effect on the object.
template <class Effect>
class InteractableSetEffect : public InteractableSetBase {
public:
    explicit InteractableSetEffect(glm::vec4 offColor = kGrey) : color(offColor) {}

    glm::vec4 color = kGrey;

    void InitSet() override {
        _effects.clear();
        _initial.clear();
        for (Effect* e : sceneObject().template GetComponents<Effect>()) {
            _effects.emplace_back(e);
            _initial.push_back(e->effectColor);
        }
    }
    void Interactable(bool interactable) override {
        for (size_t i = 0; i < _effects.size(); ++i)
            if (Effect* e = _effects[i].Get()) e->effectColor = interactable ? _initial[i] : color;
    }

private:
    std::vector<platform::Ref<Effect>> _effects;
    std::vector<glm::vec4> _initial;
};

class InteractableSetOutLine : public InteractableSetEffect<platform::ui::Outline> {
public:
    using InteractableSetEffect::InteractableSetEffect;
};

class InteractableSetShadow : public InteractableSetEffect<platform::ui::Shadow> {
public:
    using InteractableSetEffect::InteractableSetEffect;
};

// objOn shown when interactable, objOff when not.
class InteractableSetShow : public InteractableSetBase {
public:
    InteractableSetShow() = default;
    InteractableSetShow(platform::SceneObject* on, platform::SceneObject* off) : objOn(on), objOff(off) {}

    platform::Ref<platform::SceneObject> objOn;
    platform::Ref<platform::SceneObject> objOff;

    void Interactable(bool interactable) override;
};

// obj shown when interactable (hidden, with reverse).
class InteractableSetSingleShow : public InteractableSetBase {
public:
    InteractableSetSingleShow() = default;
    explicit InteractableSetSingleShow(platform::SceneObject* shown, bool reversed = false)
        : obj(shown), reverse(reversed) {}

    platform::Ref<platform::SceneObject> obj;
    bool reverse = false;

    void Interactable(bool interactable) override;
};

// The object itself shown when interactable.
class InteractableSetSHowOrHide : public InteractableSetBase {
public:
    void Interactable(bool interactable) override;
};

// Drives the looks of its object and its active children without a button.
class InteractableSwitch : public platform::Component {
public:
    platform::ui::Callbacks<bool> EventInteractable;

    void Switch(bool interactable) { EventInteractable.Invoke(interactable); }

protected:
    void Awake() override;
};

}  // namespace quillo
