#pragma once
// The pad of a button piece. Every car that rolls onto it sends the colour signal of the piece
// (TrackNodeClickEvent): railings of that colour toggle and switching junctions of that colour switch.
// It sits on the "Button" child of the piece's model, next to that child's trigger collider; the board
// view gives it the piece's colour.

#include "events/IEventSender.h"
#include "gameplay/core/TrackColor.h"
#include "gameplay/view/ITrackButton.h"
#include "platform/Component.h"
#include "platform/physics/BoxCollider.h"

namespace quillo {

class TrackButton : public platform::Component,
                    public platform::IContactListener,
                    public ITrackButton,
                    public IEventSender {
public:
    TrackColor Color() const { return _color; }
    void SetColor(TrackColor color) override { _color = color; }

    // A body tagged "TrainBox" entered the pad: the pad's effect plays and the signal goes out.
    void OnContactEnter(platform::BoxCollider& own, platform::BoxCollider& other) override;

private:
    TrackColor _color = TrackColor::Color_1;
};

}  // namespace quillo
