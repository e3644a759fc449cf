#pragma once
// A message with one or two buttons, its texts localised:
//
//   TipDialog::Create(false)->TitleWord("Language31")->AddCallback(onAnswer)->Show("Language32");
//
// Yes (or the single yes button) closes the dialog, then calls the callback with true; no closes it and
// calls it with false.

#include <string>
#include <string_view>
#include <vector>

#include "platform/Object.h"
#include "platform/SceneObject.h"
#include "platform/ui/Text.h"
#include "ui/Authoring.h"
#include "ui/DialogBase.h"
#include "util/ActionExtend.h"

namespace quillo {

class MButton;

class TipDialog : public DialogBase {
public:
    using Params = std::vector<std::string>;

    static constexpr const char* kPath = "TipDialog";

    explicit TipDialog(const Authoring<TipDialog>& authoring = {}) {
        if (authoring) authoring(*this);
    }

    // --- authored ---
    platform::Ref<platform::SceneObject> twoButtonsObj;
    platform::Ref<MButton> yesBtn, noBtn, oneYesBtn;
    platform::Ref<platform::ui::Text> yesTex, noTex, oneYesTex, contentTex, titleTex;

    // On the super layer and the stack; the yes/no pair, or only the single yes button when noClose.
    // Null when the template cannot be built.
    static TipDialog* Create(bool noClose = false);

    // The content from a localisation key, then OnOpen.
    TipDialog* Show(std::string_view key, const Params& params = {});
    TipDialog* TitleWord(std::string_view key, const Params& params = {});
    // Both yes buttons.
    TipDialog* YesButtonWord(std::string_view key, const Params& params = {});
    TipDialog* NoButtonWord(std::string_view key, const Params& params = {});
    TipDialog* AddCallback(Callback<void(bool)> callback);

protected:
    void Awake() override;

private:
    void OnYesButtonClick(MButton& button);
    void OnNoButtonClick(MButton& button);
    void Answer(bool yes);
    static void SetWord(const platform::Ref<platform::ui::Text>& text, std::string_view key,
                        const Params& params);

    Callback<void(bool)> _onCallback;
};

}  // namespace quillo
