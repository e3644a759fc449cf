#pragma once
// Haptic impacts, played only while the player has vibration switched on. The switch is read from the
// player's settings when the controller is made; the settings screen changes it with SetShockOn.
// Impacts go to the platform's haptics (a game controller's rumble on the desktop); until the app
// hands those over, and in tools, there are none.

#include <memory>

#include "platform/haptics/Haptics.h"

namespace quillo {

class GameContext;

class VibrationController {
public:
    explicit VibrationController(GameContext& context);
    ~VibrationController();
    VibrationController(const VibrationController&) = delete;
    VibrationController& operator=(const VibrationController&) = delete;

    static VibrationController& Instance();

    void UseHaptics(std::unique_ptr<platform::Haptics> haptics);

    bool IsShockOn() const { return _shockOn; }
    void SetShockOn(bool on) { _shockOn = on; }

    void Impact() { ImpactM(); }
    void ImpactL() { Play(platform::ImpactStrength::Light); }
    void ImpactM() { Play(platform::ImpactStrength::Medium); }
    void ImpactH() { Play(platform::ImpactStrength::Heavy); }

private:
    void Play(platform::ImpactStrength strength);

    std::unique_ptr<platform::Haptics> _haptics;
    bool _shockOn = true;
};

}  // namespace quillo
