/*
 * Turns a prop id into its icon sprite and an amount into its short text.
 */
#include "offers/PropText.h"

#include "economy/PropID.h"
#include "ui/SpriteNames.h"
#include "ui/UIKit.h"

namespace quillo {

platform::ui::Sprite UISprite(std::string_view name) {
    return uikit::GetSprite(name);
}

platform::ui::Sprite PropIconSprite(std::int32_t id) {
    return UISprite(sprites::PropIcon(id));
}

std::string PropCountText(std::int32_t id, std::int32_t count) {
    // Has to come first: for unlimited energy all three parts would be left out at 0 and the text
    // would be empty.
    if (count == 0) return "0";
    if (id != static_cast<std::int32_t>(PropID::UnlimitedEnergy)) return "x" + std::to_string(count);
    constexpr std::int64_t kMinutesPerDay = 1440;
    const std::int64_t minutes = count;
    // 1530 minutes give 1 day, 25 % 24 = 1 hour and 30 minutes: "1d1h30m".
    const std::int64_t days = minutes / kMinutesPerDay, hours = minutes / 60 % 24, rest = minutes % 60;
    std::string text;
    if (days) text += std::to_string(days) + "d";
    if (hours) text += std::to_string(hours) + "h";
    if (rest) text += std::to_string(rest) + "m";
    return text;
}

}  // namespace quillo
