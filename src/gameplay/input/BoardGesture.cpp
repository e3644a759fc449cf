/*
 * Tracks the fingers on the board and reports a growing path, taps and the end of the gesture to
 * the target.
 */
#include "gameplay/input/BoardGesture.h"

namespace quillo {

void BoardGesture::Down(int pointerId, Vec2i cell) {
    _touches[pointerId] = cell;
    if (_touches.size() != 1) return;
    _moved = false;
    _moveIndex.clear();
    _moveIndex.push_back(cell);
    if (_target != nullptr) _target->OnNodeDrag(_moveIndex);
}

void BoardGesture::Drag(int pointerId, Vec2i cell) {
    auto finger = _touches.find(pointerId);
    if (finger == _touches.end()) return;
    _moved = true;
    if (_touches.size() != 1) return;
    finger->second = cell;
    // Only the last cell is compared, so a drag from A to B and back gives the path A, B, A.
    if (!_moveIndex.empty() && _moveIndex.back() == cell) return;
    _moveIndex.push_back(cell);
    if (_target != nullptr) _target->OnNodeDrag(_moveIndex);
}

void BoardGesture::Up(int pointerId, Vec2i cell) {
    if (_touches.erase(pointerId) == 0) return;
    if (!_touches.empty()) return;
    // The tap is reported before OnGestureEnd, so whatever it changes still falls within the
    // gesture.
    if (!_moved && _target != nullptr) _target->OnNodeClick(cell);
    _moveIndex.clear();
    if (_target != nullptr) _target->OnGestureEnd();
}

}  // namespace quillo
