/*
 * Holds an image's sprite and fill settings and turns the fill into a triangle fan in unit-square
 * fractions. A property setter returns early on an equal value, so it does not raise the revision.
 * FillFan hands filled images to ComputeFillFan, which makes straight fills a rectangle and radial
 * ones a centre point followed by edge points.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/trigonometric.hpp>

#include "platform/ui/RectTransform.h"

namespace quillo::platform::ui {

void Image::SetSprite(Sprite sprite) {
    if (sprite == _sprite) return;
    _sprite = std::move(sprite);
    Touch();
}

void Image::SetType(ImageType type) {
    if (type == _type) return;
    _type = type;
    Touch();
}

void Image::SetFillMethod(FillMethod method) {
    if (method == _fillMethod) return;
    _fillMethod = method;
    Touch();
}

void Image::SetFillOrigin(FillOrigin origin) {
    if (origin == _fillOrigin) return;
    _fillOrigin = origin;
    Touch();
}

void Image::SetFillAmount(float amount) {
    // Clamping would let NaN through, so any non-finite amount, infinity included, becomes an
    // empty fill.
    amount = std::isfinite(amount) ? std::clamp(amount, 0.0f, 1.0f) : 0.0f;
    if (amount == _fillAmount) return;
    _fillAmount = amount;
    Touch();
}

void Image::SetFillClockwise(bool clockwise) {
    if (clockwise == _fillClockwise) return;
    _fillClockwise = clockwise;
    Touch();
}

void Image::SetPreserveAspect(bool on) {
    if (on == _preserveAspect) return;
    _preserveAspect = on;
    Touch();
}

void Image::SetNativeSize() {
    if (_sprite.empty() || _sprite.size.x <= 0.0f || _sprite.size.y <= 0.0f) return;
    RectTransform& r = rectTransform();
    // With both anchors at one point the size delta is the whole size.
    r.SetAnchorMax(r.anchorMin());
    r.SetSizeDelta(_sprite.size);
    Touch();
}

std::vector<glm::vec2> Image::FillFan() const {
    if (_type != ImageType::Filled) return {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    return ComputeFillFan(_fillMethod, _fillOrigin, _fillAmount, _fillClockwise);
}

namespace {

// Where the ray from the centre of the unit square at this angle (degrees) leaves the square.
glm::vec2 EdgePoint(float degrees) {
    const float r = glm::radians(degrees);
    const glm::vec2 d{std::cos(r), std::sin(r)};
    // Scales the direction until its longer component reaches 0.5: at 45 degrees t is about 0.707
    // and the point is (1, 1).
    const float t = 0.5f / std::max(std::abs(d.x), std::abs(d.y));
    glm::vec2 p = glm::vec2(0.5f) + d * t;
    // Snap rounding noise onto the edges.
    for (int i = 0; i < 2; ++i) {
        if (std::abs(p[i]) < 1e-5f) p[i] = 0.0f;
        if (std::abs(p[i] - 1.0f) < 1e-5f) p[i] = 1.0f;
    }
    return p;
}

float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    // fmod keeps the sign, so -90 has to become 270.
    return d < 0.0f ? d + 360.0f : d;
}

}  // namespace

std::vector<glm::vec2> ComputeFillFan(FillMethod method, FillOrigin origin, float amount, bool clockwise) {
    amount = std::isfinite(amount) ? std::clamp(amount, 0.0f, 1.0f) : 0.0f;
    if (amount <= 0.0f) return {};
    switch (method) {
        case FillMethod::Horizontal: {
            // Any origin but Right fills from the left; Right with 0.25 covers x 0.75 to 1.
            const float x0 = origin == FillOrigin::Right ? 1.0f - amount : 0.0f;
            const float x1 = x0 + amount;
            return {{x0, 0.0f}, {x1, 0.0f}, {x1, 1.0f}, {x0, 1.0f}};
        }
        case FillMethod::Vertical: {
            const float y0 = origin == FillOrigin::Top ? 1.0f - amount : 0.0f;
            const float y1 = y0 + amount;
            return {{0.0f, y0}, {1.0f, y0}, {1.0f, y1}, {0.0f, y1}};
        }
        case FillMethod::Radial360:
            break;
    }
    float start = -90.0f;  // Bottom
    if (origin == FillOrigin::Right) start = 0.0f;
    if (origin == FillOrigin::Top) start = 90.0f;
    if (origin == FillOrigin::Left) start = 180.0f;
    const float sweep = amount * 360.0f;
    const float dir = clockwise ? -1.0f : 1.0f;  // y up: counter-clockwise is the positive angle

    std::vector<glm::vec2> fan{{0.5f, 0.5f}, EdgePoint(start)};
    // The square's corners passed on the way, in sweep order.
    std::vector<float> passed;
    passed.reserve(4);
    for (float corner : {45.0f, 135.0f, 225.0f, 315.0f}) {
        // Degrees travelled from the start to this corner. From Bottom, clockwise, half filled:
        // the corners at 225 and 135 lie 45 and 135 along, within the sweep of 180, which gives
        // the left half.
        const float along = Wrap360((corner - start) * dir);
        // A corner exactly at the end is left out, as the closing point below already covers it.
        if (along > 0.0f && along < sweep) passed.push_back(along);
    }
    // The loop visits corners by angle, not in travel order, and the fan needs its outline in
    // order.
    std::sort(passed.begin(), passed.end());
    for (float along : passed)
        fan.push_back(EdgePoint(start + dir * along));
    fan.push_back(EdgePoint(start + dir * sweep));
    return fan;
}

}  // namespace quillo::platform::ui
