#pragma once
// The movement's part of the game's wiring: the behaviour its components add to the board models when
// their templates are built (the button pad's signal, the engine), and the seam through which the game
// controller hands each loaded level's cars to the movement.

#include "gameplay/view/models/GameModels.h"

namespace quillo {

class GameContext;
class TrainMotion;

// For RegisterGameModels: every "Button" child gets a TrackButton, every engine a RailwayEngineBox of
// motion (which must outlive the models).
ModelBehaviours MotionModelBehaviours(TrainMotion& motion);

// Makes the context's TrainMotion the game controller's train motion, and returns it.
TrainMotion& InstallTrainMotion(GameContext& context);

}  // namespace quillo
