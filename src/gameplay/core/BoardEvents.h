#pragma once
// Typed events raised and handled by the board model and its cars. Pooled: handlers must not keep the
// event object, nor expect a node pointer to stay valid after the handler returns.

#include "events/Event.h"
#include "gameplay/core/TrackColor.h"

namespace quillo {

class NodeBase;
class NodeTrack;
class NodeTrain;

// A piece was laid (the budget or the prop count changed).
class TrackNumberChangeEvent : public EventBase<> {};

// A piece was laid in an empty cell; the board view builds its view. Raised right after
// TrackNumberChangeEvent.
class TrackLaidEvent : public EventBase<NodeTrack*> {
public:
    NodeTrack* Piece() const { return Field1(); }
};

// A drag reshaped a piece (its exits and shape changed); the view rebuilds its model.
class TrackReshapedEvent : public EventBase<NodeTrack*> {
public:
    NodeTrack* Piece() const { return Field1(); }
};

// A junction switched its setting, by tap or by a colour signal (BySignal); the view rebuilds its
// model and, for a signal, re-applies the function look.
class TrackSwitchedEvent : public EventBase<NodeTrack*, bool> {
public:
    NodeTrack* Piece() const { return Field1(); }
    bool BySignal() const { return Field2(); }
};

// A colour signal opened or closed a railing; the view re-applies the function look.
class TrackRailingChangedEvent : public EventBase<NodeTrack*> {
public:
    NodeTrack* Piece() const { return Field1(); }
};

// A piece left the board. The node is still alive while the event is delivered and is destroyed right
// after.
class TrackDeletedEvent : public EventBase<NodeBase*> {
public:
    NodeBase* Node() const { return Field1(); }
};

// A car reached the engine.
class PutTrainBoxInRailwayEngineEvent : public EventBase<quillo::NodeTrain*> {
public:
    quillo::NodeTrain* NodeTrain() const { return Field1(); }
};

// A railing opened: cars waiting at railings may go on.
class TrainBoxMoveEvent : public EventBase<> {};

// A colour signal from a button: pieces of that colour switch (junctions) or toggle (railings).
class TrackNodeClickEvent : public EventBase<TrackColor> {
public:
    TrackColor Color() const { return Field1(); }
};

// The run starts: every car starts moving.
class StartMoveEvent : public EventBase<> {};

// A car starts or restarts; NextTrack is the piece it runs onto next, or null.
class TrainBoxMovingEvent : public EventBase<NodeTrain*, quillo::NodeTrack*> {
public:
    NodeTrain* TrainBox() const { return Field1(); }
    quillo::NodeTrack* NextTrack() const { return Field2(); }
};

// A car's model advanced one cell: its view joins the next curve.
class TrainBoxAddMovePointEvent : public EventBase<NodeTrain*> {
public:
    NodeTrain* TrainBox() const { return Field1(); }
};

// A car stopped (its state says why).
class TrainBoxMoveStopEvent : public EventBase<NodeTrain*> {
public:
    NodeTrain* TrainBox() const { return Field1(); }
};

}  // namespace quillo
