#pragma once
// Everything that occupies a board cell (stones, track pieces, cars) or a scenery cell (decorations).

#include <memory>

#include "events/EventSubscriber.h"
#include "events/IEventSender.h"
#include "gameplay/core/INodeViewFactory.h"
#include "gameplay/core/Vectors.h"

namespace quillo {

class Level;

class NodeBase : public IEventSender {
public:
    explicit NodeBase(Vec2i index) : Index(index) {}
    // Releases the node's subscriptions, so a node never outlives its handlers.
    virtual ~NodeBase() { _subscriber.Dispose(); }
    NodeBase(const NodeBase&) = delete;
    NodeBase& operator=(const NodeBase&) = delete;

    // The node's cell; for a decoration a scenery cell.
    Vec2i Index;

    // Builds the node's view through the factory method for its kind.
    virtual NodeViewPtr CreateView(INodeViewFactory& factory) = 0;
    // Reaction to a tap; nothing by default.
    virtual void OnNodeClick(bool isbutton) { (void)isbutton; }
    // Releases the node's event subscriber, ending all its subscriptions.
    virtual void OnDestroy() { _subscriber.Dispose(); }

    // The level whose board holds the node, or nullptr before Level::Setup and after it left the board.
    Level* GetLevel() const { return _level; }

protected:
    EventSubscriber _subscriber;

private:
    friend class Level;
    Level* _level = nullptr;
};

}  // namespace quillo
