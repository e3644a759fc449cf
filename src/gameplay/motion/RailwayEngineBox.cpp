/*
 * Hooks arriving cars onto the engine and sets the engine going once the game is won. Both
 * reactions are event handlers, subscribed in Awake and released in OnDestroy. MovingPart is
 * looked up afresh on each call, and Start looks there first for the renderer that gets the
 * level's material.
 */
#include "gameplay/motion/RailwayEngineBox.h"

#include "economy/ConfigManager.h"
#include "gameplay/core/GameScope.h"
#include "gameplay/core/GameServices.h"
#include "gameplay/core/GameTextureManager.h"
#include "gameplay/core/NodeTrain.h"
#include "gameplay/motion/NodeTrainView.h"
#include "gameplay/motion/TrainMotion.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/render/MeshRenderer.h"
#include "platform/spline/SplineController.h"
#include "platform/tween/TweenManager.h"

namespace quillo {

void RailwayEngineBox::Awake() {
    _subscriber.Subscribe<PutTrainBoxInRailwayEngineEvent>(this,
                                                           &RailwayEngineBox::OnPutTrainBoxInRailwayEngine);
    _subscriber.Subscribe<GameWinEvent>(this, &RailwayEngineBox::OnGameWin);
}

platform::SceneObject& RailwayEngineBox::MovingPart() const {
    if (auto* controller = sceneObject().GetComponentInChildren<platform::SplineController>(true))
        return controller->sceneObject();
    return sceneObject();
}

void RailwayEngineBox::Start() {
    // The look of the level's train show.
    const cfgTrainShow* show =
        _motion->Scope().Textures().GetTrainShowInfoInGame(ConfigManager::cfgTrainShow());
    // Without a show, an image name or a matching material the engine keeps the material its model
    // came with.
    if (show == nullptr || show->TrainEngineImage.empty()) return;
    platform::MaterialPtr material = runtime().materials().Find(show->TrainEngineImage);
    if (!material) return;
    auto* renderer = MovingPart().GetComponent<platform::MeshRenderer>();
    // The moving part may carry no renderer itself; the search then covers the whole engine from
    // its root.
    if (renderer == nullptr) renderer = sceneObject().GetComponentInChildren<platform::MeshRenderer>(true);
    if (renderer != nullptr) renderer->SetSharedMaterial(std::move(material));
}

void RailwayEngineBox::OnDestroy() {
    _subscriber.Dispose();
    CallHook(_motion->Sounds().stopAll);
}

void RailwayEngineBox::OnPutTrainBoxInRailwayEngine(PutTrainBoxInRailwayEngineEvent& evt) {
    NodeTrainView* view = _motion->ViewOf(evt.NodeTrain());
    if (view == nullptr) return;
    // The body's own controller has to stop: left enabled, it would go on driving the body along
    // the track curves instead of letting it ride with its new parent.
    if (platform::SplineController* controller = view->Controller()) controller->SetEnabled(false);
    if (platform::SceneObject* body = view->Body()) body->SetParent(&MovingPart(), true);
}

void RailwayEngineBox::OnGameWin(GameWinEvent&) {
    platform::SceneObject& engine = sceneObject();
    if (platform::SceneObject* smoke = engine.FindDeep(kSmokeName)) {
        smoke->SetActive(true);
        if (auto* effect = smoke->GetComponent<platform::ParticleEffect>()) effect->Play();
        // The tween's callbacks test this reference on each call, so once the smoke has gone the
        // getter gives 0 and the setter does nothing.
        const platform::Ref<platform::SceneObject> target(smoke);
        // The tweened value is the height, which is minus z: smoke at z = -0.5 starts from 0.5 and
        // ends at 2.76, that is at z = -2.76.
        runtime()
            .tweens()
            .To([target] { return target ? -target->position().z : 0.0f; },
                [target](float height) {
                    if (platform::SceneObject* s = target.Get()) {
                        // The position is read afresh on each step and only z is replaced, so x
                        // and y keep what the engine's movement gave them.
                        glm::vec3 p = s->position();
                        p.z = -height;
                        s->SetPosition(p);
                    }
                },
                kSmokeHeight, kSmokeSeconds)
            .SetLink(*smoke);
    }
    // The departure does not depend on the smoke; a model without a controller stays where it is.
    if (auto* controller = engine.GetComponentInChildren<platform::SplineController>(true)) {
        controller->SetEnabled(true);
        controller->Resume();
    }
}

}  // namespace quillo
