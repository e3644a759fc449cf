/*
 * Shows a list of item models through a small set of views that are reused as the list scrolls.
 * Changes to items, layout or offset end in UpdateContent, which clamps the offset, places the
 * content, releases views that left the visible lines, takes others from the pool or the factory
 * and binds them to their models. Drags set the offset through ApplyOffset; afterwards Update
 * carries on a fling or a timed scroll. The snapper listens for the start and end of drags and
 * replaces the fling with a timed scroll to a line. Listeners and views may change or destroy the
 * list while it works, hence the Ref checks.
 */
#include "platform/ui/ScrollList.h"

#include <algorithm>
#include <cmath>

#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace quillo::platform::ui {

namespace {
constexpr double kVelocityWindow = 0.1;  // seconds of drag that the release speed is measured over
constexpr float kStopSpeed = 1.0f;       // below this a fling has ended
constexpr glm::vec2 kTopLeft{0.0f, 1.0f};

float EaseOutCubic(float t) {
    const float u = 1.0f - t;
    return 1.0f - u * u * u;
}
}  // namespace

void ScrollList::Awake() {
    SceneObject& self = sceneObject();
    _viewport = self.GetComponent<RectTransform>();
    if (!_viewport) _viewport = self.AddComponent<RectTransform>();
    if (!self.GetComponent<RectMask>()) self.AddComponent<RectMask>();
    if (!self.GetComponent<Graphic>()) {
        // A clear image over the whole viewport, so a drag that starts between items still scrolls.
        self.AddComponent<Image>()->SetColor({1.0f, 1.0f, 1.0f, 0.0f});
    }
    // A template may bring its own content object; otherwise the list makes one.
    SceneObject* content = self.Find("Content");
    if (!content) content = scene().CreateObject("Content", &self);
    _content = content->GetComponent<RectTransform>();
    if (!_content) _content = content->AddComponent<RectTransform>();
    LayoutContent();
}

RectTransform& ScrollList::content() const {
    return *_content;
}

RectTransform& ScrollList::viewport() const {
    return *_viewport;
}

double ScrollList::Now() const {
    return runtime().clock().RealtimeSinceStartup();
}

void ScrollList::SetAxis(ScrollAxis axis) {
    if (axis == _axis) return;
    _axis = axis;
    UpdateContent(true);
}

// Clears the failure flag, so a new factory gets its chance after an earlier one failed. Views
// already made stay in use.
void ScrollList::SetItemFactory(ItemFactory factory) {
    _factory = std::move(factory);
    _factoryFailed = false;
    UpdateContent();
}

void ScrollList::SetItemTemplate(std::string path) {
    SetItemFactory([path = std::move(path)](Scene& scene, SceneObject* parent) {
        SceneObject* view = scene.runtime().resources().Instantiate(path, scene, parent);
        if (!view) scene.runtime().log().Error("scroll list: no item template at " + path);
        return view;
    });
}

void ScrollList::SetItemSize(glm::vec2 size) {
    // Zero on an axis asks EnsureItemSize to take that axis from a view.
    _itemSize = glm::max(size, glm::vec2(0.0f));
    UpdateContent(true);
}

void ScrollList::SetSpacing(float spacing) {
    _spacing = std::max(0.0f, spacing);
    UpdateContent(true);
}

void ScrollList::SetPadding(float start, float end) {
    _padStart = std::max(0.0f, start);
    _padEnd = std::max(0.0f, end);
    UpdateContent(true);
}

void ScrollList::SetItemsPerLine(int count) {
    _perLine = std::max(1, count);
    UpdateContent(true);
}

void ScrollList::SetItems(std::vector<std::shared_ptr<ListItemModel>> items) {
    _items = std::move(items);
    // Clamped here as well because UpdateContent only notes the request when a pass is already
    // running.
    _offset = std::clamp(_offset, 0.0f, maxOffset());
    UpdateContent(true);
}

void ScrollList::Refresh() {
    UpdateContent(true);
}

// --- geometry ---

