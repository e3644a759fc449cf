/*
 * Turns a car body's contact with the pad into the piece's colour signal, which goes out even when
 * the model has no particle effect.
 */
#include "gameplay/motion/TrackButton.h"

#include "gameplay/core/BoardEvents.h"
#include "gameplay/motion/TrailBox.h"
#include "platform/SceneObject.h"
#include "platform/fx/ParticleEffect.h"

namespace quillo {

void TrackButton::OnContactEnter(platform::BoxCollider& /*own*/, platform::BoxCollider& other) {
    if (!other.CompareTag(TrailBox::kCarTag)) return;
    if (auto* effect = sceneObject().GetComponentInChildren<platform::ParticleEffect>(true)) effect->Play();
    DispatchEvent<TrackNodeClickEvent>(_color);
}

}  // namespace quillo
