/*
 * Shows the GM tag in the UI and translates key names into controller steps or opening and closing
 * the dialog. The panel owns the GMController that GMDialog works on, and holds the tag and dialog
 * through Refs that are checked before use. OnKey handles F10 first, then gives way to a focused
 * text field, and only after that looks at the level and energy keys.
 */
#include "gm/GMPanel.h"

#include "economy/DB.h"
#include "economy/User.h"
#include "gm/GMDialog.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRoot.h"
#include "ui/UIKit.h"
#include "ui/UIMgr.h"
#include "util/GameContext.h"

namespace quillo {

GMPanel::GMPanel(platform::Scene& scene, std::int32_t fixedLevels) : _scene(scene), _controller(fixedLevels) {
    RegisterGMDialogTemplate(GameContext::Current().Runtime().resources());
    // The tag goes under UIMgr's super root if there is one, otherwise under the scene's own UI
    // root.
    platform::SceneObject* parent = UIMgr::SuperRoot();
    if (!parent) parent = &platform::ui::UIRoot::Get(scene).sceneObject();
    auto* rect = uikit::AddRect(scene, parent, "GMTag", {0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f},
                                {260.0f, 70.0f}, {12.0f, 12.0f});
    _tag = &rect->sceneObject();
    uikit::AddImage(rect->sceneObject(), {0.75f, 0.1f, 0.1f, 0.85f}, false);
    platform::SceneObject& label = uikit::AddFill(scene, &rect->sceneObject(), "Text", 4.0f)->sceneObject();
    _tagText = uikit::AddText(label, "GM", 36, uikit::palette::kWhite);
    // Must follow the creation of _tagText, since ShowLevel writes through it.
    ShowLevel();
}

GMPanel::~GMPanel() {
    _controller.onSelected = nullptr;
    // The tag belongs to the scene and would stay visible after the panel; the Ref is empty if it
    // has already gone.
    if (platform::SceneObject* tag = _tag.Get()) _scene.DestroyImmediate(tag);
}

bool GMPanel::DialogOpen() const {
    return _dialog.Get() != nullptr;
}

void GMPanel::ShowLevel() {
    if (auto* text = _tagText.Get()) text->SetText("GM  level " + std::to_string(DB::User().MaxLv()));
}

bool GMPanel::OnKey(std::string_view key, bool typing) {
    // Tested before typing, so F10 can close the dialog while one of its fields has the focus.
    if (key == "f10") {
        if (GMDialog* dialog = _dialog.Get()) {
            dialog->CloseDialog();
            // Forgetting the dialog at once makes the next F10 open a new one, whenever the closed
            // object is actually destroyed.
            _dialog.Reset();
        } else {
            _dialog = GMDialog::Create(_controller);
        }
        return true;
    }
    if (typing) return false;
    if (key == "pageup" || key == "pagedown") {
        if (key == "pageup")
            _controller.LevelUp();
        else
            _controller.LevelDown();
        // The key counts as taken even at a limit, where the level did not move.
        ShowLevel();
        return true;
    }
    if (key == "-" || key == "=") {
        _controller.EnergyStep(key == "-" ? -1 : 1);
        return true;
    }
    return false;
}

}  // namespace quillo
