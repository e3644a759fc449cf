#pragma once
// The gesture in progress on the board, fed with cells: fingers going down, moving and coming up,
// each with its pointer id. It turns them into the growing drag path and taps of the board input
// target. The mouse listener, the replay tool and autoplay all feed cells through it.
//
// - The first finger down starts a gesture: the path is its cell, handed over at once.
// - A move of the only finger down into another cell appends that cell and hands over the path;
//   moving within the last cell changes nothing. While two or more fingers are down the path does not
//   grow, but the gesture counts as moved.
// - When the last finger comes up the gesture ends; one that never moved is a tap on the cell where
//   the finger came up. Cancel ends a finger like coming up.
// Events of a pointer that is not down are ignored.

#include <map>
#include <vector>

#include "gameplay/core/IBoardInputTarget.h"
#include "gameplay/core/Vectors.h"

namespace quillo {

class BoardGesture {
public:
    // The target is not owned; null drops everything.
    explicit BoardGesture(IBoardInputTarget* target = nullptr) : _target(target) {}

    void SetTarget(IBoardInputTarget* target) { _target = target; }
    IBoardInputTarget* Target() const { return _target; }

    void Down(int pointerId, Vec2i cell);
    void Drag(int pointerId, Vec2i cell);
    void Up(int pointerId, Vec2i cell);
    void Cancel(int pointerId, Vec2i cell) { Up(pointerId, cell); }

    // The drag path of the gesture in progress (empty between gestures).
    const std::vector<Vec2i>& MoveIndex() const { return _moveIndex; }
    bool Moved() const { return _moved; }
    std::size_t FingersDown() const { return _touches.size(); }
    bool IsDown(int pointerId) const { return _touches.count(pointerId) != 0; }

private:
    IBoardInputTarget* _target;
    std::map<int, Vec2i> _touches;  // fingers down, with the cell each was last seen in
    std::vector<Vec2i> _moveIndex;
    bool _moved = false;
};

}  // namespace quillo
