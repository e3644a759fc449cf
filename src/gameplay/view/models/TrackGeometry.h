#pragma once
// The geometry of a track piece in its own space: one unit per cell, centred on the origin, x to the
// right and y up. A route runs from the middle of one side of the cell to the middle of another: a
// straight through the centre between opposite sides, a quarter circle of radius 0.5 about the
// shared corner between neighbouring sides.

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "gameplay/core/Direction.h"
#include "gameplay/core/TrackType.h"

namespace quillo::models {

// The unit vector of a side; (0, 0) for anything else.
glm::vec2 SideVector(Direction side);
// The middle of a side of the cell.
glm::vec2 EdgePoint(Direction side);

struct Route {
    Direction from = Direction::None;
    Direction to = Direction::None;

    bool IsStraight() const;
    float Length() const;
    // Position and unit direction of travel at a fraction t (0..1) of the way.
    glm::vec2 PositionAt(float t) const;
    glm::vec2 TangentAt(float t) const;
    // Points along the route shifted sideways by `offset` (positive to the left of the direction of
    // travel), segments + 1 of them from start to end.
    std::vector<glm::vec2> Sample(float offset, int segments) const;
};

// The control points of the curve that enters through `from` and leaves through `to`: the two ends for
// a straight, the two ends and the middle of the arc for a quarter circle.
std::vector<glm::vec3> CurveControlPoints(Direction from, Direction to);

// The routes a piece of this shape carries track along: one for a straight or a curve, the through
// line then the branch for a junction.
std::vector<Route> TrackRoutes(TrackType type);

// A free spot of the cell away from the track, for a colour mark.
glm::vec2 MarkSpot(TrackType type);

}  // namespace quillo::models
