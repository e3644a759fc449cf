#pragma once
// The main screen's named events the panels raise: show a panel of the bottom bar, show or hide the top
// bar, fade the background mask.

#include <cstdint>

namespace quillo {

class MainSceneBottomView;
class MainSceneView;

// The bottom bar's panels, also their buttons' positions.
inline constexpr std::int32_t kPanelHome = 1;
inline constexpr std::int32_t kPanelLevelChapter = 2;
inline constexpr std::int32_t kPanelSetting = 3;

void RaiseGotoPanel(std::int32_t panel);
void RaiseSetTopLayerActive(bool active);
void RaiseSetMaskAlpha(float alpha);

}  // namespace quillo
