/*
 * Play drops an impact silently unless the switch is on and a haptics object has been handed over,
 * so callers need not check either first.
 */
#include "audio/VibrationController.h"

#include "economy/DB.h"
#include "util/GameContext.h"

namespace quillo {

VibrationController::VibrationController(GameContext&) {
    // With no initialised DB the switch keeps its default, on.
    if (DB::IsInitialized()) _shockOn = DB::User().BVibrate();
}

VibrationController::~VibrationController() = default;

VibrationController& VibrationController::Instance() {
    return GameContext::Current().Get<VibrationController>();
}

void VibrationController::UseHaptics(std::unique_ptr<platform::Haptics> haptics) {
    _haptics = std::move(haptics);
}

void VibrationController::Play(platform::ImpactStrength strength) {
    if (_shockOn && _haptics) _haptics->Impact(strength);
}

}  // namespace quillo
