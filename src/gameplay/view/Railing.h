#pragma once
// The barrier of a railing piece. Closed, the barrier arm lies across the track and the railing's
// collision box is on; open, the arm is swung a quarter turn about its post to lie beside the track
// and the box is off.
//
// The component sits on the model's "Railing" child; its collision box is the box collider on that
// object and the arm is the child "Barrier" (with the arm halves "1" and "2").

#include "platform/Component.h"

namespace quillo::platform {
class BoxCollider;
class SceneObject;
}  // namespace quillo::platform

namespace quillo {

class Railing : public platform::Component {
public:
    static constexpr const char* kBarrier = "Barrier";

    // Open: collision box disabled, barrier at local Euler angles (0, 0, 90). Closed: box enabled,
    // barrier at (0, 0, 0).
    void ChangeRailingStage(bool open);
    bool IsOpen() const { return _open; }

    platform::BoxCollider* CollisionBox() const;
    platform::SceneObject* Barrier() const;

private:
    bool _open = false;
};

}  // namespace quillo
