#pragma once
// The music, sound and vibration switches. A switch is on while its button is interactable; a press
// flips it, and the new state is stored in the player's record at once (a quit right after a toggle
// keeps it) and handed to the audio or vibration service.

#include "platform/Component.h"
#include "platform/Object.h"
#include "ui/Authoring.h"

namespace quillo {

class MButton;

class SettingControlSwitchView : public platform::Component {
public:
    explicit SettingControlSwitchView(const Authoring<SettingControlSwitchView>& authoring = {}) {
        if (authoring) authoring(*this);
    }

    // --- authored ---
    platform::Ref<MButton> musicBtn;
    platform::Ref<MButton> soundBtn;
    platform::Ref<MButton> vibrateBtn;

protected:
    void Start() override;

private:
    void OnMusic(MButton& button);
    void OnSound(MButton& button);
    void OnVibrate(MButton& button);
};

}  // namespace quillo
