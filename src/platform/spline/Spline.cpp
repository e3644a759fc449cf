/*
 * Keeps a world-space curve in step with a spline object's children and links points of different
 * splines. Point and curve queries go through curve(), which compares the cached children and
 * transform with the present ones and rebuilds on a difference. Points report their own creation
 * and destruction, which that comparison could miss. A connection is owned jointly by its points
 * through shared pointers, while it refers back to them by Refs that do not keep them alive.
 */
#include "platform/spline/Spline.h"

#include <algorithm>
#include <string>

#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"

namespace quillo::platform {

// --- Spline ---

Spline* Spline::Find(const SceneObject& root, std::string_view name) {
    if (SceneObject* direct = root.Find(name))
        if (Spline* s = direct->GetComponent<Spline>()) return s;
    Spline* found = nullptr;
    root.Visit([&](const SceneObject& o) {
        // Returning false ends the visit. An object of the right name but without a Spline leaves
        // found null, so the search goes on past it.
        if (&o != &root && o.name() == name) found = o.GetComponent<Spline>();
        return found == nullptr;
    });
    return found;
}

// The name takes the count before the addition, so the first point is "Point0".
SplinePoint* Spline::AddPoint(const glm::vec3& localPosition) {
    SceneObject* child = scene().CreateObject("Point" + std::to_string(pointCount()), &sceneObject());
    child->SetLocalPosition(localPosition);
    Invalidate();
    return child->AddComponent<SplinePoint>();
}

// Const for callers, yet it may refill the mutable caches. The reference stays the same object,
// but its contents change with a later rebuild.
const SplineCurve& Spline::curve() const {
    const glm::mat4 toWorld = sceneObject().LocalToWorld();
    if (!CacheIsCurrent(toWorld)) Rebuild(toWorld);
    return _curve;
}

bool Spline::CacheIsCurrent(const glm::mat4& toWorld) const {
    if (_dirty || toWorld != _toWorld) return false;
    const SceneObject& self = sceneObject();
    if (self.ChildCount() != _children.size()) return false;
    // Comparing by index catches a reorder as well as a move, even when the child count is
    // unchanged.
    for (size_t i = 0; i < _children.size(); ++i) {
        const SceneObject* child = self.Child(i);
        if (child != _children[i].object || child->localPosition() != _children[i].localPosition)
            return false;
    }
    // A point component can be destroyed while its object stays, which the child comparison cannot
    // see; its Ref is then null.
    for (const auto& p : _points)
        if (!p) return false;
    return true;
}

void Spline::Rebuild(const glm::mat4& toWorld) const {
    const SceneObject& self = sceneObject();
    _children.clear();
    _points.clear();
    std::vector<glm::vec3> world;
    for (size_t i = 0; i < self.ChildCount(); ++i) {
        const SceneObject* child = self.Child(i);
        // Every child is recorded, even one that is dying or carries no point, because the
        // currency check compares this list with all children by index. Recording after the skip
        // below would make the lists differ on each query.
        _children.push_back({child, child->localPosition()});
        if (!child->IsAlive()) continue;
        if (SplinePoint* p = child->GetComponent<SplinePoint>()) {
            _points.emplace_back(p);
            world.push_back(glm::vec3(toWorld * glm::vec4(child->localPosition(), 1.0f)));
        }
    }
    _curve.Build(world);
    _toWorld = toWorld;
    _dirty = false;
}

std::vector<SplinePoint*> Spline::points() const {
    // Called for its side effect: it refreshes _points before they are read.
    curve();
    std::vector<SplinePoint*> out;
    out.reserve(_points.size());
    for (const auto& p : _points)
        out.push_back(p.Get());
    return out;
}

size_t Spline::pointCount() const {
    curve();
    return _points.size();
}

SplinePoint* Spline::point(size_t index) const {
    curve();
    return index < _points.size() ? _points[index].Get() : nullptr;
}

int Spline::IndexOf(const SplinePoint* point) const {
    curve();
    for (size_t i = 0; i < _points.size(); ++i)
        if (_points[i].Get() == point) return static_cast<int>(i);
    return -1;
}

// --- SplinePoint ---

Spline* SplinePoint::spline() const {
    SceneObject* parent = sceneObject().parent();
    return parent ? parent->GetComponent<Spline>() : nullptr;
}

int SplinePoint::index() const {
    Spline* s = spline();
    return s ? s->IndexOf(this) : -1;
}

glm::vec3 SplinePoint::position() const {
    return sceneObject().position();
}

// Gives 0 for a point that is on no spline; index() tells that case apart with -1.
float SplinePoint::distance() const {
    Spline* s = spline();
    const int i = s ? s->IndexOf(this) : -1;
    return i < 0 ? 0.0f : s->PointDistance(static_cast<size_t>(i));
}

void SplinePoint::SetFollowUp(SplinePoint* target, FollowUpHeading heading) {
    // A refused call leaves the earlier follow-up and heading as they were.
    if (target == this) {
        runtime().log().Warning("Spline point \"" + sceneObject().name() + "\" cannot follow up to itself");
        return;
    }
    _followUp = target;
    _heading = heading;
}

SplineTravel SplinePoint::HeadingOnArrival(FollowUpHeading heading) const {
    switch (heading) {
        case FollowUpHeading::Forward:
            return SplineTravel::Forward;
        case FollowUpHeading::Backward:
            return SplineTravel::Backward;
        case FollowUpHeading::Auto:
            break;
    }
    Spline* s = spline();
    if (!s) return SplineTravel::Forward;
    const size_t count = s->pointCount();
    // With four points, Auto gives Backward at index 3 and Forward at 0 to 2. A lone point is both
    // first and last and gets Forward.
    return count > 1 && s->IndexOf(this) == static_cast<int>(count - 1) ? SplineTravel::Backward
                                                                        : SplineTravel::Forward;
}

// A SplinePoint added to an existing child changes neither the child list nor a position, so the
// cache has to be told.
void SplinePoint::Awake() {
    if (Spline* s = spline()) s->Invalidate();
}

void SplinePoint::OnDestroy() {
    LeaveConnection();
    if (Spline* s = spline()) s->Invalidate();
}

void SplinePoint::LeaveConnection() {
    if (!_connection) return;
    // Remove may make the last point drop its pointer too. This local copy keeps the connection
    // alive until Remove has returned.
    std::shared_ptr<SplineConnection> keep = std::move(_connection);
    _connection.reset();
    keep->Remove(this);
}

// --- SplineConnection ---

SplineConnection* SplineConnection::Create(const std::vector<SplinePoint*>& points) {
    // All checks come before the first change, so a refused call leaves existing connections
    // untouched.
    if (points.size() < 2 || points.size() > 3) {
        Log::Warning("Spline connection needs two or three points, got " + std::to_string(points.size()));
        return nullptr;
    }
    for (size_t i = 0; i < points.size(); ++i) {
        SplinePoint* p = points[i];
        if (!p || !p->IsAlive()) {
            Log::Warning("Spline connection: point " + std::to_string(i) + " is missing");
            return nullptr;
        }
        if (!p->spline()) {
            Log::Warning("Spline connection: point \"" + p->sceneObject().name() + "\" is not on a spline");
            return nullptr;
        }
        for (size_t j = 0; j < i; ++j)
            if (points[j]->spline() == p->spline()) {
                Log::Warning("Spline connection: points " + std::to_string(j) + " and " + std::to_string(i) +
                             " are on the same spline");
                return nullptr;
            }
    }
    std::shared_ptr<SplineConnection> connection(new SplineConnection());
    for (SplinePoint* p : points) {
        // Each point leaves its old connection before joining the new one, which may dissolve the
        // old one.
        p->LeaveConnection();
        connection->_points.emplace_back(p);
        p->_connection = connection;
    }
    // The points now hold the ownership. The raw pointer is valid only while the connection keeps
    // at least two of them.
    return connection.get();
}

std::vector<SplinePoint*> SplineConnection::points() const {
    std::vector<SplinePoint*> out;
    for (const auto& p : _points)
        if (SplinePoint* live = p.Get()) out.push_back(live);
    return out;
}

bool SplineConnection::Contains(const SplinePoint* point) const {
    return point &&
           std::any_of(_points.begin(), _points.end(), [&](const auto& p) { return p.Get() == point; });
}

// Also clears out Refs whose points are gone. Of three points, removing one leaves a working pair;
// of two, it leaves one, which is released below.
void SplineConnection::Remove(const SplinePoint* point) {
    std::erase_if(_points, [&](const Ref<SplinePoint>& p) { return !p || p.Get() == point; });
    if (_points.size() >= 2) return;
    // A single point is no connection: the last one lets go (which may free this object).
    std::vector<Ref<SplinePoint>> rest = std::move(_points);
    _points.clear();
    for (auto& p : rest)
        if (SplinePoint* live = p.Get()) live->_connection.reset();
}

}  // namespace quillo::platform
