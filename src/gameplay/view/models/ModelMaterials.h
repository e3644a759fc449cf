#pragma once
// The materials of the board models, by path. The function materials of track pieces (tunnel,
// button, rail, railing) exist once per colour group, named after the colour: "Color_1", "Color_2",
// "Color_3" and "NotFixed". The train shows name their tile, engine and car materials by path too.
//
// Colour groups are told apart by hue and also by a shape mark (circle, triangle, square), so that
// players who do not see the hues apart can still pair buttons with what they act on.

#include <string>
#include <string_view>

#include <glm/vec4.hpp>

#include "gameplay/core/EnumNames.h"
#include "gameplay/core/TrackColor.h"
#include "platform/render/Material.h"

namespace quillo::models {

// "Color_1", "Color_2", "Color_3", "NotFixed".
using quillo::TrackColorName;

// The base hue of a colour group.
glm::vec4 GroupColor(TrackColor color);

namespace material {
// Looks of the ordinary parts.
inline constexpr std::string_view kWhite = "GameElements/Common/White";  // parts painted by vertex colour
inline constexpr std::string_view kRail = "GameElements/Track/Material/Rail";
inline constexpr std::string_view kTie = "GameElements/Track/Material/Tie";
inline constexpr std::string_view kBed = "GameElements/Track/Material/Bed";
inline constexpr std::string_view kRailFixed = "GameElements/Track/Material/RailFixed";
inline constexpr std::string_view kTieFixed = "GameElements/Track/Material/TieFixed";
inline constexpr std::string_view kBedFixed = "GameElements/Track/Material/BedFixed";
inline constexpr std::string_view kMark = "GameElements/Track/Material/Mark";
inline constexpr std::string_view kStone = "GameElements/Obstacle/Material/Stone";
inline constexpr std::string_view kCarDefault = "GameElements/Train/Material/Car_Default";
inline constexpr std::string_view kEngineDefault = "GameElements/Train/Material/Engine_Default";
inline constexpr std::string_view kTrainMetal = "GameElements/Train/Material/Metal";
inline constexpr std::string_view kMapTileDefault = "SceneModel/Material/MapTile_Default";
inline constexpr std::string_view kSceneTileDefault = "SceneModel/Material/SceneTile_Default";

// Function looks, by colour name.
inline constexpr std::string_view kTunnelPrefix = "GameElements/Track/Function/TunnelMaterial/";
inline constexpr std::string_view kButtonPrefix = "GameElements/Track/Function/ButtonMaterial/";
inline constexpr std::string_view kRailPrefix = "GameElements/Track/Function/RailMaterial/";
inline constexpr std::string_view kRailingPrefix = "GameElements/Track/Function/RailingMaterial/";
inline constexpr std::string_view kPropRail =
    "GameElements/Track/Function/PropTrackMaterial/PropTrackMaterial";
}  // namespace material

// Prefix + colour name.
std::string ColorMaterialPath(std::string_view prefix, TrackColor color);

// Fills the registry with every material above, the colour-group materials and the materials the
// shipped train shows name (tiles, engines, cars). Registering again replaces them.
void RegisterModelMaterials(platform::MaterialRegistry& registry);

}  // namespace quillo::models
