#include "screens/HudSprites.h"

#include "platform/Runtime.h"
#include "platform/ui/UIRoot.h"
#include "util/GameContext.h"

namespace quillo::hud {

platform::ui::Sprite Sprite(std::string_view name) {
    return platform::ui::UIRoot::Get(GameContext::Current().Runtime().scene()).sprites().Get(name);
}

}  // namespace quillo::hud
