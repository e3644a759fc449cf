#pragma once
// The names of the board's enumeration values as the game writes them in resource paths, reports and
// messages ("Color_2", "ChangeTrack", "NoTrack"). A value outside its enumeration gives "?".

#include "gameplay/core/Direction.h"
#include "gameplay/core/TrackColor.h"
#include "gameplay/core/TrackFunctionType.h"
#include "gameplay/core/TrainBoxState.h"

namespace quillo {

const char* DirectionName(Direction direction);
const char* TrackColorName(TrackColor color);
const char* TrackFunctionTypeName(TrackFunctionType function);
const char* TrainBoxStateName(TrainBoxState state);

}  // namespace quillo
