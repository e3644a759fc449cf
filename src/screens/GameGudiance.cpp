/*
 * Drives a hand model over the board from two events: GameGuidanceEvent makes it read the
 * tutorial's gesture and cells again, and GameStartEvent hides it. A slide keeps its cells in the
 * path and lets Update move the hand by elapsed time; a tap leaves the path empty and places the
 * hand once. Both go through PlaceAt, which records the cell, gets the model from EnsureHand and
 * turns the cell into a board position.
 */
#include "screens/GameGudiance.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <glm/geometric.hpp>

#include "gameplay/core/BoardSpace.h"
#include "gameplay/core/GameEvents.h"
#include "gameplay/core/GameManager.h"
#include "gameplay/core/GameScope.h"
#include "gameplay/core/Level.h"
#include "gameplay/tutorial/GuidanceManager.h"
#include "gameplay/view/models/ModelMaterials.h"
#include "gameplay/view/models/ModelMeshes.h"
#include "platform/Runtime.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/render/MeshRenderer.h"
#include "util/GameContext.h"

namespace quillo {

namespace {

// Null when the guidance service is unset or is of another type; OnGuidance then leaves the hand
// as it is.
GuidanceManager* Tutorial(GameScope& scope) {
    return dynamic_cast<GuidanceManager*>(scope.Services().guidance);
}

}  // namespace

platform::SceneObject* BuildGuideHand(platform::SceneObject* parent) {
    using namespace models;
    platform::Scene& scene = parent->scene();
    platform::SceneObject* hand = scene.CreateObject("GuideHand", parent);
    // The fingertip is the negated offset, (-0.4, 0.8), so that adding the offset in PlaceAt puts
    // the tip exactly on the cell.
    const glm::vec2 tip(-GameGudiance::kOffsetX, -GameGudiance::kOffsetY);
    const glm::vec2 along = glm::normalize(tip);
    const glm::vec3 axisY(along, 0.0f);
    const glm::vec3 axisX(along.y, -along.x, 0.0f);
    const float length = glm::length(tip);
    // Places a part by its distance a from the origin towards the fingertip, its sideways shift s
    // and its depth z, so the whole hand turns with the tip direction.
    auto at = [&](float a, float s, float z) { return axisY * a + axisX * s + glm::vec3(0.0f, 0.0f, z); };
    const glm::vec4 skin = Rgb(255, 222, 186), cuff = Rgb(242, 156, 74), nail = Rgb(255, 240, 226);
    auto mesh = std::make_shared<platform::Mesh>();
    // Finger, palm with three folded fingers, thumb and the sleeve's cuff.
    AddBox(*mesh, at(length - 0.24f, 0.0f, -0.10f), axisX, axisY, {0.075f, 0.24f, 0.07f}, skin);
    AddBox(*mesh, at(length - 0.05f, 0.0f, -0.175f), axisX, axisY, {0.05f, 0.04f, 0.005f}, nail);
    AddBox(*mesh, at(length - 0.66f, 0.06f, -0.12f), axisX, axisY, {0.2f, 0.2f, 0.09f}, skin);
    for (int i = 0; i < 3; ++i)
        AddBox(*mesh, at(length - 0.44f, 0.20f - 0.11f * static_cast<float>(i) + 0.06f, -0.16f), axisX, axisY,
               {0.05f, 0.06f, 0.06f}, Shade(skin, 0.92f));
    AddBox(*mesh, at(length - 0.62f, -0.2f, -0.1f), axisX, axisY, {0.06f, 0.12f, 0.06f}, skin);
    AddBox(*mesh, at(length - 0.92f, 0.06f, -0.12f), axisX, axisY, {0.23f, 0.08f, 0.1f}, cuff);
    auto& materials = scene.runtime().materials();
    hand->AddComponent<platform::MeshRenderer>(mesh, materials.Find(material::kWhite));
    // The sparkles follow the fingertip.
    platform::SceneObject* trail = scene.CreateObject("Trail", hand);
    trail->SetLocalPosition(glm::vec3(tip, -0.1f));
    auto* effect = trail->AddComponent<platform::ParticleEffect>(0.6f, true);
    effect->SetLook(platform::ParticleLook::Sparkles());
    return hand;
}

void GameGudiance::Awake() {
    _scope = &GameScope::Current();
    _eventSubscriber.Subscribe<GameGuidanceEvent>([this](GameGuidanceEvent&) { OnGuidance(); });
    _eventSubscriber.Subscribe<GameStartEvent>([this](GameStartEvent&) { Hide(); });
    // Only a slide needs Update, so the component starts disabled and OnGuidance enables it.
    SetEnabled(false);
}

void GameGudiance::OnDestroy() {
    // The handlers capture this, so they have to go before the object does.
    _eventSubscriber.Dispose();
    _path.clear();
}

bool GameGudiance::handShown() const {
    const platform::SceneObject* h = _hand.Get();
    return h && h->activeSelf();
}

bool GameGudiance::trailOn() const {
    const platform::SceneObject* t = _trail.Get();
    const auto* effect = t ? t->GetComponent<platform::ParticleEffect>() : nullptr;
    return effect && effect->IsPlaying();
}

// Halves round away from zero: a hand at (2.5, 3) reports cell (3, 3).
Vec2i GameGudiance::handCell() const {
    return {static_cast<std::int32_t>(std::lround(_at.x)), static_cast<std::int32_t>(std::lround(_at.y))};
}

// Reuses the hand only while it hangs under the present element root; otherwise it builds a new
// one and points both references at it. Null when there is no element root.
platform::SceneObject* GameGudiance::EnsureHand() {
    platform::SceneObject* root = _scope->Game().Roots().elementRoot.Get();
    if (!root) return nullptr;
    if (platform::SceneObject* h = _hand.Get(); h && h->parent() == root) return h;
    platform::SceneObject* h = BuildGuideHand(root);
    _hand = h;
    // The name has to match the child made in BuildGuideHand, because SetTrail and trailOn reach
    // the effect through it.
    _trail = h->Find("Trail");
    return h;
}

void GameGudiance::SetTrail(bool on) {
    platform::SceneObject* t = _trail.Get();
    auto* effect = t ? t->GetComponent<platform::ParticleEffect>() : nullptr;
    if (!effect) return;
    if (on && !effect->IsPlaying()) effect->Play();
    if (!on && effect->IsPlaying()) effect->Stop();
}

// The cell is recorded even when there is no level or hand to move. For a local position of (1, 2)
// the hand's origin goes to (1.4, 1.2), which brings the fingertip back to (1, 2); the depth is
// fixed.
void GameGudiance::PlaceAt(Vec2 cell) {
    _at = cell;
    const Level* level = _scope->Game().Level();
    platform::SceneObject* h = EnsureHand();
    if (!level || !h) return;
    const Vec2i size = level->MapSize();
    const Vec3 p = BoardSpace::ForMap(size.x, size.y).GetPositionLocal(cell);
    h->SetLocalPosition({p.x + kOffsetX, p.y + kOffsetY, kDepth});
}

// The model is deactivated, not destroyed, so EnsureHand can use it again.
void GameGudiance::Hide() {
    _path.clear();
    _time = 0.0f;
    SetEnabled(false);
    SetTrail(false);
    if (platform::SceneObject* h = _hand.Get()) h->SetActive(false);
}

void GameGudiance::OnGuidance() {
    GuidanceManager* tutorial = Tutorial(*_scope);
    if (!tutorial) return;
    // A tool button comes first: the hand waits.
    if (tutorial->IsInPropGuidance()) return;
    const std::vector<Vec2i>& cells = tutorial->PositionList();
    switch (tutorial->GuidGameType()) {
        case GuidGameType::Slide: {
            if (cells.empty()) break;
            _path = cells;
            _time = 0.0f;
            // PlaceAt comes before the activation because it may be what creates the hand.
            PlaceAt(Vec2(_path.front()));
            if (platform::SceneObject* h = _hand.Get()) h->SetActive(true);
            SetTrail(true);
            // A single cell leaves nothing to slide along: the hand rests there with its trail on.
            SetEnabled(_path.size() > 1);
            return;
        }
        case GuidGameType::Tap:
            _path.clear();
            SetEnabled(false);
            SetTrail(false);
            if (cells.empty()) break;
            PlaceAt(Vec2(cells.front()));
            if (platform::SceneObject* h = _hand.Get()) h->SetActive(true);
            return;
        case GuidGameType::None:
            break;
    }
    // Reached when there is no gesture, or a gesture without cells.
    Hide();
}

void GameGudiance::Update(float deltaTime) {
    // With fewer than two cells the round would last zero seconds and the index limit below would
    // wrap around. Four cells make three steps, a round of 1.5 seconds.
    if (_path.size() < 2) return;
    const float round = kSecondsPerCell * static_cast<float>(_path.size() - 1);
    _time += deltaTime;
    if (_time >= round) {
        // The last cell is reached: the trail goes out and the slide starts over.
        _time = std::fmod(_time, round);
        // Switching off first is what restarts the effect, since SetTrail(true) does nothing while
        // it is playing.
        SetTrail(false);
        SetTrail(true);
    }
    const float step = _time / kSecondsPerCell;
    // At 0.7 seconds step is 1.4, so the hand is 0.4 of the way from cell 1 to cell 2. The limit
    // keeps i + 1 inside the path.
    const auto i = std::min(static_cast<std::size_t>(step), _path.size() - 2);
    const float f = std::clamp(step - static_cast<float>(i), 0.0f, 1.0f);
    const Vec2 a(_path[i]), b(_path[i + 1]);
    PlaceAt(a + (b - a) * f);
}

}  // namespace quillo
