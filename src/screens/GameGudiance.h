#pragma once
// The tutorial's pointing hand on the board: it slides along the tutorial's cells, half a second per
// cell, over and over, with a trail of sparkles; or it rests on the cell to tap next. It is hidden while
// a tool button is still to be pressed and once the tutorial is over. The hand is a small model built
// in code under the board's element root.

#include <cstddef>
#include <vector>

#include "events/EventSubscriber.h"
#include "gameplay/core/Vectors.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/SceneObject.h"

namespace quillo {

class GameScope;

class GameGudiance : public platform::Component {
public:
    static constexpr float kSecondsPerCell = 0.5f;
    // The fingertip touches the cell; the hand's origin sits below and to the right of it.
    static constexpr float kOffsetX = 0.4f;
    static constexpr float kOffsetY = -0.8f;
    static constexpr float kDepth = -0.2f;

    // The hand object while one exists (null before the first tutorial).
    platform::SceneObject* hand() const { return _hand.Get(); }
    bool handShown() const;
    // The cell the hand's fingertip is on or passing, to the nearest cell.
    Vec2i handCell() const;
    bool trailOn() const;

protected:
    void Awake() override;
    void Update(float deltaTime) override;
    void OnDestroy() override;

private:
    void OnGuidance();
    void Hide();
    void PlaceAt(Vec2 cell);
    platform::SceneObject* EnsureHand();
    void SetTrail(bool on);

    GameScope* _scope = nullptr;
    EventSubscriber _eventSubscriber;
    platform::Ref<platform::SceneObject> _hand;
    platform::Ref<platform::SceneObject> _trail;
    std::vector<Vec2i> _path;  // the slide's cells; empty while resting or hidden
    float _time = 0.0f;        // into the current round of the slide
    Vec2 _at{0.0f, 0.0f};      // the cell the hand was last put at
};

// The hand's model: a pointing hand whose fingertip is at (-0.4, 0.8) from its origin, raised toward
// the camera.
platform::SceneObject* BuildGuideHand(platform::SceneObject* parent);

}  // namespace quillo
