#pragma once
// The game scene's camera dressing: Init sets the colour the camera clears to (the scene's background
// colour) to the colour set on the component, black unless the scene sets another.

#include <glm/vec4.hpp>

#include "platform/Component.h"

namespace quillo {

class CameraMgr : public platform::Component {
public:
    glm::vec4 backgroundColor{0.0f, 0.0f, 0.0f, 1.0f};

    void Init();
};

}  // namespace quillo
