/*
 * Lays a rectangle out inside its parent's and converts points between its own space, UI world
 * space and the screen. Sizes are worked out from the parents on each call, while the position
 * lives in the object's local x and y. _appliedReference remembers the anchor reference that
 * position was placed at, so the anchored position is local x/y minus it, and code that changes
 * anchors or pivot must bring both up to date together. The conversions run SyncChain first, so a
 * changed parent rectangle is taken in before the matrix is read.
 */
#include "platform/ui/RectTransform.h"

#include <cmath>

#include <glm/gtc/matrix_inverse.hpp>

#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIRoot.h"

namespace quillo::platform::ui {

namespace {

// A canvas on a root object: its rect is the screen in canvas units, its transform placed by the canvas.
Canvas* RootCanvas(const SceneObject& object) {
    // A canvas further down the hierarchy gets null here, so its rect is laid out like an ordinary
    // one.
    if (object.parent()) return nullptr;
    return object.GetComponent<Canvas>();
}

}  // namespace

bool WorldPointToLocal(const glm::mat4& localToWorld, glm::vec2 world, glm::vec2& local) {
    const float det = glm::determinant(localToWorld);
    // A zero scale on an axis makes the determinant 0, and the matrix then has no inverse to work
    // with.
    if (!std::isfinite(det) || std::abs(det) < 1e-12f) return false;
    const glm::mat4 inverse = glm::inverse(localToWorld);
    // The line through the world point along z, in local space: p0 + t * d; find where local z is 0.
    const glm::vec4 p0 = inverse * glm::vec4(world, 0.0f, 1.0f);
    // With w = 0 this is a direction, so the translation of the inverse leaves it alone.
    const glm::vec4 d = inverse * glm::vec4(0.0f, 0.0f, 1.0f, 0.0f);
    if (std::abs(d.z) < 1e-6f) return false;
    const float t = -p0.z / d.z;
    local = glm::vec2(p0.x + t * d.x, p0.y + t * d.y);
    return std::isfinite(local.x) && std::isfinite(local.y);
}

void RectTransform::Awake() {
    // A new rect takes its local x/y as its anchored position.
    const glm::vec2 anchored = LocalXY();
    _appliedReference = AnchorReference();
    SetLocalXY(_appliedReference + anchored);
}

glm::vec2 RectTransform::LocalXY() const {
    const glm::vec3 p = sceneObject().localPosition();
    return {p.x, p.y};
}

void RectTransform::SetLocalXY(glm::vec2 p) {
    SceneObject& o = sceneObject();
    o.SetLocalPosition({p.x, p.y, o.localPosition().z});
}

RectTransform* RectTransform::parentRect() const {
    SceneObject* parent = sceneObject().parent();
    return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::canvas() const {
    const SceneObject* o = &sceneObject();
    while (o->parent())
        o = o->parent();
    return o->GetComponent<Canvas>();
}

// Recurses up to the root canvas, whose size ends the chain; a missing parent rect counts as zero
// size. With a parent 400 wide, anchors 0 to 1 and a sizeDelta of -20 the width is 380; with equal
// anchors the size is sizeDelta alone.
glm::vec2 RectTransform::size() const {
    if (Canvas* c = RootCanvas(sceneObject())) return c->size();
    const RectTransform* parent = parentRect();
    const glm::vec2 parentSize = parent ? parent->size() : glm::vec2(0.0f);
    return parentSize * (_anchorMax - _anchorMin) + _sizeDelta;
}

Rect RectTransform::rect() const {
    const glm::vec2 s = size();
    const glm::vec2 pv = RootCanvas(sceneObject()) ? glm::vec2(0.5f) : _pivot;
    return {-pv.x * s.x, -pv.y * s.y, s.x, s.y};
}

// Works in the parent's own space. For a 200 x 100 parent with a centred pivot, anchors (0,1) to
// (1,1) and pivot (0.5,1) give lo (-100,50), hi (100,50) and the reference (0,50).
glm::vec2 RectTransform::AnchorReference() const {
    const RectTransform* parent = parentRect();
    const Rect pr = parent ? parent->rect() : Rect{};
    const glm::vec2 lo = pr.min() + pr.size() * _anchorMin;
    const glm::vec2 hi = pr.min() + pr.size() * _anchorMax;
    return lo + (hi - lo) * _pivot;
}

void RectTransform::SyncWithParent() {
    if (Canvas* c = RootCanvas(sceneObject())) {
        c->ApplyScreen();
        return;
    }
    const glm::vec2 reference = AnchorReference();
    // Only the difference is added, so a move made directly on the local position is kept. If the
    // reference goes from 50 to 80, a local y of 40 becomes 70 and the anchored y stays -10.
    if (reference != _appliedReference) {
        SetLocalXY(LocalXY() + reference - _appliedReference);
        _appliedReference = reference;
    }
}

void RectTransform::SyncChain() {
    for (SceneObject* o = &sceneObject(); o; o = o->parent())
        if (auto* r = o->GetComponent<RectTransform>()) r->SyncWithParent();
}

glm::vec2 RectTransform::anchoredPosition() {
    SyncWithParent();
    return LocalXY() - _appliedReference;
}

void RectTransform::SetAnchoredPosition(glm::vec2 p) {
    SyncWithParent();
    SetLocalXY(_appliedReference + p);
}

void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    // Must be read before the anchors change: the call also syncs with the parent under the old
    // anchors.
    const glm::vec2 anchored = anchoredPosition();
    _anchorMin = min;
    _anchorMax = max;
    _appliedReference = AnchorReference();
    SetLocalXY(_appliedReference + anchored);
}

void RectTransform::SetAnchorMin(glm::vec2 v) {
    SetAnchors(v, _anchorMax);
}

void RectTransform::SetAnchorMax(glm::vec2 v) {
    SetAnchors(_anchorMin, v);
}

void RectTransform::SetPivot(glm::vec2 v) {
    const glm::vec2 anchored = anchoredPosition();
    _pivot = v;
    _appliedReference = AnchorReference();
    SetLocalXY(_appliedReference + anchored);
}

// The rect's own reference does not depend on its size, so the local position stays; children pick
// up the new size at their next sync.
void RectTransform::SetSizeDelta(glm::vec2 v) {
    _sizeDelta = v;
}

glm::vec2 RectTransform::offsetMin() {
    return anchoredPosition() - _sizeDelta * _pivot;
}

glm::vec2 RectTransform::offsetMax() {
    return anchoredPosition() + _sizeDelta * (glm::vec2(1.0f) - _pivot);
}

// Keeps the upper-right corner fixed. With pivot 0.5, size 100 and anchored 0, moving the offset
// from -50 to -30 is a change of 20: the size becomes 80, the anchored position 10, and offsetMax
// is still 50.
void RectTransform::SetOffsetMin(glm::vec2 v) {
    const glm::vec2 change = v - offsetMin();
    const glm::vec2 anchored = anchoredPosition();
    _sizeDelta -= change;
    SetAnchoredPosition(anchored + change * (glm::vec2(1.0f) - _pivot));
}

// The mirror case keeps the lower-left corner fixed, so the pivot moves by its own fraction of the
// change.
void RectTransform::SetOffsetMax(glm::vec2 v) {
    const glm::vec2 change = v - offsetMax();
    const glm::vec2 anchored = anchoredPosition();
    _sizeDelta += change;
    SetAnchoredPosition(anchored + change * _pivot);
}

void RectTransform::Stretch() {
    SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    _sizeDelta = {0.0f, 0.0f};
    SetAnchoredPosition({0.0f, 0.0f});
}

// Needs no sync beforehand, because the old local x and y are overwritten rather than carried
// over.
void RectTransform::Set(glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 sizeDelta,
                        glm::vec2 anchoredPosition) {
    _anchorMin = anchorMin;
    _anchorMax = anchorMax;
    _pivot = pivot;
    _sizeDelta = sizeDelta;
    _appliedReference = AnchorReference();
    SetLocalXY(_appliedReference + anchoredPosition);
}

std::array<glm::vec3, 4> RectTransform::WorldCorners() {
    SyncChain();
    const glm::mat4 m = sceneObject().LocalToWorld();
    const Rect r = rect();
    const glm::vec2 local[4] = {
        {r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
    std::array<glm::vec3, 4> out;
    for (int i = 0; i < 4; ++i)
        out[i] = glm::vec3(m * glm::vec4(local[i], 0.0f, 1.0f));
    return out;
}

namespace {
float ScreenHeightOf(const RectTransform& r) {
    if (Canvas* c = r.canvas()) return c->screenSize().y;
    if (UIRoot* root = UIRoot::Find(r.scene())) return root->screenSize().y;
    return UIRoot::kDefaultScreenSize.y;
}
}  // namespace

std::array<glm::vec2, 4> RectTransform::ScreenCorners() {
    const auto world = WorldCorners();
    const float h = ScreenHeightOf(*this);
    std::array<glm::vec2, 4> out;
    for (int i = 0; i < 4; ++i)
        out[i] = WorldToScreen({world[i].x, world[i].y}, h);
    return out;
}

// A rotated rect has its extremes at any of the corners, and the y flip swaps top and bottom, so
// all four are compared.
Rect RectTransform::ScreenRect() {
    const auto c = ScreenCorners();
    glm::vec2 lo = c[0], hi = c[0];
    for (const auto& p : c) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return Rect::MinMax(lo, hi);
}

bool RectTransform::ScreenToLocal(glm::vec2 screen, glm::vec2& local) {
    SyncChain();
    return WorldPointToLocal(sceneObject().LocalToWorld(), ScreenToWorld(screen, ScreenHeightOf(*this)),
                             local);
}

glm::vec2 RectTransform::LocalToScreen(glm::vec2 local) {
    SyncChain();
    const glm::vec4 w = sceneObject().LocalToWorld() * glm::vec4(local, 0.0f, 1.0f);
    return WorldToScreen({w.x, w.y}, ScreenHeightOf(*this));
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screen) {
    glm::vec2 local;
    return ScreenToLocal(screen, local) && rect().Contains(local);
}

}  // namespace quillo::platform::ui
