#pragma once
// Everything a game class needs for typed events: event classes, senders and subscribers.

#include "events/Event.h"
#include "events/EventDispatcher.h"
#include "events/EventPool.h"
#include "events/EventSubscriber.h"
#include "events/IEventSender.h"
