#pragma once
// Splines as scene components. A spline's control points are its object's direct children that carry a
// SplinePoint, first to last in child order; moving a child moves its point. The curve through them is
// a SplineCurve in world space, so lengths and positions are in world units.
//
// The curve is cached and rebuilt on demand when anything it depends on changed: the spline object's
// world transform, the children (added, removed, reordered) or a point's local position. Nothing has to
// be told; Invalidate() is there for the rare case of changing a point in a way the cache cannot see.
//
// Connections and follow-ups. A SplineConnection records that two or three points of different splines
// meet. A point's follow-up says where a SplineController continues when it reaches that point: on the
// follow-up point's spline, at that point, heading forward or backward along it.

#include <memory>
#include <string_view>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/spline/SplineCurve.h"

namespace quillo::platform {

class SceneObject;
class SplinePoint;
class SplineConnection;

// Which way a controller runs along a spline: toward the last point or toward the first.
enum class SplineTravel { Forward, Backward };

// How a follow-up chooses the way on: Auto runs backward from a spline's last point and forward from
// any other point.
enum class FollowUpHeading { Auto, Forward, Backward };

class Spline final : public Component {
public:
    Spline() { SkipFrameUpdates(); }

    // The spline on the object at path below root ("Left", or "a/b"), else on the first object of that
    // name anywhere below root. Null when there is none.
    static Spline* Find(const SceneObject& root, std::string_view name);

    // Appends a control point: a new child object named "Point<n>" at a position in this object's space.
    SplinePoint* AddPoint(const glm::vec3& localPosition);
    std::vector<SplinePoint*> points() const;
    size_t pointCount() const;
    SplinePoint* point(size_t index) const;
    // The point's position in the list, or -1 when it is not one of this spline's points.
    int IndexOf(const SplinePoint* point) const;

    float length() const { return curve().length(); }
    // World position and direction at a distance along the spline (clamped to [0, length()]).
    glm::vec3 PositionAt(float distance) const { return curve().Position(distance); }
    glm::vec3 TangentAt(float distance) const { return curve().Tangent(distance); }
    // Distance along the spline of its point index.
    float PointDistance(size_t index) const { return curve().PointDistance(index); }

    // The world-space curve, rebuilt first if the points or the object moved.
    const SplineCurve& curve() const;
    // Forces the next curve() to rebuild.
    void Invalidate() { _dirty = true; }

private:
    friend class SplinePoint;
    friend class SplineController;
    struct CachedChild {
        const SceneObject* object;
        glm::vec3 localPosition;
    };
    bool CacheIsCurrent(const glm::mat4& toWorld) const;
    void Rebuild(const glm::mat4& toWorld) const;

    mutable SplineCurve _curve;
    mutable std::vector<Ref<SplinePoint>> _points;
    mutable std::vector<CachedChild> _children;
    mutable glm::mat4 _toWorld{0.0f};
    mutable bool _dirty = true;
};

class SplinePoint final : public Component {
public:
    SplinePoint() { SkipFrameUpdates(); }

    // The spline this point belongs to (on the parent object), or null.
    Spline* spline() const;
    int index() const;
    glm::vec3 position() const;  // world
    // Distance of this point along its spline.
    float distance() const;

    SplineConnection* connection() const { return _connection.get(); }

    // Where a controller continues when it reaches this point. A point cannot follow up to itself (that
    // is refused with a warning); a null target clears the follow-up.
    void SetFollowUp(SplinePoint* target, FollowUpHeading heading = FollowUpHeading::Auto);
    void ClearFollowUp() { SetFollowUp(nullptr); }
    // The follow-up point, null when none is set or it was destroyed.
    SplinePoint* followUp() const { return _followUp.Get(); }
    FollowUpHeading followUpHeading() const { return _heading; }
    // The way a controller runs on after arriving at this point by a follow-up.
    SplineTravel HeadingOnArrival(FollowUpHeading heading) const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    friend class SplineConnection;
    void LeaveConnection();

    Ref<SplinePoint> _followUp;
    FollowUpHeading _heading = FollowUpHeading::Auto;
    std::shared_ptr<SplineConnection> _connection;
};

// Two or three points of different splines that meet. The connection lives as long as at least two of
// its points do; a point belongs to at most one connection, so connecting a point again takes it out of
// the connection it was in.
class SplineConnection final : public Object {
public:
    // Connects the points. Returns null, with a warning in the log, unless there are two or three live
    // points, all on different splines.
    static SplineConnection* Create(const std::vector<SplinePoint*>& points);

    std::vector<SplinePoint*> points() const;
    bool Contains(const SplinePoint* point) const;

private:
    SplineConnection() = default;
    void Remove(const SplinePoint* point);

    friend class SplinePoint;
    std::vector<Ref<SplinePoint>> _points;
};

}  // namespace quillo::platform
