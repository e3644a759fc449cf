/*
 * Looks up HUD sprites by name through the UI kit.
 */
#include "screens/HudSprites.h"

#include "ui/UIKit.h"

namespace quillo::hud {

platform::ui::Sprite Sprite(std::string_view name) {
    return uikit::GetSprite(name);
}

}  // namespace quillo::hud
