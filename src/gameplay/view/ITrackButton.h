#pragma once
// The button behaviour on the "Button" child of a button piece's model, as the board view talks to
// it: the view hands it the piece's colour when the piece's function look is applied. The movement
// code's button component implements it.

#include "gameplay/core/TrackColor.h"

namespace quillo {

class ITrackButton {
public:
    virtual ~ITrackButton() = default;
    virtual void SetColor(TrackColor color) = 0;
};

}  // namespace quillo
