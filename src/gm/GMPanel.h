#pragma once
// The GM panel of a testers' run (`quillo --gm`): a small "GM" tag in a corner, F10 opens and closes
// GMDialog, PageUp and PageDown move the player's level, "-" and "=" take and give one energy. Each key
// acts once per press. A run without --gm creates none of this.

#include <cstdint>
#include <string_view>

#include "gm/GMController.h"
#include "platform/Object.h"

namespace quillo {

class GMDialog;
namespace platform {
class Scene;
class SceneObject;
namespace ui {
class Text;
}
}  // namespace platform

class GMPanel {
public:
    // fixedLevels: the number of fixed levels. The tag goes on top of the UI of scene.
    GMPanel(platform::Scene& scene, std::int32_t fixedLevels);
    ~GMPanel();
    GMPanel(const GMPanel&) = delete;
    GMPanel& operator=(const GMPanel&) = delete;

    // A key press by its name ("f10", "pageup", "pagedown", "-", "="); true when the panel took it.
    // typing: a text field has the focus, so "-" and "=" belong to it.
    bool OnKey(std::string_view key, bool typing);

    GMController& Controller() { return _controller; }
    bool DialogOpen() const;

private:
    void ShowLevel();

    platform::Scene& _scene;
    GMController _controller;
    platform::Ref<platform::SceneObject> _tag;
    platform::Ref<platform::ui::Text> _tagText;
    platform::Ref<GMDialog> _dialog;
};

}  // namespace quillo