float ScrollList::ViewportExtent() const {
    const glm::vec2 s = _viewport->size();
    return _axis == ScrollAxis::Vertical ? s.y : s.x;
}

float ScrollList::CrossExtent() const {
    const glm::vec2 s = _viewport->size();
    return _axis == ScrollAxis::Vertical ? s.x : s.y;
}

float ScrollList::Pitch() const {
    const float along = _axis == ScrollAxis::Vertical ? _itemSize.y : _itemSize.x;
    // The lower limit keeps the divisions by the pitch defined when item size and spacing are both
    // zero.
    return std::max(along + _spacing, 1e-3f);
}

int ScrollList::LineCount() const {
    // Rounds up, so a partly filled line counts: 7 items at 3 per line give (7 + 2) / 3 = 3 lines.
    return (count() + _perLine - 1) / _perLine;
}

// Spacing goes between lines only. Three lines of 100 with spacing 10 and padding 5 at both ends
// give 10 + 300 + 20 = 330.
float ScrollList::ContentExtent() const {
    const int lines = LineCount();
    const float along = _axis == ScrollAxis::Vertical ? _itemSize.y : _itemSize.x;
    return _padStart + _padEnd + static_cast<float>(lines) * along +
           static_cast<float>(std::max(0, lines - 1)) * _spacing;
}

float ScrollList::maxOffset() const {
    return std::max(0.0f, ContentExtent() - ViewportExtent());
}

// With one item of 100 per line, spacing 10, no padding and a viewport of 300, index 5 starts at
// 550. Start alignment gives 550, centring gives 550 + 50 - 150 = 450, each then clamped to the
// scroll range.
float ScrollList::OffsetOfIndex(int index) const {
    if (count() == 0) return 0.0f;
    index = std::clamp(index, 0, count() - 1);
    const int line = index / _perLine;  // whole lines before the item's
    const float start = _padStart + static_cast<float>(line) * Pitch();
    const float along = _axis == ScrollAxis::Vertical ? _itemSize.y : _itemSize.x;
    const float offset = alignment == ScrollAlignment::Start ? start - _padStart
                                                             : start + along * 0.5f - ViewportExtent() * 0.5f;
    return std::clamp(offset, 0.0f, maxOffset());
}

int ScrollList::NearestIndex(float offset) const {
    if (count() == 0) return -1;
    const float along = _axis == ScrollAxis::Vertical ? _itemSize.y : _itemSize.x;
    const float base =
        alignment == ScrollAlignment::Start ? 0.0f : _padStart + along * 0.5f - ViewportExtent() * 0.5f;
    const int line = std::clamp(static_cast<int>(std::lround((offset - base) / Pitch())), 0, LineCount() - 1);
    return line * _perLine;
}

// --- moving ---

void ScrollList::ApplyOffset(float offset) {
    // A NaN would pass through the clamp and stay in _offset.
    if (!std::isfinite(offset)) return;
    offset = std::clamp(offset, 0.0f, maxOffset());
    if (offset == _offset) return;
    _offset = offset;
    UpdateContent();
    // Raised after the views are updated, so a listener sees the list at its new offset.
    onScrolled.Invoke(_offset);
}

void ScrollList::SetOffset(float offset) {
    StopMovement();
    ApplyOffset(offset);
}

void ScrollList::ScrollTo(int index) {
    StopMovement();
    ApplyOffset(OffsetOfIndex(index));
}

void ScrollList::SmoothScrollTo(int index, float duration, std::function<void()> done) {
    StopMovement();
    const float target = OffsetOfIndex(index);
    // Written as a negation so that a NaN duration also jumps straight to the target.
    if (!(duration > 0.0f)) {
        ApplyOffset(target);
        if (done) done();
        return;
    }
    _anim = Animation{true, _offset, target, duration, 0.0f, std::move(done)};
}

// Drops a timed scroll without calling its done callback.
void ScrollList::StopMovement() {
    _velocity = 0.0f;
    _anim = Animation{};
}

