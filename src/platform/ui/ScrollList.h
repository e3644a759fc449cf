#pragma once
// A recycling scroll list. It shows a list of models in a viewport (its own rect, clipped), one view per
// visible model: a view is made from the item factory the first time one is needed and reused for other
// models as it scrolls out. Items are laid out along the axis from the start (top or left), in lines of
// itemsPerLine across it (a grid when more than one), centred across. The list follows drags along its
// axis, keeps moving for a while after a fling, and can jump or scroll smoothly to an index. It runs on
// real time, so it moves while the game is paused. Items go under the child "Content" (made when the
// object has none); a clear image over the viewport catches drags between items unless the object already
// has a graphic when the list is added.

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/Object.h"
#include "platform/Resources.h"
#include "platform/ui/Callbacks.h"
#include "platform/ui/PointerEvents.h"

namespace quillo::platform::ui {

class RectTransform;

enum class ScrollAxis { Vertical, Horizontal };
// Where ScrollTo and the snapper put an item: at the viewport's start, or in its centre.
enum class ScrollAlignment { Start, Center };

// Base of the models a list shows.
class ListItemModel {
public:
    virtual ~ListItemModel() = default;
};

// The component on an item view's object that receives its model.
class ListItemView : public Component {
public:
    virtual void UpdateItem(const std::shared_ptr<ListItemModel>& model) = 0;
    // The index of the model shown, -1 while pooled.
    int itemIndex() const { return _index; }

private:
    friend class ScrollList;
    int _index = -1;
};

class ScrollList : public Component,
                   public IPointerDownHandler,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    using ItemFactory = Resources::Factory;

    // --- set-up ---
    ScrollAxis axis() const { return _axis; }
    void SetAxis(ScrollAxis axis);
    // Builds one item view under the given parent; the view (or one of its children) carries a
    // ListItemView.
    void SetItemFactory(ItemFactory factory);
    // Views from the object template at this resource path.
    void SetItemTemplate(std::string path);
    // The size of every item; when zero, the first view's own rect size.
    void SetItemSize(glm::vec2 size);
    glm::vec2 itemSize() const { return _itemSize; }
    void SetSpacing(float spacing);
    void SetPadding(float start, float end);
    void SetItemsPerLine(int count);
    int itemsPerLine() const { return _perLine; }
    ScrollAlignment alignment = ScrollAlignment::Start;
    bool inertia = true;
    // Fraction of the fling speed left after one second.
    float decelerationRate = 0.135f;
    bool interactable = true;

    // --- content ---
    void SetItems(std::vector<std::shared_ptr<ListItemModel>> items);
    const std::vector<std::shared_ptr<ListItemModel>>& items() const { return _items; }
    int count() const { return static_cast<int>(_items.size()); }
    // Hands every visible view its model again.
    void Refresh();

    // --- position ---
    // Distance scrolled from the start, in canvas units, between 0 and maxOffset().
    float offset() const { return _offset; }
    void SetOffset(float offset);
    float maxOffset() const;
    // The offset that shows an item as the alignment says (held within the scroll range).
    float OffsetOfIndex(int index) const;
    // The item whose aligned offset is nearest to an offset (-1 with no items).
    int NearestIndex(float offset) const;
    void ScrollTo(int index);
    // Eases to the item over duration seconds; done runs when it arrives (not when interrupted).
    void SmoothScrollTo(int index, float duration, std::function<void()> done = {});
    void StopMovement();
    bool dragging() const { return _dragging; }
    bool animating() const { return _anim.active; }
    float velocity() const { return _velocity; }

    // --- views ---
    RectTransform& content() const;
    RectTransform& viewport() const;
    // Views showing a model now, by index order.
    std::vector<ListItemView*> VisibleViews() const;
    ListItemView* ViewAt(int index) const;
    // Views made so far (visible and pooled).
    int createdViewCount() const { return _created; }

    Callbacks<> onDragBegan;
    // The drag ended; the argument is the release speed along the axis (offset units per second).
    Callbacks<float> onDragEnded;
    Callbacks<float> onScrolled;  // the offset changed

    void OnPointerDown(PointerEventData& data) override;
    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;

protected:
    void Awake() override;
    void Update(float deltaTime) override;

private:
    struct Sample {
        double time;
        float offset;
    };
    struct Animation {
        bool active = false;
        float from = 0.0f, to = 0.0f, duration = 0.0f, elapsed = 0.0f;
        std::function<void()> done;
    };

    float ViewportExtent() const;
    float CrossExtent() const;
    float Pitch() const;
    int LineCount() const;
    float ContentExtent() const;
    bool AxisLocal(const PointerEventData& data, float& along) const;
    // The nearest scroll list above this one, which takes the drags this one hands on.
    ScrollList* EnclosingList() const;
    void ApplyOffset(float offset);
    void UpdateContent(bool rebind = false);
    void LayoutContent();
    ListItemView* TakeView();
    SceneObject& ViewRoot(ListItemView& view) const;
    void PlaceView(ListItemView& view, int index);
    void Release(ListItemView& view);
    void EnsureItemSize();
    double Now() const;

    ScrollAxis _axis = ScrollAxis::Vertical;
    ItemFactory _factory;
    glm::vec2 _itemSize{0.0f};
    float _spacing = 0.0f;
    float _padStart = 0.0f, _padEnd = 0.0f;
    int _perLine = 1;
    std::vector<std::shared_ptr<ListItemModel>> _items;

    Ref<RectTransform> _viewport;
    Ref<RectTransform> _content;
    std::unordered_map<int, Ref<ListItemView>> _active;
    std::vector<Ref<ListItemView>> _pool;
    int _created = 0;
    bool _factoryFailed = false;
    bool _updating = false;
    bool _updateAgain = false;
    glm::vec2 _lastViewportSize{-1.0f};

    float _offset = 0.0f;
    float _velocity = 0.0f;
    bool _dragging = false;
    float _dragStartOffset = 0.0f;
    float _dragStartAlong = 0.0f;
    std::vector<Sample> _samples;
    Animation _anim;
    Ref<ScrollList> _passedTo;  // the enclosing list following the drag in progress
};

// Snaps the scroll list on the same object to an item after every drag or fling, and reports the index
// it snapped to once the list has come to rest there. A fling faster than flingSpeed moves on by one item
// in its direction; a slower release snaps to the nearest item. Jumps and smooth scrolls made by code are
// not snaps and are not reported.
class ScrollSnapper : public Component {
public:
    float snapDuration = 0.25f;
    float flingSpeed = 400.0f;  // canvas units per second

    Callbacks<int> onSnapped;
    // The index of the last completed snap, -1 before the first.
    int snappedIndex() const { return _snapped; }
    bool snapping() const { return _target >= 0; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Bind();
    void Snap(float releaseSpeed);

    Ref<ScrollList> _list;
    Callbacks<float>::Id _endId = 0;
    Callbacks<>::Id _beginId = 0;
    int _target = -1;
    int _snapped = -1;
};

}  // namespace quillo::platform::ui
