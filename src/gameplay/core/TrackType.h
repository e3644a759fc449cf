#pragma once

#include <cstdint>

namespace quillo {

// The fourteen track shapes. 0-5 carry two exits (straights and curves); 6-13 are junctions, paired as
// the two settings of one switch: (6, 7), (8, 9), (10, 11), (12, 13).
enum class TrackType : std::int32_t {
    HorizontalTrack = 0,
    VerticalTrack = 1,
    RotateR_U = 2,
    RotateR_D = 3,
    RotateL_D = 4,
    RotateL_U = 5,
    L_R_U_1 = 6,
    L_R_U_2 = 7,
    L_R_D_1 = 8,
    L_R_D_2 = 9,
    U_D_L_1 = 10,
    U_D_L_2 = 11,
    U_D_R_1 = 12,
    U_D_R_2 = 13,
};

inline constexpr int kTrackTypeCount = 14;

}  // namespace quillo
