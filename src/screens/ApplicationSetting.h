#pragma once
// The application object: it lives on a persistent root for the whole run. When created it fixes the
// process-wide settings (the "C" number and date formats, the tween capacity), hands the UI layers to
// the scene manager and the dialog manager and measures the screen; on its first frame it opens the
// first screen, the loading screen (sLoadScene).

#include <string>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/SceneObject.h"
#include "ui/Authoring.h"

namespace quillo {

class ApplicationSetting : public platform::Component {
public:
    static constexpr int kTweenCapacity = 500;
    static constexpr int kSequenceCapacity = 50;

    explicit ApplicationSetting(const Authoring<ApplicationSetting>& authoring = {}) {
        if (authoring) authoring(*this);
    }

    // --- authored ---
    platform::Ref<platform::SceneObject> tfMainCanvas;
    platform::Ref<platform::SceneObject> tfSecondCanvas;
    platform::Ref<platform::SceneObject> tfDownRoot, tfMainRoot, tfTopRoot, tfSuperRoot;
    platform::Ref<platform::SceneObject> tfMainRoot3D, tfTopRoot3D;
    std::string sLoadScene;
    std::string environment = "production";

protected:
    void Awake() override;
    void Start() override;
};

}  // namespace quillo
