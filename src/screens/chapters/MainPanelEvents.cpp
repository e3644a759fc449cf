/*
 * Turns three typed calls into named EventMgr events, so a panel can steer the main screen without
 * holding its views.
 */
#include "screens/chapters/MainPanelEvents.h"

#include "events/EventMgr.h"

namespace quillo {

void RaiseGotoPanel(std::int32_t panel) {
    EventMgr::EmitC<MainSceneBottomView>("GotoPanel", {panel});
}

void RaiseSetTopLayerActive(bool active) {
    EventMgr::Emit("SetTopLayerActive", {active});
}

void RaiseSetMaskAlpha(float alpha) {
    EventMgr::EmitC<MainSceneView>("SetMaskAlpha", {alpha});
}

}  // namespace quillo