void ScrollList::Update(float) {
    const float dt = runtime().time().unscaledDeltaTime;
    if (_viewport->size() != _lastViewportSize) UpdateContent();
    if (_anim.active) {
        _anim.elapsed += dt;
        const float t = std::min(1.0f, _anim.elapsed / _anim.duration);
        if (t < 1.0f) {
            ApplyOffset(_anim.from + (_anim.to - _anim.from) * EaseOutCubic(t));
        } else {
            // The animation is taken apart and cleared before ApplyOffset, because an onScrolled
            // listener may start a new scroll that must not be wiped out, or may destroy the list.
            auto done = std::move(_anim.done);
            const float to = _anim.to;
            _anim = Animation{};
            Ref<ScrollList> self = this;
            ApplyOffset(to);
            if (done && self) done();
        }
        return;
    }
    if (_dragging || _velocity == 0.0f) return;
    const float next = _offset + _velocity * dt;
    // The power of dt makes the slowdown independent of the frame rate: at a rate of 0.25, a speed
    // of 1000 is 500 after half a second, however many frames that took.
    _velocity *= std::pow(decelerationRate, dt);
    // At either end the fling stops, and ApplyOffset clamps the last step onto the edge.
    if (std::abs(_velocity) < kStopSpeed || next <= 0.0f || next >= maxOffset()) _velocity = 0.0f;
    ApplyOffset(next);
}

// --- views ---

void ScrollList::LayoutContent() {
    RectTransform& c = *_content;
    const float extent = ContentExtent();
    if (_axis == ScrollAxis::Vertical)
        c.Set({0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, extent}, {0.0f, _offset});
    else
        c.Set({0.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, 0.5f}, {extent, 0.0f}, {-_offset, 0.0f});
}

// The ListItemView may sit on a child of the object the factory made. Activation and placement
// apply to the whole item, so this climbs to the direct child of the content.
SceneObject& ScrollList::ViewRoot(ListItemView& view) const {
    SceneObject* contentObject = &_content->sceneObject();
    SceneObject* o = &view.sceneObject();
    while (o->parent() && o->parent() != contentObject)
        o = o->parent();
    return *o;
}

// Prefers a pooled view, skipping those destroyed meanwhile, and calls the factory only when the
// pool is empty. After a failure it returns null until SetItemFactory is called again, so the
// error is not logged on every scroll step.
ListItemView* ScrollList::TakeView() {
    while (!_pool.empty()) {
        Ref<ListItemView> ref = _pool.back();
        _pool.pop_back();
        if (ref) return ref.Get();
    }
    if (!_factory || _factoryFailed) return nullptr;
    SceneObject* contentObject = &_content->sceneObject();
    SceneObject* object = _factory(scene(), contentObject);
    if (!object) {
        _factoryFailed = true;
        runtime().log().Error("scroll list: the item factory made no view for " + sceneObject().name());
        return nullptr;
    }
    if (object->parent() != contentObject) object->SetParent(contentObject);
    auto* view = object->GetComponent<ListItemView>();
    if (!view) view = object->GetComponentInChildren<ListItemView>(true);
    if (!view) {
        _factoryFailed = true;
        runtime().log().Error("scroll list: item view " + object->name() + " has no ListItemView");
        // Otherwise the unusable object would remain as a stray child of the content.
        scene().DestroyImmediate(object);
        return nullptr;
    }
    if (!object->GetComponent<RectTransform>()) object->AddComponent<RectTransform>();
    ++_created;
    return view;
}

void ScrollList::Release(ListItemView& view) {
    view._index = -1;
    ViewRoot(view).SetActive(false);
    _pool.emplace_back(&view);
}

// Takes one view to measure and releases it to the back of the pool, where the next TakeView finds
// it first, so measuring wastes no view. Axes with a size already set are not replaced by the
// view's.
void ScrollList::EnsureItemSize() {
    if (_itemSize.x > 0.0f && _itemSize.y > 0.0f) return;
    if (_items.empty() || !_factory) return;
    ListItemView* view = TakeView();
    if (!view) return;
    const glm::vec2 own = ViewRoot(*view).GetComponent<RectTransform>()->size();
    if (_itemSize.x <= 0.0f) _itemSize.x = own.x;
    if (_itemSize.y <= 0.0f) _itemSize.y = own.y;
    if (_itemSize.x <= 0.0f || _itemSize.y <= 0.0f) {
        runtime().log().Warning("scroll list: item view " + ViewRoot(*view).name() +
                                " has no size; using 100 x 100");
        // Raises each axis to at least 100, so 40 x 0 becomes 100 x 100 and 300 x 0 becomes 300 x
        // 100.
        _itemSize = glm::max(_itemSize, glm::vec2(100.0f));
    }
    Release(*view);
}

