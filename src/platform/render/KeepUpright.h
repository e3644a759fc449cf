#pragma once
// Keeps its object facing the camera the right way up (world rotation none) however its parents turn:
// a car's number stays readable when the car runs sideways. Applied in the frame's late step, after the
// spline controllers have turned the bodies.

#include "platform/Component.h"
#include "platform/FrameLoop.h"

namespace quillo::platform {

class KeepUpright : public Component {
public:
    void Apply();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    FrameLoop::StepId _step = 0;
};

}  // namespace quillo::platform
