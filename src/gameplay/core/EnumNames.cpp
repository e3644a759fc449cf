/*
 * Maps enumeration values to fixed text, with one independent switch for each enumeration and no
 * shared state. The results are string literals, so they stay valid for the whole program and must
 * not be freed. Each text repeats its enumerator's spelling, so a renamed enumerator needs a
 * decision about its text as well.
 */
#include "gameplay/core/EnumNames.h"

namespace quillo {

const char* DirectionName(Direction direction) {
    switch (direction) {
        case Direction::None:
            return "None";
        case Direction::Left:
            return "Left";
        case Direction::Right:
            return "Right";
        case Direction::Up:
            return "Up";
        case Direction::Down:
            return "Down";
    }
    // Placed after the switch instead of in a default case, so that compilers able to check enum
    // switches can still warn when a new enumerator has no name. The other functions here follow
    // the same pattern.
    return "?";
}

const char* TrackColorName(TrackColor color) {
    switch (color) {
        case TrackColor::Color_1:
            return "Color_1";
        case TrackColor::Color_2:
            return "Color_2";
        case TrackColor::Color_3:
            return "Color_3";
        case TrackColor::NotFixed:
            return "NotFixed";
    }
    return "?";
}

const char* TrackFunctionTypeName(TrackFunctionType function) {
    switch (function) {
        case TrackFunctionType::Normal:
            return "Normal";
        case TrackFunctionType::Button:
            return "Button";
        case TrackFunctionType::Tunnel:
            return "Tunnel";
        case TrackFunctionType::Railing:
            return "Railing";
        case TrackFunctionType::ChangeTrack:
            return "ChangeTrack";
    }
    return "?";
}

const char* TrainBoxStateName(TrainBoxState state) {
    switch (state) {
        case TrainBoxState::None:
            return "None";
        case TrainBoxState::Moving:
            return "Moving";
        case TrainBoxState::Pause:
            return "Pause";
        case TrainBoxState::WillCollision:
            return "WillCollision";
        case TrainBoxState::Collision:
            return "Collision";
        case TrainBoxState::NoTrack:
            return "NoTrack";
        case TrainBoxState::Achieve:
            return "Achieve";
    }
    return "?";
}

}  // namespace quillo
