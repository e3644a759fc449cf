#pragma once
// The object templates of every board model, registered by resource path, and the names of the
// children that the board view and the car movement look up.
//
// Conventions. Board-plane models (tiles, stones, track pieces, the engine's root, decorations) lie in
// their local plane z = 0, one unit per cell, with height toward -z (the camera looks at the board
// from negative z). The car body and the tunnel mouth are built the other way, forward along +z and
// up along +y, because they are turned by the car rotations of the engine placement table (Up is
// (-90, 0, 0)), and a spline controller turns a body that way too.
//
// Track pieces ("GameElements/Track/...", one per shape):
//   "track" and "track_fixed" (the laid and the fixed look; the fixed one starts inactive), each with
//     "bed", "tie" and the rails: "rail" on straights and curves, "rail_a" (the through line) and
//     "rail_b" (the branch) on junctions; "track_fixed" also has a "frame" round the cell.
//   "ColorMark": the switching junction's shape mark, one child per colour name, all inactive.
//   "Button" (inactive): the pad (its renderer takes the button material), a trigger box collider
//     tagged "TrackButton", and "ColorMark".
//   "Tunnel" (inactive): the portal (its renderer takes the tunnel material), "Hill", "Hole" and
//     "ColorMark"; built forward along +z (its mouth) and up along +y, so the view turns it per
//     mouth side.
//   "Railing" (inactive): a Railing component, its collision box (tagged "Railing"), "Posts", the
//     swinging "Barrier" with the arm halves "1" and "2", and "ColorMark" on the sign.
//   "Effect", "ChangeEffect": particle effects.
//   "Left", "Right", "Up", "Down": the curves. The curve named after a side starts at the middle of
//     that side and runs to the side a car entering there leaves by: a straight (two points, length 1)
//     or a quarter circle of radius 0.5 about the shared corner (three points: ends and arc middle).
//
// Car ("GameElements/Train/TrainBox"): the painted shell on the root's renderer (takes the train
// show's car material), a box collider tagged "TrainBox" on the root (0.5 x 0.78: two cars on
// neighbouring cells one behind the other stay 0.22 apart), "Details", "IndexRenderer" (an empty
// anchor on the roof for the number: a quad under it faces the camera, its top toward the front of
// the car), "Arrow" (the direction marker, with an Animator playing "Idle") and "Smoke_Effect"
// (inactive particle effect).
//
// Engine ("GameElements/Train/RailwayEngine"): the root faces +y in the board plane (the placement
// table turns it); "Body" is the moving part, built forward along +z and up along +y (turned
// (-90, 0, 0) under the root), with the painted shell on its renderer (takes the train show's engine
// material), a box collider tagged "RailwayEngine" that reaches 1.0 back from the root (0.1 past the
// middle of the exit cell when the engine stands 1.1 beyond it), "Details", "Smoke" (particle effect at
// the chimney) and a disabled spline controller set on "Path", the root's straight spline out of the
// board that the engine drives along at victory.

#include <functional>
#include <string_view>

#include "gameplay/core/TrackType.h"

namespace quillo::platform {
class Runtime;
class SceneObject;
}  // namespace quillo::platform

namespace quillo {

namespace model {
inline constexpr std::string_view kMapTile = "SceneModel/MapTile";
inline constexpr std::string_view kSceneTile = "SceneModel/SceneTile";
// Plain ground under the scenery, reaching far past it, so no window shape shows an empty edge.
inline constexpr std::string_view kGroundSkirt = "SceneModel/GroundSkirt";
inline constexpr std::string_view kObstacle = "GameElements/Obstacle/Obstacle_0";
inline constexpr std::string_view kTrainBox = "GameElements/Train/TrainBox";
inline constexpr std::string_view kRailwayEngine = "GameElements/Train/RailwayEngine";
inline constexpr std::string_view kTree1 = "SceneModel/Tree_01";
inline constexpr std::string_view kTree2 = "SceneModel/Tree_02";
inline constexpr std::string_view kStone1 = "SceneModel/Stone_01";

// The resource path of a track shape's model. Throws std::out_of_range naming "type" outside 0-13.
std::string_view TrackModel(TrackType type);

// Collider tags.
inline constexpr std::string_view kTagTrainBox = "TrainBox";
inline constexpr std::string_view kTagRailwayEngine = "RailwayEngine";
inline constexpr std::string_view kTagTrackButton = "TrackButton";
inline constexpr std::string_view kTagRailing = "Railing";

// Sizes that the movement and the tests rely on.
inline constexpr float kCarLength = 0.78f;
inline constexpr float kCarWidth = 0.5f;
inline constexpr float kEngineColliderBack = 1.0f;    // behind the engine root, along its back
inline constexpr float kEngineColliderFront = 0.75f;  // ahead of it
inline constexpr float kEnginePathLength = 14.0f;
}  // namespace model

// Behaviour that the movement code puts on the models: it is added to every instance when the
// template is built, as a prefab would carry it. Either may be empty.
struct ModelBehaviours {
    // Called with the "Button" child of every track piece (e.g. to add the button's contact handler).
    std::function<void(platform::SceneObject& button)> button;
    // Called with the root of every railway engine.
    std::function<void(platform::SceneObject& engine)> engine;
};

// Registers the templates of every model the board view loads and fills the runtime's material
// registry (see ModelMaterials.h). Registering again replaces them.
void RegisterGameModels(platform::Runtime& runtime, const ModelBehaviours& behaviours = {});

}  // namespace quillo
