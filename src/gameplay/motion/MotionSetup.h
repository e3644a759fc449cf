#pragma once
// The movement's part of the game's wiring: the behaviour its components add to the board models when
// their templates are built (the button pad's signal, the engine), and the seam through which the game
// controller hands each loaded level's cars to the movement.

#include "gameplay/view/models/GameModels.h"

namespace quillo {

// For RegisterGameModels: every "Button" child gets a TrackButton, every engine a RailwayEngineBox.
ModelBehaviours MotionModelBehaviours();

// Makes the context's TrainMotion the game controller's train motion.
void InstallTrainMotion();

}  // namespace quillo
