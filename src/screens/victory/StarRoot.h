#pragma once
// The star row of the victory dialog: the first star always, the second from two stars, the third from
// three, each an earned star over its empty slot.

#include <cstdint>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/SceneObject.h"
#include "ui/Authoring.h"

namespace quillo {

class StarRoot : public platform::Component {
public:
    explicit StarRoot(const Authoring<StarRoot>& authoring = {}) {
        if (authoring) authoring(*this);
    }

    platform::Ref<platform::SceneObject> _star1, _star2, _star3;

    // Shows the stars of the level just won and plays "StarGet".
    void UpdateStarInfo(std::int32_t starNum);
};

}  // namespace quillo
