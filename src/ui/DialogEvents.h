#pragma once
// Makes scene objects give way to dialogs. Dialogs that emit dialog events raise "DialogEvent_Open_Self"
// when they show their mask and "DialogEvent_Close_Self" when they are disposed; a DialogEvents component
// counts the emitting dialogs open and hides its targets when the first one opens and shows them again
// when the last one is gone. Targets inactive when the component is created are left alone for good.
//
// The subscriptions are regular ones on the named bus, so a screen switch drops them; the components of
// the new screen subscribe when they are created.

#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/SceneObject.h"
#include "ui/Authoring.h"

namespace quillo {

class DialogEvents : public platform::Component {
public:
    static constexpr const char* Open = "DialogEvent_Open_Self";
    static constexpr const char* Close = "DialogEvent_Close_Self";

    // Authored: the objects to act on.
    std::vector<platform::Ref<platform::SceneObject>> _temp;

    // Emitting dialogs open, as this component counted them.
    std::int32_t counter() const { return _counter; }

protected:
    void Awake() override;
    void OnDestroy() override;
    virtual void OnHide() = 0;
    virtual void OnShow() = 0;

    // Forgets every target that is inactive now (or gone).
    void DropInactiveTargets();

private:
    void HideCounter();
    void ShowCounter();

    std::int32_t _counter = 0;
};

// Deactivates the targets while a dialog is open.
class DialogEvent_ShowHide : public DialogEvents {
public:
    explicit DialogEvent_ShowHide(const Authoring<DialogEvent_ShowHide>& authoring = {}) {
        if (authoring) authoring(*this);
    }

protected:
    void Awake() override;
    void OnHide() override;
    void OnShow() override;
};

// Fades the targets' opacity groups out while a dialog is open (a group is added where there is none).
class DialogEvent_Fade : public DialogEvents {
public:
    explicit DialogEvent_Fade(const Authoring<DialogEvent_Fade>& authoring = {}) {
        if (authoring) authoring(*this);
    }

    float _duration = 0.2f;

protected:
    void Awake() override;
    void OnHide() override;
    void OnShow() override;

private:
    void FadeAll(float alpha);
};

}  // namespace quillo