void ScrollList::PlaceView(ListItemView& view, int index) {
    RectTransform* rt = ViewRoot(view).GetComponent<RectTransform>();
    const int line = index / _perLine;
    const int column = index % _perLine;
    const bool vertical = _axis == ScrollAxis::Vertical;
    const float itemAlong = vertical ? _itemSize.y : _itemSize.x;
    const float itemCross = vertical ? _itemSize.x : _itemSize.y;
    (void)itemAlong;
    // The columns are centred as a block. With a cross extent of 400 and three columns of 100
    // spaced by 10, the total is 320, so column 0 starts at 40 and column 1 at 150.
    const float crossTotal =
        static_cast<float>(_perLine) * itemCross + static_cast<float>(_perLine - 1) * _spacing;
    const float cross =
        (CrossExtent() - crossTotal) * 0.5f + static_cast<float>(column) * (itemCross + _spacing);
    const float along = _padStart + static_cast<float>(line) * Pitch();
    // The item's upper-left corner relative to the content's upper-left corner.
    const glm::vec2 corner = vertical ? glm::vec2(cross, -along) : glm::vec2(along, -cross);
    const glm::vec2 p = rt->pivot();
    // Set places the pivot, not the corner, so the pivot's distance from the upper-left corner is
    // added: (50, -20) for a 100 x 40 item with a centred pivot.
    rt->Set(kTopLeft, kTopLeft, p, _itemSize,
            corner + glm::vec2(p.x * _itemSize.x, -(1.0f - p.y) * _itemSize.y));
}

// With rebind, views that stay visible are bound to their models again; without it only newly
// taken views are, which keeps plain scrolling cheap.
void ScrollList::UpdateContent(bool rebind) {
    if (!_content) return;
    if (_updating) {
        // A view's UpdateItem changed the list: finish this pass, then go again.
        _updateAgain = true;
        return;
    }
    _updating = true;
    Ref<ScrollList> self = this;
    do {
        _updateAgain = false;
        // Comes first because the scroll range, the content size and the visible lines all depend
        // on the item size.
        EnsureItemSize();
        _offset = std::clamp(_offset, 0.0f, maxOffset());
        _lastViewportSize = _viewport->size();
        LayoutContent();

        // An empty range: with no items, every active view falls outside it and is released.
        int first = 0, last = -1;
        if (count() > 0 && _itemSize.x > 0.0f && _itemSize.y > 0.0f) {
            const float itemAlong = _axis == ScrollAxis::Vertical ? _itemSize.y : _itemSize.x;
            const int lines = LineCount();
            const int firstLine =
                static_cast<int>(std::floor((_offset - _padStart - itemAlong) / Pitch())) + 1;
            const int lastLine =
                static_cast<int>(std::ceil((_offset + ViewportExtent() - _padStart) / Pitch())) - 1;
            first = std::clamp(firstLine, 0, lines - 1) * _perLine;
            last = std::min(count() - 1, (std::clamp(lastLine, 0, lines - 1) + 1) * _perLine - 1);
        }

        // Views that left the range are released before any are taken, so the same pass can reuse
        // them for the lines coming in.
        std::vector<std::pair<int, Ref<ListItemView>>> kept;
        for (auto& [index, ref] : _active) {
            ListItemView* view = ref.Get();
            if (!view) continue;
            if (index < first || index > last)
                Release(*view);
            else
                kept.emplace_back(index, ref);
        }
        _active.clear();
        std::vector<int> fresh;
        for (auto& [index, ref] : kept) {
            _active[index] = ref;
            if (rebind) fresh.push_back(index);
        }
        for (int index = first; index <= last; ++index) {
            if (_active.count(index)) continue;
            ListItemView* view = TakeView();
            if (!view) break;
            view->_index = index;
            _active[index] = view;
            fresh.push_back(index);
        }
        // Kept views are placed again too, since the axis, item size or spacing may have changed.
        for (auto& [index, ref] : _active)
            if (ListItemView* view = ref.Get()) PlaceView(*view, index);
        std::sort(fresh.begin(), fresh.end());
        for (int index : fresh) {
            // UpdateItem and activation run other code, which may destroy the list or a view or
            // replace the items. Everything is therefore looked up again for each index, and
            // nothing of the list is touched once self is empty.
            if (!self) return;
            ListItemView* view = _active.count(index) ? _active[index].Get() : nullptr;
            if (!view || index >= count()) continue;
            ViewRoot(*view).SetActive(true);
            if (view->itemIndex() == index) view->UpdateItem(_items[static_cast<size_t>(index)]);
        }
        rebind = false;
    } while (self && _updateAgain);
    if (self) _updating = false;
}

