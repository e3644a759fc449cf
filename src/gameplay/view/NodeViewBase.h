#pragma once
// Base of every node view: the node it follows, the board view it belongs to, its model (a scene
// object built from a template) and its event subscriber. Views follow their node; they never change
// it.
//
// LoadView readies the subscriber (subclasses then build their model); UnloadView releases it
// (subclasses then destroy their model). Hide and Show deactivate and activate the model.

#include <string>

#include "events/EventSubscriber.h"
#include "gameplay/core/Vectors.h"
#include "platform/Object.h"
#include "platform/SceneObject.h"

namespace quillo {

class LevelView;
class NodeBase;

// The text form of a cell, as board objects are named: "(2, 3)".
std::string CellName(Vec2i cell);

class NodeViewBase {
public:
    NodeViewBase(NodeBase& node, LevelView& levelView) : _node(&node), _levelView(&levelView) {}
    virtual ~NodeViewBase() = default;
    NodeViewBase(const NodeViewBase&) = delete;
    NodeViewBase& operator=(const NodeViewBase&) = delete;

    virtual void LoadView();
    virtual void UnloadView();
    virtual void Hide();
    virtual void Show();

    NodeBase& Node() const { return *_node; }
    quillo::LevelView& LevelView() const { return *_levelView; }
    // The model, or null before LoadView and after UnloadView.
    platform::SceneObject* Model() const { return _model.Get(); }

protected:
    // Takes an object out of the picture at once (deactivated) and destroys it at the end of the frame.
    static void Retire(platform::SceneObject* object);

    NodeBase* _node;
    quillo::LevelView* _levelView;
    platform::Ref<platform::SceneObject> _model;
    EventSubscriber _subscriber;
};

}  // namespace quillo
