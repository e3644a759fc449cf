/*
 * Computes how a canvas fills the screen. CanvasScaler turns the screen and reference sizes into
 * pixels per canvas unit; Canvas divides the screen by that factor for its size, and ApplyScreen
 * uses the same factor to place the object. Placement is a snapshot: Awake takes it once, so a
 * changed screen size needs another ApplyScreen call.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIRoot.h"

namespace quillo::platform::ui {

float CanvasScaler::ScaleFactorFor(glm::vec2 screen) const {
    const glm::vec2 ref = referenceResolution;
    // Written as a negated test so that NaN sizes end up here too.
    if (!(screen.x > 0.0f && screen.y > 0.0f && ref.x > 0.0f && ref.y > 0.0f)) return 1.0f;
    // For 1080 x 2400 against 1080 x 1920 the ratios are 1 and 1.25: Expand gives 1, Shrink 1.25.
    const float rx = screen.x / ref.x;
    const float ry = screen.y / ref.y;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand:
            return std::min(rx, ry);
        case ScreenMatchMode::Shrink:
            return std::max(rx, ry);
        case ScreenMatchMode::MatchWidthOrHeight:
            break;
    }
    const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Blending logarithms keeps opposite ratios balanced: 2 and 0.5 at m = 0.5 give 1, where a
    // plain average gives 1.25.
    return std::exp2(std::log2(rx) * (1.0f - m) + std::log2(ry) * m);
}

void Canvas::Awake() {
    if (!sceneObject().GetComponent<RectTransform>()) sceneObject().AddComponent<RectTransform>();
    ApplyScreen();
}

UIRoot* Canvas::root() const {
    // Retried on each call until a root is found, then cached.
    if (!_root) _root = UIRoot::Find(scene());
    return _root.Get();
}

glm::vec2 Canvas::screenSize() const {
    UIRoot* r = root();
    return r ? r->screenSize() : UIRoot::kDefaultScreenSize;
}

float Canvas::scaleFactor() const {
    const auto* scaler = sceneObject().GetComponent<CanvasScaler>();
    return scaler ? scaler->ScaleFactorFor(screenSize()) : 1.0f;
}

glm::vec2 Canvas::size() const {
    return screenSize() / scaleFactor();
}

void Canvas::ApplyScreen() {
    SceneObject& o = sceneObject();
    if (o.parent()) return;  // only root canvases cover the screen
    const glm::vec2 screen = screenSize();
    const float s = scaleFactor();
    o.SetLocalPosition({screen.x * 0.5f, screen.y * 0.5f, 0.0f});
    o.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    o.SetLocalScale({s, s, 1.0f});
}

CanvasMeasure MeasureCanvas(const Canvas& canvas) {
    CanvasMeasure m;
    const glm::vec2 size = canvas.size();
    if (const auto* scaler = canvas.sceneObject().GetComponent<CanvasScaler>())
        m.referenceResolution = scaler->referenceResolution;
    m.width = size.x;
    m.height = size.y;
    m.widthH = size.x * 0.5f;
    m.heightH = size.y * 0.5f;
    // Ratios of canvas units, not pixels: with the default reference, a 2160 x 3840 screen at
    // scale factor 2 gives 1.
    m.scaleX = m.referenceResolution.x > 0.0f ? size.x / m.referenceResolution.x : 1.0f;
    m.scaleY = m.referenceResolution.y > 0.0f ? size.y / m.referenceResolution.y : 1.0f;
    m.scaleMin = std::min(m.scaleX, m.scaleY);
    m.scaleMax = std::max(m.scaleX, m.scaleY);
    m.scaleFactor = canvas.scaleFactor();
    return m;
}

}  // namespace quillo::platform::ui
