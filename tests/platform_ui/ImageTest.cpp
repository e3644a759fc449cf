/*
 * Covers how pictures and fonts are measured and cut for the UI. Fill fans are compared point by
 * point with a table, since their order is part of the result. Sprite sizes come either from
 * registration or from the header of a picture file, and an image can take such a size as its own.
 * The font tests run against a real system font, so they check proportions and tolerances instead
 * of exact widths.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UIFixture.h"
#include "platform/FileSystem.h"
#include "platform/ui/FontMetrics.h"
#include "platform/ui/TextLayout.h"
#include "support/TempDir.h"

namespace quillo::platform::ui::test {
namespace {

using Points = std::vector<glm::vec2>;

// One row of the fill table: the arguments for ComputeFillFan and the polygon expected from them,
// in order.
struct FillCase {
    const char* name;
    FillMethod method;
    FillOrigin origin;
    float amount;
    bool clockwise;
    Points fan;
};

// Points are fractions of the image, with (0, 0) at the bottom left and y upward. Linear fills are
// four-cornered strips. Radial fills begin with the centre, then the middle of the origin's edge,
// then the corners passed on the way, then the point where the sweep ends. An eighth clockwise
// from the right sweeps 45 degrees, from (1, 0.5) down to the corner (1, 0). The full circle
// repeats its first edge point to close the fan.
const FillCase kFillCases[] = {
    {"horizontal from the left",
     FillMethod::Horizontal,
     FillOrigin::Left,
     0.25f,
     true,
     {{0, 0}, {0.25f, 0}, {0.25f, 1}, {0, 1}}},
    {"horizontal from the right",
     FillMethod::Horizontal,
     FillOrigin::Right,
     0.25f,
     true,
     {{0.75f, 0}, {1, 0}, {1, 1}, {0.75f, 1}}},
    {"vertical from the top",
     FillMethod::Vertical,
     FillOrigin::Top,
     0.5f,
     true,
     {{0, 0.5f}, {1, 0.5f}, {1, 1}, {0, 1}}},
    {"radial half, clockwise from the bottom: the left half",
     FillMethod::Radial360,
     FillOrigin::Bottom,
     0.5f,
     true,
     {{0.5f, 0.5f}, {0.5f, 0}, {0, 0}, {0, 1}, {0.5f, 1}}},
    {"radial quarter, counter-clockwise from the top",
     FillMethod::Radial360,
     FillOrigin::Top,
     0.25f,
     false,
     {{0.5f, 0.5f}, {0.5f, 1}, {0, 1}, {0, 0.5f}}},
    {"radial eighth, clockwise from the right",
     FillMethod::Radial360,
     FillOrigin::Right,
     0.125f,
     true,
     {{0.5f, 0.5f}, {1, 0.5f}, {1, 0}}},
    {"radial full circle",
     FillMethod::Radial360,
     FillOrigin::Left,
     1,
     true,
     {{0.5f, 0.5f}, {0, 0.5f}, {0, 1}, {1, 1}, {1, 0}, {0, 0}, {0, 0.5f}}},
    {"empty", FillMethod::Radial360, FillOrigin::Bottom, 0, true, {}},
    {"amounts past 1 are held at 1",
     FillMethod::Horizontal,
     FillOrigin::Left,
     3,
     true,
     {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
};

TEST(ImageFillTest, FansFollowMethodOriginAndAmount) {
    for (const auto& c : kFillCases) {
        SCOPED_TRACE(c.name);
        const Points fan = ComputeFillFan(c.method, c.origin, c.amount, c.clockwise);
        // The loop below indexes the expected fan by the size of the actual one, so a mismatch has
        // to stop the test here. For an amount of 0 both are empty and the loop does nothing.
        ASSERT_EQ(fan.size(), c.fan.size());
        for (size_t i = 0; i < fan.size(); ++i) {
            EXPECT_NEAR(fan[i].x, c.fan[i].x, 1e-5) << "point " << i;
            EXPECT_NEAR(fan[i].y, c.fan[i].y, 1e-5) << "point " << i;
        }
    }
}

class ImageTest : public UIFixture {};

TEST_F(ImageTest, TakesTheSpritesNativeSize) {
    // The anchors span the whole layer and the extra size is zero, so the rect starts out as large
    // as the layer.
    auto* rt = MakeRect("icon", Layer(UILayer::Main), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* image = rt->sceneObject().AddComponent<Image>();
    image->SetNativeSize();
    EXPECT_EQ(rt->size(), glm::vec2(1080, 1920)) << "no sprite: nothing changes";
    ui.sprites().Register({"UI/star", {64, 48}});
    image->SetSprite(ui.sprites().Get("UI/star"));
    image->SetNativeSize();
    // Stretched anchors would tie the size to the parent. Taking the native size therefore
    // collapses the anchors into one point, and the 64 x 48 of the sprite becomes the actual size.
    EXPECT_EQ(rt->anchorMax(), rt->anchorMin());
    EXPECT_EQ(rt->size(), glm::vec2(64, 48));
    // Amounts are held at 0 from below, and a filled image with amount 0 has no polygon to draw.
    image->SetFillAmount(-1.0f);
    EXPECT_EQ(image->fillAmount(), 0.0f);
    image->SetType(ImageType::Filled);
    EXPECT_TRUE(image->FillFan().empty());
}

// The loader turns a sprite name into a path under its root and adds the extension, so "UI/bar" is
// read from UI/bar.png. Unreadable and missing pictures give a size of zero instead of an error.
TEST(SpriteLibraryTest, LearnsSizesFromPngHeaders) {
    quillo::test::TempDir assets;
    // The signature and IHDR chunk of a 300 x 20 picture: enough for the size.
    const std::vector<uint8_t> header = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0,
                                         0,    13,  'I', 'H', 'D',  'R',  0,    0,    1, 44,
                                         0,    0,   0,   20,  8,    6,    0,    0,    0};
    ASSERT_TRUE(fs::WriteBytes(assets / "UI/bar.png", header));
    ASSERT_TRUE(fs::WriteText(assets / "UI/broken.png", "not a picture at all, just text"));
    SpriteLibrary library;
    library.SetLoader(SpriteLibrary::PictureLoader(assets.path()));
    EXPECT_EQ(library.Get("UI/bar").size, glm::vec2(300, 20));
    EXPECT_TRUE(library.Has("UI/bar"));
    const Sprite broken = library.Get("UI/broken");
    EXPECT_EQ(broken.name, "UI/broken") << "the name still reaches the renderer";
    EXPECT_EQ(broken.size, glm::vec2(0, 0));
    EXPECT_EQ(library.Get("UI/missing").size, glm::vec2(0, 0));
    EXPECT_TRUE(library.Get("").empty());
}

// Which font is found depends on the machine, so the test is skipped without one. An em at size 32
// is 32 units, which is the yardstick for the expected widths.
TEST(TtfFontMetricsTest, MeasuresLatinAndCjkWithTheSystemFont) {
    const std::string path = TtfFontMetrics::DefaultFontPath();
    if (path.empty()) GTEST_SKIP() << "no CJK-capable system font installed";
    std::string error;
    auto font = TtfFontMetrics::Open(path, &error);
    ASSERT_NE(font, nullptr) << error;
    EXPECT_TRUE(font->HasGlyph(U'中'));
    EXPECT_TRUE(font->HasGlyph(U'A'));
    const float a = font->Advance(U'a', 32);
    const float zhong = font->Advance(U'中', 32);
    EXPECT_GT(a, 5);
    EXPECT_GT(zhong, a) << "an ideograph is wider than a latin letter";
    EXPECT_NEAR(zhong, 32, 4) << "an ideograph is about one em";
    EXPECT_GT(font->LineHeight(32), 30);
    EXPECT_GT(font->Ascent(32), 20);
    // The width of a string has to agree with the sum of its advances, within a small tolerance.
    EXPECT_NEAR(font->MeasureWidth("aa", 32), 2 * a, 2);
    EXPECT_NEAR(font->MeasureWidth("中文", 32), 2 * zhong, 2);
    EXPECT_NE(font->FontHandle(20), nullptr);
    // Wrapping works the same way on real metrics.
    const auto lines = BreakLines("中文字符测试", zhong * 2.5f, 32, *font);
    // A width of 2.5 ideographs holds two whole ones per line, so six characters need three lines.
    EXPECT_EQ(lines.size(), 3u);
}

// Both failures return null, and the message tells them apart. The same string is passed twice, so
// the second call has to replace the text of the first.
TEST(TtfFontMetricsTest, OpeningSomethingThatIsNotAFontFails) {
    quillo::test::TempDir dir;
    std::string error;
    EXPECT_EQ(TtfFontMetrics::Open(dir / "missing.ttf", &error), nullptr);
    EXPECT_NE(error.find("not found"), std::string::npos) << error;
    ASSERT_TRUE(fs::WriteText(dir / "fake.ttf", "this is not a font"));
    EXPECT_EQ(TtfFontMetrics::Open(dir / "fake.ttf", &error), nullptr);
    EXPECT_NE(error.find("not a font"), std::string::npos) << error;
}

}  // namespace
}  // namespace quillo::platform::ui::test
