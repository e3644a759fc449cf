#pragma once
// The fog of the game scene: linear, in the colour set on the component (black unless the scene sets
// another), from 22.2 to 24.5 units away from the camera. Init switches it on.

#include <glm/vec4.hpp>

#include "platform/Component.h"

namespace quillo {

class FogMgr : public platform::Component {
public:
    static constexpr float kFogStart = 22.2f;
    static constexpr float kFogEnd = 24.5f;

    glm::vec4 fogColor{0.0f, 0.0f, 0.0f, 1.0f};

    void Init();
};

}  // namespace quillo
