/*
 * Writes the component's fog colour and the fixed distance range into the runtime's render
 * settings.
 */
#include "gameplay/view/FogMgr.h"

#include "platform/Runtime.h"

namespace quillo {

void FogMgr::Init() {
    platform::RenderSettings& settings = runtime().renderSettings();
    settings.fog = true;
    settings.fogColor = fogColor;
    settings.fogStart = kFogStart;
    settings.fogEnd = kFogEnd;
}

}  // namespace quillo
