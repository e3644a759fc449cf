#pragma once
// How props are shown: the icon of a prop and the count text of an amount of it.

#include <cstdint>
#include <string>

#include "platform/ui/Sprite.h"

namespace quillo {

// The sprite "Sprite/Props/Prop<id>" from the UI's sprite library.
platform::ui::Sprite PropIconSprite(std::int32_t id);
// A sprite by name from the UI's sprite library.
platform::ui::Sprite UISprite(std::string_view name);

// "0" for 0, otherwise "x" and the count; unlimited energy is minutes shown as days, hours and minutes
// ("1h30m", "1d1h"), each part left out when it is 0.
std::string PropCountText(std::int32_t id, std::int32_t count);

}  // namespace quillo
