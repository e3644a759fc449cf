/*
 * Drives the buttons and the version line of the settings dialog. Start shows the version, adds a
 * language handler that rewrites it and binds the buttons; OnDestroy removes the handler. The two
 * link buttons go through OpenWebPage. Clearing the account runs from OnCloseAccount through the
 * answer of a TipDialog to ClearAccount, and closing goes through the dialog in _dialog.
 */
#include "screens/settings/SettingView.h"

#include "datacenter/PlayerPrefsOperator.h"
#include "economy/DB.h"
#include "l10n/LanguageManager.h"
#include "platform/Runtime.h"
#include "screens/LevelEntry.h"
#include "screens/settings/SettingLinks.h"
#include "ui/DialogBase.h"
#include "ui/MButton.h"
#include "ui/SceneMgr.h"
#include "ui/TipDialog.h"
#include "ui/UISeams.h"
#include "util/GameContext.h"
#include "util/NativePlatformMgr.h"

namespace quillo {

void SettingView::Start() {
    ShowVersion();
    _languageHandler = LanguageManager::Instance().AddEventHandler([this, life = LifeToken()] {
        if (!life.expired()) ShowVersion();
    });
    auto bind = [this](const platform::Ref<MButton>& button, void (SettingView::*method)(MButton&)) {
        // A button the template leaves unset is passed over.
        if (MButton* b = button.Get()) b->AddClick(MButton::Handler::Member(this, method));
    };
    bind(closeBtn, &SettingView::OnClose);
    bind(quitBtn, &SettingView::OnQuit);
    bind(btnCloseAccount, &SettingView::OnCloseAccount);
    bind(termsBtn, &SettingView::OnTerms);
    bind(privacyBtn, &SettingView::OnPrivacy);
    // The contact-us button has no page behind it.
}

void SettingView::OnDestroy() {
    // 0 stands for no handler, as when Start has not run.
    if (_languageHandler != 0 && GameContext::HasCurrent())
        LanguageManager::Instance().RemoveEventHandler(_languageHandler);
    _languageHandler = 0;
}

void SettingView::ShowVersion() {
    if (auto* t = versionTex.Get())
        t->SetText(
            UILanguage::Get("Settings_Version", {GameContext::Current().Runtime().resources().appVersion()}));
}

void SettingView::OnClose(MButton&) {
    if (DialogBase* d = _dialog.Get()) d->CloseSelf();
}

void SettingView::OnQuit(MButton&) {
    // Saved before quitting, since nothing after the quit can be counted on to run.
    PlayerPrefsOperator::Save();
    Helper::Quit();
}

void SettingView::OnCloseAccount(MButton&) {
    TipDialog* tip = TipDialog::Create(false);
    // Without the question there is no yes, so nothing is wiped.
    if (!tip) return;
    // Added before Show, so the answer cannot come before there is something to receive it.
    tip->AddCallback(Callback<void(bool)>(this, [this](bool yes) {
        if (yes) ClearAccount();
    }));
    tip->Show(kClearAccountQuestion);
}

void SettingView::ClearAccount() {
    // The wipe comes before the scene load, because the new main screen reads the records while it
    // is built.
    DB::WipeAllData();
    if (DialogBase* d = _dialog.Get()) d->CloseSelf();
    // The energy display, the home panel and every other view of the old records go with the screen.
    SceneMgr::LoadScene(kMainScene);
}

void SettingView::OnTerms(MButton&) {
    OpenWebPage(TermsOfUseUrl());
}

void SettingView::OnPrivacy(MButton&) {
    OpenWebPage(PrivacyPolicyUrl());
}

}  // namespace quillo
