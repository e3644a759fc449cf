/*
 * Draws a track piece and brings its look in line with the node. LoadView builds the model and
 * then layers the function look, the prop rails and the tunnel curves on it; UpdateView retires
 * the model and applies the same layers to the new shape. The steps that dress the model find its
 * parts by child name and skip what is absent, so BuildModel has to run before them. Curves handed
 * out belong to the current model and have to be fetched again after UpdateView.
 */
#include "gameplay/view/NodeTrackView.h"

#include <glm/vec3.hpp>

#include "economy/Settings.h"
#include "gameplay/core/EnumNames.h"
#include "gameplay/core/Level.h"
#include "gameplay/core/NodeTrack.h"
#include "gameplay/core/Routing.h"
#include "gameplay/view/ITrackButton.h"
#include "gameplay/view/LevelView.h"
#include "gameplay/view/Railing.h"
#include "gameplay/view/TrackManagerView.h"
#include "gameplay/view/TrainBoxPlacement.h"
#include "gameplay/view/models/GameModels.h"
#include "gameplay/view/models/ModelMaterials.h"
#include "platform/Scene.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/spline/Spline.h"
#include "res/ResMgr.h"

namespace quillo {
namespace {

// The curves of a piece's model are named after the side a car enters by; None names no curve.
const char* CurveName(Direction direction) {
    // Just the four sides reach DirectionName. Any other value gives null, which
    // GetSplineByExitDirection checks before it searches the model.
    switch (direction) {
        case Direction::Left:
        case Direction::Right:
        case Direction::Up:
        case Direction::Down:
            return DirectionName(direction);
        default:
            return nullptr;
    }
}

// Shows the shape mark of the colour under a part's "ColorMark" holder and hides the others; with the
// marks turned off in the settings the holder hides them all.
void ShowColorMark(platform::SceneObject* part, TrackColor color) {
    platform::SceneObject* holder = part ? part->Find("ColorMark") : nullptr;
    if (!holder) return;
    holder->SetActive(Settings::ColourMarks());
    // Marks are matched by child name, so a holder without a mark for this colour ends up with all
    // its children inactive. The children are set even while the holder is off, so the right one
    // is already chosen if the holder is activated later.
    const std::string_view name = models::TrackColorName(color);
    for (size_t i = 0; i < holder->ChildCount(); ++i)
        holder->Child(i)->SetActive(holder->Child(i)->name() == name);
}

// Local Euler angles of the tunnel part for the side its mouth faces.
bool TunnelRotation(Direction mouth, glm::vec3& angles) {
    // For a value other than the four sides the angles stay untouched, and false tells the caller
    // to keep the rotation the part already has.
    switch (mouth) {
        case Direction::Left:
            angles = {0, -90, 90};
            return true;
        case Direction::Right:
            angles = {0, 90, -90};
            return true;
        case Direction::Up:
            angles = {-90, 0, 0};
            return true;
        case Direction::Down:
            angles = {90, 180, 0};
            return true;
        default:
            return false;
    }
}

}  // namespace

NodeTrackView::NodeTrackView(NodeTrack& node, quillo::LevelView& levelView) : NodeViewBase(node, levelView) {}

NodeTrackView::~NodeTrackView() = default;

NodeTrack& NodeTrackView::Track() const {
    // The constructor accepts only a NodeTrack, which is what makes this downcast valid.
    return static_cast<NodeTrack&>(*_node);
}

void NodeTrackView::LoadView() {
    NodeViewBase::LoadView();
    NodeTrack& piece = Track();
    BuildModel(piece.TrackType);
    if (piece.Index == LevelView().Level().Destination()) CreateRailwayEngine();
    UpdateFunctionInfo(piece);
    // This comes after the function look because both can colour the same rails: on a prop piece
    // that is also a ChangeTrack, the prop material replaces the colour set just before.
    if (piece.IsPropTrack && Model()) TrackManagerView::UpdateTrackRailMaterial(*Model(), piece, true);
    PlayEffect("Effect");
    if (piece.FunctionType == TrackFunctionType::Tunnel) ApplyTunnelCurves();
}

void NodeTrackView::UnloadView() {
    NodeViewBase::UnloadView();
    Retire(_model.Get());
    _model.Reset();
    // The engine hangs from the element root, not from the model, so retiring the model doesn't
    // remove it.
    Retire(_railwayEngine.Get());
    _railwayEngine.Reset();
}

void NodeTrackView::BuildModel(TrackType type) {
    platform::SceneObject* root = LevelView().TrackRoot();
    if (!root) return;
    platform::SceneObject* model = ResMgr::LoadRes(model::TrackModel(type), root);
    if (!model) return;
    const NodeTrack& piece = Track();
    model->SetName(CellName(piece.Index));
    model->SetLocalPosition(LevelView().GetNodePositionLocal(Vec2(piece.Index)));
    // The model carries both looks as children. A fixed piece swaps which one is active, while a
    // laid piece keeps the template's setting. UpdateTrackRailMaterial picks its child by the same
    // flag, so the two choices have to agree.
    if (piece.IsFixed) {
        if (platform::SceneObject* laid = model->Find("track")) laid->SetActive(false);
        if (platform::SceneObject* fixed = model->Find("track_fixed")) fixed->SetActive(true);
    }
    _model = model;
}

void NodeTrackView::UpdateView(TrackType type) {
    // The reference is dropped before the rebuild because BuildModel can return early. Model() is
    // then null and the steps below skip, instead of dressing an object that is about to be
    // destroyed.
    Retire(_model.Get());
    _model.Reset();
    BuildModel(type);
    NodeTrack& piece = Track();
    // A function part carries behaviour (the button's trigger, the tunnel's curve ends, the railing's
    // barrier), so a rebuilt model gets its function look back.
    UpdateFunctionInfo(piece);
    if (piece.FunctionType == TrackFunctionType::Tunnel) ApplyTunnelCurves();
    if (piece.IsPropTrack && Model()) TrackManagerView::UpdateTrackRailMaterial(*Model(), piece, true);
    // The effect is a child of the model, so it has to be started on the new one, after the
    // rebuild.
    PlayEffect("ChangeEffect");
}

void NodeTrackView::UpdateFunctionInfo(NodeTrack& node) {
    // Each case sets its part from the node's present state and never deactivates the part of
    // another function; those stay as the model has them.
    platform::SceneObject* model = Model();
    if (!model) return;
    switch (node.FunctionType) {
        case TrackFunctionType::Button:
            if (platform::SceneObject* button = model->Find("Button")) {
                button->SetActive(true);
                TrackManagerView::SetMaterial(button, TrackManagerView::GetButtonMaterialByColor(
                                                          model->scene().runtime(), node.TrackColor));
                // The behaviours are found by interface, so each component on the button that
                // implements ITrackButton receives the colour, whatever its class.
                for (size_t i = 0; i < button->ComponentCount(); ++i)
                    if (auto* behaviour = dynamic_cast<ITrackButton*>(button->ComponentAt(i)))
                        behaviour->SetColor(node.TrackColor);
                ShowColorMark(button, node.TrackColor);
            }
            break;
        case TrackFunctionType::Tunnel:
            if (platform::SceneObject* tunnel = model->Find("Tunnel")) {
                tunnel->SetActive(true);
                glm::vec3 angles(0.0f);
                if (TunnelRotation(node.TunnelDirection, angles)) tunnel->SetLocalEulerAngles(angles);
                TrackManagerView::SetMaterial(tunnel, TrackManagerView::GetTunnelMaterialByColor(
                                                          model->scene().runtime(), node.TrackColor));
                ShowColorMark(tunnel, node.TrackColor);
            }
            break;
        case TrackFunctionType::Railing:
            if (platform::SceneObject* railing = model->Find("Railing")) {
                railing->SetActive(true);
                // The barrier follows the node's flag, so calling this again after the flag
                // changes moves the arm and switches the collision box.
                if (auto* barrier = railing->GetComponent<Railing>())
                    barrier->ChangeRailingStage(node.IsRailingOpen);
                const platform::MaterialPtr material =
                    TrackManagerView::GetRailingMaterialByColor(model->scene().runtime(), node.TrackColor);
                // The arm halves lie below the "Barrier" child, hence the deep search. SetMaterial
                // ignores a null object or material, so a missing half needs no check here.
                for (const char* part : {"1", "2"})
                    TrackManagerView::SetMaterial(railing->FindDeep(part), material);
                ShowColorMark(railing, node.TrackColor);
            }
            break;
        case TrackFunctionType::ChangeTrack:
            // This function has no part to activate: the piece's own rails and tie take the
            // colour, and the mark holder is looked for directly under the model.
            TrackManagerView::UpdateTrackRailMaterial(*model, node, false);
            ShowColorMark(model, node.TrackColor);
            break;
        case TrackFunctionType::Normal:
            break;
    }
}

platform::Spline* NodeTrackView::GetSplineByExitDirection(Direction direction) const {
    const char* name = CurveName(direction);
    // Before LoadView, after UnloadView or after a failed build there is no model, so callers have
    // to handle null even for a valid side.
    platform::SceneObject* model = Model();
    if (!name || !model) return nullptr;
    return platform::Spline::Find(*model, name);
}

void NodeTrackView::CreateRailwayEngine() {
    platform::SceneObject* root = LevelView().ElementRoot();
    if (!root) return;
    platform::SceneObject* engine = ResMgr::LoadRes(model::kRailwayEngine, root);
    if (!engine) return;
    const NodeTrack& piece = Track();
    // One direction drives both the offset and the rotation below, so the engine's place and
    // heading always belong together.
    const Direction direction =
        TrainBoxPlacement::GetRailwayEngineDirection(piece, LevelView().Level().MapSize());
    // The prefix tells the engine apart from other objects named by cell: cell (4, 2) gives
    // "RailwayEngine_(4, 2)".
    engine->SetName("RailwayEngine_" + CellName(piece.Index));
    engine->SetLocalPosition(LevelView().GetNodePositionLocal(Vec2(piece.Index)) +
                             TrainBoxPlacement::GetRailwayEnginePositionOffsetByDirection(direction));
    engine->SetLocalEulerAngles(TrainBoxPlacement::GetRailwayEngineRotationByDirection(direction));
    _railwayEngine = engine;
}

void NodeTrackView::ApplyTunnelCurves() {
    const NodeTrack& piece = Track();
    const glm::vec3 middle(0.0f);
    // Curves are named after the side of entry, so the mouth's curve must stop at the middle and
    // the opposite one must start there. With the mouth on Left, point 1 of "Left" and point 0 of
    // "Right" both move to the local origin.
    platform::Spline* mouth = GetSplineByExitDirection(piece.TunnelDirection);
    if (!mouth) return;  // no mouth side: nothing to shorten
    // Index 1 exists only from two points on, and index 0 below needs one; a shorter curve is left
    // as it is.
    if (mouth->pointCount() >= 2) mouth->point(1)->sceneObject().SetLocalPosition(middle);
    const Direction other = routing::Opposite(piece.TunnelDirection);
    if (platform::Spline* out = GetSplineByExitDirection(other); out && out->pointCount() >= 1)
        out->point(0)->sceneObject().SetLocalPosition(middle);
}

void NodeTrackView::PlayEffect(const char* name) const {
    // Each lookup feeds the next, so a missing model, child or particle component simply means
    // that nothing plays.
    platform::SceneObject* model = Model();
    platform::SceneObject* effect = model ? model->Find(name) : nullptr;
    if (auto* particles = effect ? effect->GetComponent<platform::ParticleEffect>() : nullptr)
        particles->Play();
}

}  // namespace quillo
