#pragma once
// The music, sound, vibration and colour-mark switches. A switch is on while its button is
// interactable; a press flips it, and the new state is stored at once (a quit right after a toggle
// keeps it): music, sound and vibration in the player's record, handed to the audio or vibration
// service; the colour marks in Settings.colourMarks, which a board on screen follows at once.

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
    platform::Ref<MButton> colourMarksBtn;

protected:
    void Start() override;

private:
    void OnMusic(MButton& button);
    void OnSound(MButton& button);
    void OnVibrate(MButton& button);
    void OnColourMarks(MButton& button);
};

}  // namespace quillo
