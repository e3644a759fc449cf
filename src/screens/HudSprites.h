#pragma once
// The sprites of the game screen's HUD, looked up in the UI's sprite library (which reads each
// picture's size from its file).

#include <string_view>

#include "platform/ui/Sprite.h"
#include "ui/SpriteNames.h"

namespace quillo::hud {

using namespace quillo::sprites;

// The sprite of a name from the current context's sprite library.
platform::ui::Sprite Sprite(std::string_view name);

}  // namespace quillo::hud
