#pragma once
// Haptics on the desktop: a short rumble pulse of a game controller. The first controller that can
// rumble is taken (looked for again while there is none, so one plugged in later is found); without
// one every impact does nothing, and the log says so once.

#include <cstdint>

#include "platform/haptics/Haptics.h"

// SDL's controller type, by the name SDL_gamecontroller.h gives it.
struct _SDL_GameController;  // NOLINT(bugprone-reserved-identifier)

namespace quillo::platform {

class SdlHaptics final : public Haptics {
public:
    struct Pulse {
        uint16_t low;   // the large, slow motor
        uint16_t high;  // the small, fast one
        uint32_t milliseconds;
    };
    static Pulse PulseOf(ImpactStrength strength);

    SdlHaptics();
    ~SdlHaptics() override;
    SdlHaptics(const SdlHaptics&) = delete;
    SdlHaptics& operator=(const SdlHaptics&) = delete;

    bool Supported() override;
    void Impact(ImpactStrength strength) override;

private:
    bool FindController();

    _SDL_GameController* _controller = nullptr;
    bool _subsystem = false;
    bool _toldNone = false;
};

}  // namespace quillo::platform
