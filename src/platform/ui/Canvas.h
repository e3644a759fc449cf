#pragma once
// A canvas is a root UI object that covers the screen. Its scaler measures the screen against a reference
// resolution and gives the canvas its scale: one canvas unit is scaleFactor() screen pixels, and the
// canvas's rectangle is the screen's size in canvas units. The UI root owns the main canvas; other root
// canvases may be created and are drawn and hit-tested by their sorting order.

#include <glm/vec2.hpp>

#include "platform/Component.h"

namespace quillo::platform::ui {

class UIRoot;

enum class ScreenMatchMode {
    // Scale by a blend of the width and height ratios (logarithmic, 0 = width, 1 = height).
    MatchWidthOrHeight,
    // The smaller ratio: the whole reference area always fits, the extra space goes to the longer side.
    Expand,
    // The larger ratio: the reference area always covers the screen.
    Shrink,
};

class CanvasScaler : public Component {
public:
    static constexpr glm::vec2 kReferenceResolution{1080.0f, 1920.0f};

    glm::vec2 referenceResolution = kReferenceResolution;
    ScreenMatchMode screenMatchMode = ScreenMatchMode::Expand;
    float matchWidthOrHeight = 0.0f;

    // Screen pixels per canvas unit on a screen of this size (pixels). Degenerate sizes give 1.
    float ScaleFactorFor(glm::vec2 screenPixels) const;
};

class Canvas : public Component {
public:
    int sortingOrder = 0;

    // The screen size in pixels (the UI root's; 1080 x 1920 when there is no UI root).
    glm::vec2 screenSize() const;
    float scaleFactor() const;
    // The canvas's rectangle in canvas units.
    glm::vec2 size() const;
    // Places the canvas object on the screen: its centre at the screen's centre, scaled by scaleFactor().
    void ApplyScreen();

protected:
    void Awake() override;

private:
    UIRoot* root() const;
    mutable Ref<UIRoot> _root;
};

// What SceneMgr.SetBasicValues measures: the canvas size and its ratios to the reference resolution.
struct CanvasMeasure {
    float width = 0.0f;
    float widthH = 0.0f;
    float height = 0.0f;
    float heightH = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float scaleMin = 1.0f;
    float scaleMax = 1.0f;
    glm::vec2 referenceResolution = CanvasScaler::kReferenceResolution;
    float scaleFactor = 1.0f;  // screen pixels per canvas unit
};

CanvasMeasure MeasureCanvas(const Canvas& canvas);

}  // namespace quillo::platform::ui