std::vector<ListItemView*> ScrollList::VisibleViews() const {
    std::vector<std::pair<int, ListItemView*>> views;
    for (auto& [index, ref] : _active)
        if (ListItemView* v = ref.Get()) views.emplace_back(index, v);
    std::sort(views.begin(), views.end());
    std::vector<ListItemView*> out;
    out.reserve(views.size());
    for (auto& [index, v] : views)
        out.push_back(v);
    return out;
}

ListItemView* ScrollList::ViewAt(int index) const {
    auto it = _active.find(index);
    return it == _active.end() ? nullptr : it->second.Get();
}

// --- dragging ---

bool ScrollList::AxisLocal(const PointerEventData& data, float& along) const {
    glm::vec2 local;
    if (!_viewport->ScreenToLocal(data.position, local)) return false;
    along = _axis == ScrollAxis::Vertical ? local.y : local.x;
    return true;
}

void ScrollList::OnPointerDown(PointerEventData&) {
    if (interactable) _velocity = 0.0f;  // a press stops a fling; a snap in progress carries on
}

void ScrollList::OnInitializePotentialDrag(PointerEventData&) {
    if (interactable) _velocity = 0.0f;
}

// Starts at the parent, so a list does not find itself, and returns the nearest one above.
ScrollList* ScrollList::EnclosingList() const {
    for (SceneObject* o = sceneObject().parent(); o; o = o->parent())
        if (auto* list = o->GetComponent<ScrollList>()) return list;
    return nullptr;
}

void ScrollList::OnBeginDrag(PointerEventData& data) {
    // A drag across this list's axis, or one this list cannot follow, belongs to the list around it
    // (a page of vertical items inside a horizontal list of pages).
    const glm::vec2 moved = data.position - data.pressPosition;
    // A movement of (12, 5) is across for a vertical list; equal amounts on both axes count as
    // along it. Without an enclosing list, an interactable list takes the drag even when it goes
    // across.
    const bool across = _axis == ScrollAxis::Vertical ? std::abs(moved.x) > std::abs(moved.y)
                                                      : std::abs(moved.y) > std::abs(moved.x);
    if (across || !interactable) {
        if (ScrollList* outer = EnclosingList()) {
            // Remembered so that OnDrag and OnEndDrag go to the same list, which may itself have
            // passed the drag further out.
            _passedTo = outer;
            outer->OnBeginDrag(data);
            return;
        }
    }
    float along;
    if (!interactable || !AxisLocal(data, along)) return;
    StopMovement();
    _dragging = true;
    // Later moves are measured from this starting pair rather than added up step by step, so the
    // content stays under the pointer and errors do not build up.
    _dragStartOffset = _offset;
    _dragStartAlong = along;
    _samples.clear();
    _samples.push_back({Now(), _offset});
    onDragBegan.Invoke();
}

