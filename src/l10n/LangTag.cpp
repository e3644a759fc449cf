/*
 * Gives an object's text or image the content Lang has for the current language. Starting keeps
 * the built-in sprite's name, registers with Lang and applies once; destroying unregisters. Apply
 * asks Lang afresh on each call.
 */
#include "l10n/LangTag.h"

#include "l10n/Lang.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRoot.h"

namespace quillo {

void LangTag::Start() {
    // Read before the first Apply, which may replace the sprite this name comes from.
    if (auto* image = sceneObject().GetComponent<platform::ui::Image>())
        _builtinSprite = image->sprite().name;
    Lang::Register(this);
    Apply();
}

void LangTag::OnDestroy() {
    Lang::Unregister(this);
}

void LangTag::Apply() {
    if (tp == TagType::Text) {
        auto* text = sceneObject().GetComponent<platform::ui::Text>();
        if (!text) {
            platform::Log::Error("LangTag myText is null");
            return;
        }
        text->SetText(Lang::Get(std::to_string(id)));
        return;
    }
    // A raw image is drawn by the same Image component here.
    auto* image = sceneObject().GetComponent<platform::ui::Image>();
    if (!image) {
        platform::Log::Error(tp == TagType::Image ? "LangTag image is null" : "LangTag rawImage is null");
        return;
    }
    if (_builtinSprite.empty()) return;
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole name is kept;
    // "ui/play" gives "play".
    const std::string fileName = _builtinSprite.substr(_builtinSprite.find_last_of('/') + 1);
    auto& sprites = platform::ui::UIRoot::Get(scene()).sprites();
    auto path = Lang::GetLangImage(fileName);
    // With no path, as for unforced English, the built-in sprite is put back.
    image->SetSprite(sprites.Get(path ? *path : _builtinSprite));
}

}  // namespace quillo
