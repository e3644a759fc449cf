/*
 * Turns an impact strength into one rumble call on an open SDL controller. Supported and Impact
 * both go through FindController, which keeps the held handle while it is attached and otherwise
 * scans the devices anew, so either call may open or close a controller.
 */
#include "platform/haptics/SdlHaptics.h"

#include <SDL.h>

#include <string>

#include "platform/Log.h"

namespace quillo::platform {

SdlHaptics::Pulse SdlHaptics::PulseOf(ImpactStrength strength) {
    switch (strength) {
        case ImpactStrength::Light:
            return {0x2000, 0x5000, 40};
        case ImpactStrength::Medium:
            return {0x6000, 0x9000, 70};
        case ImpactStrength::Heavy:
            return {0xC000, 0xFFFF, 110};
    }
    // Reached only by a value outside the enum, which gives a pulse without strength or length.
    return {0, 0, 0};
}

SdlHaptics::SdlHaptics() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
        _subsystem = true;
    } else {
        Log::Warning(std::string("haptics: no game controller support (") + SDL_GetError() + ")");
        _toldNone = true;
    }
}

SdlHaptics::~SdlHaptics() {
    // The handle is closed before the subsystem it came from, and the subsystem is stopped only if
    // its start succeeded.
    if (_controller) SDL_GameControllerClose(_controller);
    if (_subsystem) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool SdlHaptics::FindController() {
    if (_controller && SDL_GameControllerGetAttached(_controller)) return true;
    // The held controller is gone; without this close the scan below would overwrite its handle
    // and leak it.
    if (_controller) {
        SDL_GameControllerClose(_controller);
        _controller = nullptr;
    }
    if (!_subsystem) return false;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        SDL_GameController* controller = SDL_GameControllerOpen(i);
        if (!controller) continue;
        if (SDL_GameControllerHasRumble(controller)) {
            _controller = controller;
            const char* name = SDL_GameControllerName(controller);
            Log::Info(std::string("haptics: rumble on ") + (name ? name : "a controller"));
            // Lets the "no game controller" line be logged again should this one be lost later.
            _toldNone = false;
            return true;
        }
        SDL_GameControllerClose(controller);
    }
    if (!_toldNone) {
        Log::Info("haptics: no game controller with rumble; impacts do nothing");
        _toldNone = true;
    }
    return false;
}

bool SdlHaptics::Supported() {
    return FindController();
}

void SdlHaptics::Impact(ImpactStrength strength) {
    if (!FindController()) return;
    const Pulse pulse = PulseOf(strength);
    SDL_GameControllerRumble(_controller, pulse.low, pulse.high, pulse.milliseconds);
}

}  // namespace quillo::platform
