/*
 * Shows a localised message with a yes/no pair or a single yes button and reports the answer
 * through one callback. Create picks the button layout, the chained setters fill in texts and
 * callback, and Show writes the content before it calls OnOpen. A press on a button ends in
 * Answer, which closes the dialog before it calls back.
 */
#include "ui/TipDialog.h"

#include "ui/CommonDialogTemplates.h"
#include "ui/MButton.h"
#include "ui/UIMgr.h"
#include "ui/UISeams.h"

namespace quillo {

void TipDialog::Awake() {
    DialogBase::Awake();
    // Both yes buttons share one handler, so the answer is the same in either layout.
    if (MButton* b = yesBtn.Get()) b->AddClick(MButton::Handler::Member(this, &TipDialog::OnYesButtonClick));
    if (MButton* b = oneYesBtn.Get())
        b->AddClick(MButton::Handler::Member(this, &TipDialog::OnYesButtonClick));
    if (MButton* b = noBtn.Get()) b->AddClick(MButton::Handler::Member(this, &TipDialog::OnNoButtonClick));
}

TipDialog* TipDialog::Create(bool noClose) {
    EnsureCommonDialogTemplates();
    TipDialog* dialog = UIMgr::AddSuperNode<TipDialog>(kPath);
    if (!dialog) return nullptr;
    // The two layouts are switched in opposition: noClose hides the pair and shows the single
    // button.
    if (platform::SceneObject* two = dialog->twoButtonsObj.Get()) two->SetActive(!noClose);
    if (MButton* one = dialog->oneYesBtn.Get()) one->sceneObject().SetActive(noClose);
    return dialog;
}

void TipDialog::SetWord(const platform::Ref<platform::ui::Text>& text, std::string_view key,
                        const Params& params) {
    if (platform::ui::Text* t = text.Get()) t->SetText(UILanguage::Get(key, params));
}

TipDialog* TipDialog::Show(std::string_view key, const Params& params) {
    SetWord(contentTex, key, params);
    OnOpen(nullptr);
    return this;
}

TipDialog* TipDialog::TitleWord(std::string_view key, const Params& params) {
    SetWord(titleTex, key, params);
    return this;
}

TipDialog* TipDialog::YesButtonWord(std::string_view key, const Params& params) {
    // The setter does not know which layout is showing, so it writes both labels.
    SetWord(yesTex, key, params);
    SetWord(oneYesTex, key, params);
    return this;
}

TipDialog* TipDialog::NoButtonWord(std::string_view key, const Params& params) {
    SetWord(noTex, key, params);
    return this;
}

TipDialog* TipDialog::AddCallback(Callback<void(bool)> callback) {
    // Holds one callback: a second call replaces the first.
    _onCallback = std::move(callback);
    return this;
}

void TipDialog::OnYesButtonClick(MButton&) {
    Answer(true);
}

void TipDialog::OnNoButtonClick(MButton&) {
    Answer(false);
}

void TipDialog::Answer(bool yes) {
    // The dialog is on its way out; a second press (from code) answers nothing.
    if (disposed()) return;
    // The local copy keeps the callback usable after CloseSelf; from there on no member is read.
    const Callback<void(bool)> callback = _onCallback;
    _onCallback = nullptr;
    CloseSelf();
    ActionExtend::InvokeSafe(callback, yes);
}

}  // namespace quillo
