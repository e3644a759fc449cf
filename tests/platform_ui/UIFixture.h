/*
 * Lets UI tests place objects by simple numbers and then ask what a pointer at some pixel would
 * meet. Test classes derive from the fixture, and each test gets a fresh runtime. The pointer
 * helpers feed one sample after another to the same UI root, so their order within a test matters.
 * The stream operators make failed comparisons readable.
 */
#pragma once
// A headless runtime with its UI root on a 1080 x 1920 screen (one canvas unit per pixel), helpers to
// build rects and images, and a pointer driven sample by sample.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/Runtime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIRoot.h"

namespace glm {
// Has to be in glm's namespace, where argument-dependent lookup finds it when GoogleTest prints a
// value.
inline std::ostream& operator<<(std::ostream& os, const vec2& v) {
    return os << "(" << v.x << ", " << v.y << ")";
}
}  // namespace glm

namespace quillo::platform::ui {
inline std::ostream& operator<<(std::ostream& os, const Rect& r) {
    return os << "{" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << "}";
}
}  // namespace quillo::platform::ui

namespace quillo::platform::ui::test {

inline void ExpectRectNear(const Rect& actual, const Rect& expected, float tolerance = 0.01f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << actual << " vs " << expected;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << actual << " vs " << expected;
    EXPECT_NEAR(actual.width, expected.width, tolerance) << actual << " vs " << expected;
    EXPECT_NEAR(actual.height, expected.height, tolerance) << actual << " vs " << expected;
}

class UIFixture : public testing::Test {
protected:
    // Members are initialised in this order, and the two references below point into the runtime,
    // so it has to stay first.
    std::unique_ptr<Runtime> runtime = Runtime::CreateHeadless();
    Scene& scene = runtime->scene();
    UIRoot& ui = UIRoot::Get(scene);

    SceneObject* Layer(UILayer layer) { return ui.Layer(layer); }

    RectTransform* MakeRect(const std::string& name, SceneObject* parent, glm::vec2 anchorMin,
                            glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 sizeDelta, glm::vec2 anchored) {
        SceneObject* o = scene.CreateObject(name, parent);
        auto* rt = o->AddComponent<RectTransform>();
        rt->Set(anchorMin, anchorMax, pivot, sizeDelta, anchored);
        return rt;
    }

    // An image centred at a point of the screen (pixels, y down) while the screen is 1080 x 1920.
    Image* MakeImageAt(const std::string& name, SceneObject* parent, glm::vec2 screenCentre, glm::vec2 size) {
        SceneObject* o = scene.CreateObject(name, parent);
        auto* image = o->AddComponent<Image>();
        // No RectTransform is added here: the lookup relies on the object having one once Image is
        // added.
        auto* rt = o->GetComponent<RectTransform>();
        // Anchored to the top left corner, where canvas y points up, so a screen point (540, 100)
        // becomes (540, -100).
        rt->Set({0.0f, 1.0f}, {0.0f, 1.0f}, {0.5f, 0.5f}, size, {screenCentre.x, -screenCentre.y});
        return image;
    }

    void Press(float x, float y) { ui.pointer().Process({{x, y}, true}); }
    // The same sample as Press; only the samples sent before it make it a drag.
    void MoveTo(float x, float y) { ui.pointer().Process({{x, y}, true}); }
    void Release(float x, float y) { ui.pointer().Process({{x, y}, false}); }
    // The third field marks the cancel; the position is just a filler.
    void CancelPointer() { ui.pointer().Process({{0.0f, 0.0f}, false, true}); }

    // An empty string means nothing was hit, so objects under test need a name.
    std::string HitName(float x, float y) {
        SceneObject* hit = ui.Raycast({x, y});
        return hit ? hit->name() : "";
    }
};

}  // namespace quillo::platform::ui::test
