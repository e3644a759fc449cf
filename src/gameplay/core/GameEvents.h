#pragma once
// Typed events of the game controller and the tutorial. The controller raises the level's life
// events; the tutorial raises GameGuidanceEvent. Pooled like every typed event: handlers must not keep
// the event object.

#include "events/Event.h"

namespace quillo {

// A level finished loading (a first start or a restart).
class GameStartEvent : public EventBase<bool> {
public:
    bool IsRestart() const { return Field1(); }
};

// The tool mode changed.
class GameStatueChangeEvent : public EventBase<> {};

// The level is won: the victory bookkeeping is done.
class GameWinEvent : public EventBase<> {};

// The tutorial state changed (a step was set up, done, or the tutorial ended).
class GameGuidanceEvent : public EventBase<> {};

}  // namespace quillo
