#pragma once
// The main screen's top bar: the energy counter (points of the limit, with the time to the next point
// while below it) and the gold counter. The energy counter is hidden while energy is not counted for the
// player (below the level where it starts to count).

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/SceneObject.h"
#include "ui/Authoring.h"

namespace quillo {

class MainSceneTopView : public platform::Component {
public:
    explicit MainSceneTopView(const Authoring<MainSceneTopView>& authoring = {}) {
        if (authoring) authoring(*this);
    }

    // --- authored ---
    platform::Ref<platform::SceneObject> pMain;
    platform::Ref<platform::SceneObject> _energyObject;

protected:
    void OnEnable() override;
};

}  // namespace quillo
