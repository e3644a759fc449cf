#pragma once
// The sprites the screens name, by resource path; each picture is assets/<path>.svg. The prop icons
// follow the bag's rule, "Sprite/Props/Prop" and the prop number. The rest are our own paths:
//
//   Sprite/UI/Star/StarEmpty, StarEarned           a star not (yet) earned, an earned star
//   Sprite/UI/Button/Primary, Secondary, Disabled  rounded button faces (labels are texts on top)
//   Sprite/UI/Icon/Lock                             a locked level or feature
//   Sprite/UI/Icon/Pause, Play, Restart, Eraser, Home, Gear
//                                                   icon buttons; the eraser is the delete tool
//   Sprite/UI/Guide/Hand, Glow                      the tutorial's pointing hand, the glow behind a
//                                                   highlighted tool button
//
// The pictures are drawn by the SVG reader inside SDL2_image: paths, basic shapes and linear and radial
// gradients, no filters or text. Its gradients take their coordinates as percentages (x2="100%"); plain
// fractions (x2="1") draw the whole shape in the last stop's colour.
//
// "quillo-level check" reports every name here that no picture provides.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace quillo::sprites {

// The icon of prop id (a PropID value).
inline std::string PropIcon(std::int32_t id) {
    return "Sprite/Props/Prop" + std::to_string(id);
}
// The props whose icons the screens show: gold, energy, star, track, unlimited energy.
inline constexpr std::array<std::int32_t, 5> kShownProps{0, 1, 2, 3, 31};

inline constexpr std::string_view kStarEmpty = "Sprite/UI/Star/StarEmpty";
inline constexpr std::string_view kStarEarned = "Sprite/UI/Star/StarEarned";
inline constexpr std::string_view kButtonPrimary = "Sprite/UI/Button/Primary";
inline constexpr std::string_view kButtonSecondary = "Sprite/UI/Button/Secondary";
inline constexpr std::string_view kButtonDisabled = "Sprite/UI/Button/Disabled";
inline constexpr std::string_view kLock = "Sprite/UI/Icon/Lock";
inline constexpr std::string_view kPause = "Sprite/UI/Icon/Pause";
inline constexpr std::string_view kPlay = "Sprite/UI/Icon/Play";
inline constexpr std::string_view kRestart = "Sprite/UI/Icon/Restart";
inline constexpr std::string_view kEraser = "Sprite/UI/Icon/Eraser";
inline constexpr std::string_view kHome = "Sprite/UI/Icon/Home";
inline constexpr std::string_view kGear = "Sprite/UI/Icon/Gear";
inline constexpr std::string_view kUndo = "Sprite/UI/Icon/Undo";
inline constexpr std::string_view kHint = "Sprite/UI/Icon/Hint";
inline constexpr std::string_view kHand = "Sprite/UI/Guide/Hand";
inline constexpr std::string_view kGlow = "Sprite/UI/Guide/Glow";

// Every named sprite above but the prop icons.
inline constexpr std::array<std::string_view, 16> kUISprites{
    kStarEmpty,      kStarEarned, kButtonPrimary, kButtonSecondary,
    kButtonDisabled, kLock,       kPause,         kPlay,
    kRestart,        kEraser,     kHome,          kGear,
    kHand,           kGlow,       kUndo,          kHint};

}  // namespace quillo::sprites
