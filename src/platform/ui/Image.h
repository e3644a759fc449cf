#pragma once
// A sprite (or a plain colour when it has none) stretched over its rect, nine-sliced, or partly filled.

#include <vector>

#include <glm/vec2.hpp>

#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

namespace quillo::platform::ui {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// Horizontal fills start at Left or Right, vertical ones at Bottom or Top; radial fills start at the
// middle of the named edge.
enum class FillOrigin { Bottom, Right, Top, Left };

class Image : public Graphic {
public:
    const Sprite& sprite() const { return _sprite; }
    void SetSprite(Sprite sprite);
    ImageType type() const { return _type; }
    void SetType(ImageType type);
    FillMethod fillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod method);
    FillOrigin fillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(FillOrigin origin);
    // Held between 0 and 1.
    float fillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount);
    bool fillClockwise() const { return _fillClockwise; }
    void SetFillClockwise(bool clockwise);
    bool preserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool on);

    // Gives the rect the sprite's pixel size (its anchors collapse to anchorMin). Nothing without a
    // sprite of known size.
    void SetNativeSize();

    // The visible part as a triangle fan (the first point is the fan's centre), in fractions of the rect
    // (0..1, y up). A simple or sliced image is its whole rect; a filled one follows the fill; an empty
    // fill is no points.
    std::vector<glm::vec2> FillFan() const;

private:
    Sprite _sprite;
    ImageType _type = ImageType::Simple;
    FillMethod _fillMethod = FillMethod::Radial360;
    FillOrigin _fillOrigin = FillOrigin::Bottom;
    float _fillAmount = 1.0f;
    bool _fillClockwise = true;
    bool _preserveAspect = false;
};

// The fill fan of a filled image (see Image::FillFan).
std::vector<glm::vec2> ComputeFillFan(FillMethod method, FillOrigin origin, float amount, bool clockwise);

}  // namespace quillo::platform::ui
