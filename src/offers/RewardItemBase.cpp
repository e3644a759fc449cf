/*
 * Stores a reward and writes it to whichever parts are linked.
 */
#include "offers/RewardItemBase.h"

#include "offers/PropText.h"

namespace quillo {

// The id goes first because SetValue formats by the stored PropId: 90 reads "1h30m" for unlimited
// energy, otherwise "x90".
void RewardItemBase::SetReward(PropID type, std::int32_t value) {
    SetPropId(type);
    SetValue(value);
}

void RewardItemBase::SetPropId(PropID type) {
    PropId = type;
    if (platform::ui::Image* image = iconImg.Get())
        image->SetSprite(PropIconSprite(static_cast<std::int32_t>(type)));
}

void RewardItemBase::SetValue(std::int32_t value) {
    Value = value;
    if (platform::ui::Text* t = valueTex.Get())
        t->SetText(PropCountText(static_cast<std::int32_t>(PropId), value));
}

}  // namespace quillo
