#pragma once
// The GM panel's dialog ("GMLayer", on the top layer): one button per command, the selected command's
// description, its one or two fields and a confirm button that runs it through the GMController.

#include <cstdint>

#include "gm/GMController.h"
#include "platform/Object.h"
#include "ui/Authoring.h"
#include "ui/DialogBase.h"

namespace quillo {

class MButton;
namespace platform {
class Resources;
}
namespace platform::ui {
class InputField;
class Text;
}  // namespace platform::ui

class GMDialog : public DialogBase {
public:
    static constexpr const char* kPath = "GMLayer";

    explicit GMDialog(const Authoring<GMDialog>& authoring = {}) {
        if (authoring) authoring(*this);
    }

    // Opens the dialog over the screen for controller, which must outlive it.
    static GMDialog* Create(GMController& controller);

    // --- authored ---
    platform::Ref<platform::SceneObject> _inputFile;  // the second field's group
    platform::Ref<platform::ui::Text> _des, _title1, _title2, _result;
    platform::Ref<platform::ui::InputField> _input1, _input2;
    platform::Ref<MButton> _items[3];
    platform::Ref<MButton> _confirm, _close;

    // Runs the selected command with the two fields' texts.
    void SetInfo();
    void CloseDialog() { OnClose(nullptr); }
    // Shows row index of the command table as the selected command.
    void OnSelected(std::int32_t index);
    std::int32_t Selected() const { return _selected; }

protected:
    void Awake() override;

private:
    void OnItemClick(MButton& button);
    void OnConfirmClick(MButton&) { SetInfo(); }
    void OnCloseClick(MButton&) { CloseDialog(); }

    GMController* _controller = nullptr;
    std::int32_t _selected = 0;
};

// Registers the dialog's template (once per resources).
void RegisterGMDialogTemplate(platform::Resources& resources);

}  // namespace quillo
