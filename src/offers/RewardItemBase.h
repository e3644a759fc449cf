/*
 * Keeps a prop id and a count together with the image and text that show them, all filled in
 * through an optional authoring callback.
 */
#pragma once
// One reward entry: the prop's icon and its count text ("x5", "1h30m"). RewardItem adds a background.

#include <cstdint>

#include "economy/PropID.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/Authoring.h"

namespace quillo {

class RewardItemBase : public platform::Component {
public:
    explicit RewardItemBase(const Authoring<RewardItemBase>& authoring = {}) {
        if (authoring) authoring(*this);
    }

    // --- authored ---
    platform::Ref<platform::ui::Image> iconImg;
    platform::Ref<platform::ui::Text> valueTex;

    // Starting values only; nothing is written to the icon or text until a setter runs.
    PropID PropId = PropID::Money;
    std::int32_t Value = 0;

    // Goes through the virtual SetReward, so a class that overrides that one changes both entry
    // points.
    virtual void SetInfo(PropID type, std::int32_t value) { SetReward(type, value); }
    virtual void SetReward(PropID type, std::int32_t value);
    virtual void SetPropId(PropID type);
    virtual void SetValue(std::int32_t value);
};

class RewardItem : public RewardItemBase {
public:
    // The base constructor gets no callback, so this one runs once, when bgImg already exists and
    // can be linked.
    explicit RewardItem(const Authoring<RewardItem>& authoring = {}) {
        if (authoring) authoring(*this);
    }

    platform::Ref<platform::ui::Image> bgImg;
};

}  // namespace quillo