void ScrollList::OnDrag(PointerEventData& data) {
    if (ScrollList* outer = _passedTo.Get()) {
        outer->OnDrag(data);
        return;
    }
    float along;
    if (!_dragging || !AxisLocal(data, along)) return;
    const float moved = along - _dragStartAlong;
    // Dragging up (vertical) or left (horizontal) scrolls on.
    ApplyOffset(_axis == ScrollAxis::Vertical ? _dragStartOffset + moved : _dragStartOffset - moved);
    const double now = Now();
    _samples.push_back({now, _offset});
    // Leaves one sample at or before the start of the window, if there is one, for OnEndDrag to
    // measure from.
    while (_samples.size() > 2 && _samples[1].time <= now - kVelocityWindow)
        _samples.erase(_samples.begin());
}

void ScrollList::OnEndDrag(PointerEventData& data) {
    if (_passedTo) {
        ScrollList* outer = _passedTo.Get();
        _passedTo = {};
        if (outer) outer->OnEndDrag(data);
        return;
    }
    if (!_dragging) return;
    _dragging = false;
    const double now = Now();
    // The speed over the last stretch of the drag: from the offset the list had kVelocityWindow ago.
    Sample from = _samples.front();
    for (const Sample& s : _samples)
        if (s.time <= now - kVelocityWindow) from = s;
    // An older sample counts as taken at the window's start: going from offset 100 to 180 gives 80
    // / 0.1 = 800 per second. If the pointer rested for the whole window, the last sample is
    // chosen, its offset equals the current one and the speed is 0.
    const double dt = now - std::max(from.time, now - kVelocityWindow);
    const float speed = dt > 1e-4 ? static_cast<float>((_offset - from.offset) / dt) : 0.0f;
    _samples.clear();
    _velocity = inertia ? speed : 0.0f;
    // Raised after _velocity is set, so a listener that starts its own scroll, as the snapper
    // does, clears the fling through StopMovement.
    onDragEnded.Invoke(speed);
}

// --- snapping ---

void ScrollSnapper::Awake() {
    Bind();
}

void ScrollSnapper::Start() {
    Bind();
    if (!_list) runtime().log().Error("scroll snapper: no scroll list on " + sceneObject().name());
}

void ScrollSnapper::Bind() {
    // Awake and Start both call this; returning early prevents a second subscription.
    if (_list) return;
    _list = sceneObject().GetComponent<ScrollList>();
    if (!_list) return;  // the list may still be added; Start looks again
    // The list has already dropped any running snap by now without calling its done callback, so
    // the target is cleared here.
    _beginId = _list->onDragBegan.Add([this] { _target = -1; });
    _endId = _list->onDragEnded.Add([this](float speed) { Snap(speed); });
}

// The handlers hold a plain this, so they must be gone from the list before the snapper is.
void ScrollSnapper::OnDestroy() {
    if (ScrollList* list = _list.Get()) {
        list->onDragBegan.Remove(_beginId);
        list->onDragEnded.Remove(_endId);
    }
}

void ScrollSnapper::Snap(float speed) {
    ScrollList* list = _list.Get();
    if (!list || list->count() == 0 || !IsActiveAndEnabled()) return;
    const float offset = list->offset();
    int index = list->NearestIndex(offset);
    const int step = list->itemsPerLine();
    if (speed >= flingSpeed && list->OffsetOfIndex(index) <= offset + 0.5f) index += step;
    if (speed <= -flingSpeed && list->OffsetOfIndex(index) >= offset - 0.5f) index -= step;
    index = std::clamp(index, 0, list->count() - 1);
    // Set before the call because a zero duration runs the callback inside SmoothScrollTo, which
    // resets it to -1.
    _target = index;
    // The list holds this callback and may outlive the snapper, so it captures a Ref instead of
    // this.
    list->SmoothScrollTo(index, snapDuration, [self = Ref<ScrollSnapper>(this), index] {
        ScrollSnapper* snapper = self.Get();
        if (!snapper) return;
        snapper->_target = -1;
        snapper->_snapped = index;
        snapper->onSnapped.Invoke(index);
    });
}

}  // namespace quillo::platform::ui
