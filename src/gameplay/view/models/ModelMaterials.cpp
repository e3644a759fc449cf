/*
 * Fills a material registry with plain colours under fixed paths. Ordinary parts and the train
 * show looks are listed one by one, while the function materials come from a loop over the colour
 * groups, with the hue from GroupColor and the key from ColorMaterialPath. A lookup has to use
 * exactly the same path, so code that needs a group's material should build its key with
 * ColorMaterialPath too.
 */
#include "gameplay/view/models/ModelMaterials.h"

#include "gameplay/view/models/ModelMeshes.h"

namespace quillo::models {
namespace {

// The registration loop runs over this list, so a colour left out of it gets no function
// materials. Four colours with four prefixes make 16 entries.
constexpr TrackColor kColors[] = {TrackColor::Color_1, TrackColor::Color_2, TrackColor::Color_3,
                                  TrackColor::NotFixed};

// The path is copied into a string for the registry, so the view only has to live for the call.
// Calls in this file leave lit at true.
void Add(platform::MaterialRegistry& registry, std::string_view path, const glm::vec4& color,
         bool lit = true) {
    registry.Register(std::string(path), platform::Material{"", color, lit, false});
}

}  // namespace

glm::vec4 GroupColor(TrackColor color) {
    // Vermilion, blue and golden yellow stay apart for the common kinds of colour blindness; the shape
    // marks carry the difference for everyone else.
    switch (color) {
        case TrackColor::Color_1:
            return Rgb(226, 88, 34);
        case TrackColor::Color_2:
            return Rgb(38, 118, 214);
        case TrackColor::Color_3:
            return Rgb(242, 186, 24);
        case TrackColor::NotFixed:
            break;
    }
    // NotFixed and a value outside the enumerators both end here and get the neutral grey; nothing
    // is thrown.
    return Rgb(150, 150, 156);
}

std::string ColorMaterialPath(std::string_view prefix, TrackColor color) {
    // No separator is added, so the prefix must end with its own slash: kTunnelPrefix and Color_1
    // give a path ending in "TunnelMaterial/Color_1".
    return std::string(prefix) + std::string(TrackColorName(color));
}

void RegisterModelMaterials(platform::MaterialRegistry& registry) {
    using namespace material;
    Add(registry, kWhite, Rgb(255, 255, 255));
    Add(registry, kRail, Rgb(150, 156, 166));
    Add(registry, kTie, Rgb(150, 98, 58));
    Add(registry, kBed, Rgb(186, 176, 160));
    Add(registry, kRailFixed, Rgb(118, 124, 134));
    Add(registry, kTieFixed, Rgb(84, 78, 76));
    Add(registry, kBedFixed, Rgb(132, 138, 148));
    Add(registry, kMark, Rgb(255, 255, 255));
    Add(registry, kStone, Rgb(150, 148, 144));
    Add(registry, kCarDefault, Rgb(236, 222, 190));
    Add(registry, kEngineDefault, Rgb(196, 52, 44));
    Add(registry, kTrainMetal, Rgb(54, 56, 62));
    Add(registry, kMapTileDefault, Rgb(206, 190, 130));
    Add(registry, kSceneTileDefault, Rgb(124, 170, 86));

    for (TrackColor color : kColors) {
        // The hue is read once per group, so its tunnel, button, rail and railing match exactly.
        const glm::vec4 hue = GroupColor(color);
        Add(registry, ColorMaterialPath(kTunnelPrefix, color), hue);
        Add(registry, ColorMaterialPath(kButtonPrefix, color), hue);
        Add(registry, ColorMaterialPath(kRailPrefix, color), hue);
        Add(registry, ColorMaterialPath(kRailingPrefix, color), hue);
    }
    // Rails laid from the prop supply: a bright violet, apart from every colour group.
    Add(registry, kPropRail, Rgb(176, 92, 222));

    // The train shows: board tiles (FarmImage), scenery tiles (BackgroundImage), engines, cars.
    Add(registry, "SceneModel/Material/Meadow_Field", Rgb(222, 200, 138));
    // The train show paths have no constants in the header, so a rename here must also be made
    // wherever a show names the material.
    Add(registry, "SceneModel/Material/Meadow_Grass", Rgb(128, 178, 82));
    Add(registry, "SceneModel/Material/Forest_Soil", Rgb(186, 150, 108));
    Add(registry, "SceneModel/Material/Forest_Moss", Rgb(84, 136, 80));
    Add(registry, "SceneModel/Material/Lakeside_Sand", Rgb(234, 214, 168));
    Add(registry, "SceneModel/Material/Lakeside_Shore", Rgb(112, 176, 150));
    Add(registry, "SceneModel/Material/Canyon_Dust", Rgb(226, 170, 120));
    Add(registry, "SceneModel/Material/Canyon_Rock", Rgb(176, 110, 76));
    Add(registry, "GameElements/Train/Material/Engine_Red", Rgb(200, 52, 42));
    Add(registry, "GameElements/Train/Material/Engine_Green", Rgb(44, 128, 76));
    Add(registry, "GameElements/Train/Material/Engine_Blue", Rgb(44, 88, 170));
    Add(registry, "GameElements/Train/Material/Engine_Black", Rgb(58, 58, 66));
    Add(registry, "GameElements/Train/Material/Car_Cream", Rgb(240, 226, 190));
    Add(registry, "GameElements/Train/Material/Car_Brown", Rgb(164, 112, 72));
    Add(registry, "GameElements/Train/Material/Car_White", Rgb(242, 242, 238));
    Add(registry, "GameElements/Train/Material/Car_Orange", Rgb(236, 146, 60));
}

}  // namespace quillo::models
