#pragma once
// The undo history of an editor document: every accepted operation leaves one whole state behind (boards
// and sceneries are small), so undo and redo restore exactly what was there, and "unsaved" is simply
// "not at the state last saved".

#include <cstddef>
#include <vector>

namespace quillo::editor {

template <class State>
class EditHistory {
public:
    explicit EditHistory(State initial) { _states.push_back(std::move(initial)); }

    const State& Current() const { return _states[_cursor]; }

    // Records a new state after the current one; whatever could have been redone is dropped.
    void Push(State state) {
        _states.resize(_cursor + 1);
        if (_saved > _cursor) _saved = kNever;
        _states.push_back(std::move(state));
        ++_cursor;
    }

    bool CanUndo() const { return _cursor > 0; }
    bool CanRedo() const { return _cursor + 1 < _states.size(); }
    bool Undo() { return CanUndo() ? (--_cursor, true) : false; }
    bool Redo() { return CanRedo() ? (++_cursor, true) : false; }

    // Starts over from state with nothing to undo; the new state counts as saved when saved is true.
    void Reset(State state, bool saved) {
        _states.clear();
        _states.push_back(std::move(state));
        _cursor = 0;
        _saved = saved ? 0 : kNever;
    }

    void MarkSaved() { _saved = _cursor; }
    bool Dirty() const { return _saved != _cursor; }

private:
    static constexpr std::size_t kNever = static_cast<std::size_t>(-1);
    std::vector<State> _states;
    std::size_t _cursor = 0;
    std::size_t _saved = 0;
};

}  // namespace quillo::editor
