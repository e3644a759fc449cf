#pragma once
// The settings panel of the main screen: the music, sound and vibration switches, the language and the
// entrance to the settings dialog. While it is shown the background behind it is darkened.

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/ui/Text.h"
#include "screens/BaseMainPanel.h"
#include "ui/Authoring.h"

namespace quillo {

class MButton;

class SettingPanelView : public BaseMainPanel {
public:
    static constexpr float kMaskAlpha = 0.8f;

    explicit SettingPanelView(const Authoring<SettingPanelView>& authoring = {}) {
        if (authoring) authoring(*this);
    }

    // --- authored ---
    platform::Ref<MButton> settingEntrance;  // opens the settings dialog
    platform::Ref<MButton> languageBtn;      // steps to the next language
    platform::Ref<platform::ui::Text> languageTex;

    // The main screen's panel steps.
    void PanelAwake() override;
    void PanelDispose() override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void ShowLanguage();
    void OnEntrance(MButton& button);
    void OnLanguage(MButton& button);

    long long _languageHandler = 0;
};

// The language after the current one in the configured order (by index, wrapping round); the current
// one when it is the only one.
std::string NextLanguage();

}  // namespace quillo
