#pragma once
// A game context on a headless runtime with its UI root on a 1080 x 1920 screen, the pointer driven by
// posted samples and frames, the button sound recorded, and small templates for dialogs and buttons.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIRoot.h"
#include "support/LogCapture.h"
#include "ui/DialogAnimation.h"
#include "ui/DialogBase.h"
#include "ui/MButton.h"
#include "ui/UISeams.h"
#include "util/GameContext.h"

namespace quillo::test {

using platform::Ref;
using platform::SceneObject;
using platform::ui::Image;
using platform::ui::RectTransform;
using platform::ui::UILayer;

enum class AnimKind { Default, None, Ordinary, Gradual, Toast };

struct DialogOptions {
    bool withRoot = true;
    AnimKind anim = AnimKind::Default;
    bool emitEvents = false;
    float toastWait = 1.0f;
    float maskAlpha = 0.8f;
};

class UITest : public testing::Test {
protected:
    UITest() {
        UIAudio::SetPlayer([this](std::string_view key) { sounds.emplace_back(key); });
    }

    platform::Runtime& runtime() { return context.Runtime(); }
    platform::Scene& scene() { return context.Runtime().scene(); }
    platform::ui::UIRoot& ui() { return platform::ui::UIRoot::Get(scene()); }
    SceneObject* Layer(UILayer layer) { return ui().Layer(layer); }

    void Step(int frames = 1) { runtime().RunFrames(frames); }
    void RunFor(double seconds) { runtime().RunFor(seconds); }

    // Pointer samples go through the real pointer input, delivered in the next frame's input phase.
    void Press(glm::vec2 screen) {
        ui().pointer().Post(screen, true);
        Step();
    }
    void Release(glm::vec2 screen) {
        ui().pointer().Post(screen, false);
        Step();
    }
    void Tap(glm::vec2 screen) {
        Press(screen);
        Release(screen);
    }
    // The screen centre of an object's rect (pixels, y down).
    glm::vec2 CentreOf(SceneObject& object) {
        return object.GetComponent<RectTransform>()->ScreenRect().center();
    }
    void Tap(SceneObject& object) { Tap(CentreOf(object)); }

    // A full-screen rect under parent.
    SceneObject* MakeFullScreen(const std::string& name, SceneObject* parent) {
        SceneObject* o = scene().CreateObject(name, parent);
        o->AddComponent<RectTransform>()->Stretch();
        return o;
    }

    // A rect centred at a screen point (pixels, y down) while the screen is 1080 x 1920.
    SceneObject* MakeRectAt(const std::string& name, SceneObject* parent, glm::vec2 screenCentre,
                            glm::vec2 size) {
        SceneObject* o = scene().CreateObject(name, parent);
        o->AddComponent<RectTransform>()->Set({0.0f, 1.0f}, {0.0f, 1.0f}, {0.5f, 0.5f}, size,
                                              {screenCentre.x, -screenCentre.y});
        return o;
    }

    // A button with an image and the press animation, centred at a screen point.
    MButton* MakeButton(const std::string& name, SceneObject* parent, glm::vec2 screenCentre,
                        Authoring<MButton> authoring = {}, bool pressAnimation = true) {
        SceneObject* o = MakeRectAt(name, parent, screenCentre, {300.0f, 120.0f});
        o->AddComponent<Image>();
        if (pressAnimation) o->AddComponent<ButtonClickBlendableScale>();
        return o->AddComponent<MButton>(std::move(authoring));
    }

    // A dialog template at path: a full-screen object (its mask added by the dialog) with, optionally, a
    // 600 x 400 panel "Panel" at its centre carrying an image.
    template <class T = DialogBase>
    void RegisterDialog(const std::string& path, DialogOptions options = {}) {
        runtime().resources().RegisterTemplate(path, [options](platform::Scene& scene, SceneObject* parent) {
            SceneObject* self = scene.CreateObject("x", parent);
            self->AddComponent<RectTransform>()->Stretch();
            SceneObject* panel = nullptr;
            if (options.withRoot) {
                panel = scene.CreateObject("Panel", self);
                panel->AddComponent<RectTransform>()->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                                          {600.0f, 400.0f}, {0.0f, 0.0f});
                panel->AddComponent<Image>();
            }
            switch (options.anim) {
                case AnimKind::Default:
                    break;
                case AnimKind::None:
                    self->AddComponent<DialogAnimation>();
                    break;
                case AnimKind::Ordinary:
                    self->AddComponent<DialogOrdinaryAnimation>();
                    break;
                case AnimKind::Gradual:
                    self->AddComponent<DialogGradualChangeAnimation>();
                    break;
                case AnimKind::Toast:
                    self->AddComponent<DialogToastAnimation>(
                        [&](DialogToastAnimation& a) { a.fWaitingTime = options.toastWait; });
                    break;
            }
            T* dialog = self->AddComponent<T>([&](T& d) {
                d.root = panel;
                d.maskAlpha = options.maskAlpha;
            });
            dialog->SetEmitDialogEvent(options.emitEvents);
            return self;
        });
    }

    GameContext context{platform::Runtime::CreateHeadless()};
    LogCapture log{context.Runtime().log()};
    std::vector<std::string> sounds;
};

}  // namespace quillo::test
