#pragma once
// The body of the settings dialog: the version, the terms-of-use and privacy links, clearing the
// account, quit and close. Clearing the account asks first; on yes every stored key goes, the records
// return to their defaults and the main screen is built afresh from them.

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/ui/Text.h"
#include "ui/Authoring.h"

namespace quillo {

class DialogBase;
class MButton;

class SettingView : public platform::Component {
public:
    static constexpr const char* kClearAccountQuestion = "Language32";

    explicit SettingView(const Authoring<SettingView>& authoring = {}) {
        if (authoring) authoring(*this);
    }

    // --- authored ---
    platform::Ref<MButton> quitBtn;
    platform::Ref<MButton> closeBtn;
    platform::Ref<MButton> contactUsBtn;
    platform::Ref<MButton> btnCloseAccount;
    platform::Ref<MButton> termsBtn;
    platform::Ref<MButton> privacyBtn;
    platform::Ref<platform::ui::Text> versionTex;
    platform::Ref<DialogBase> _dialog;

    // What the clear-account answer does on yes (also the tip's callback).
    void ClearAccount();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void ShowVersion();
    void OnQuit(MButton& button);
    void OnClose(MButton& button);
    void OnCloseAccount(MButton& button);
    void OnTerms(MButton& button);
    void OnPrivacy(MButton& button);

    long long _languageHandler = 0;
};

}  // namespace quillo
