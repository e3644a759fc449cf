/*
 * Checks PlanLayerCopy by round trip: small pictures written as rows of letters become pixels in
 * Draw, the planner turns them into a clear colour, fills and copies, and Replay carries that plan
 * out on a blank screen that must equal the picture. A table also fixes the number of fills,
 * copies and copied pixels, so a plan that is right but wasteful fails too. A second test covers
 * rows wider than the picture and sizes that must yield an empty plan.
 */
#include "platform/render/LayerCopyPlan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillo::platform {
namespace {

// A picture drawn in letters, one a pixel: each letter its own colour.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
};

// Opaque, and growing with the letter, so 'a' is a lower colour than 'b', which the tie case
// relies on. 'g' (0x67) gives 0xff67cf35.
uint32_t ColourOf(char c) {
    return 0xff000000u | static_cast<uint32_t>(static_cast<unsigned char>(c)) * 0x010203u;
}

Picture Draw(const std::vector<std::string>& rows) {
    Picture p;
    p.height = static_cast<int>(rows.size());
    // The first row sets the width, so the rows must all be equally long.
    p.width = p.height > 0 ? static_cast<int>(rows[0].size()) : 0;
    for (const auto& row : rows)
        for (char c : row)
            p.pixels.push_back(ColourOf(c));
    return p;
}

// What the screen shows after the plan: the clear, then the fills, then the copies from the picture.
std::vector<uint32_t> Replay(const LayerCopyPlan& plan, const Picture& p) {
    std::vector<uint32_t> screen(p.pixels.size(), plan.clearArgb);
    std::vector<int> drawn(p.pixels.size(), 0);  // rectangles touching each pixel
    // A lambda returning void, because ASSERT_TRUE can't be used in a function that returns a
    // value. A failure leaves this rectangle before the pixel is indexed, and Replay goes on with
    // the next one.
    const auto each = [&](const LayerRect& r, auto&& paint) {
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x) {
                ASSERT_TRUE(x >= 0 && y >= 0 && x < p.width && y < p.height) << x << "," << y;
                const size_t i = static_cast<size_t>(y) * p.width + x;
                paint(i);
                ++drawn[i];
            }
    };
    for (const LayerFill& fill : plan.fills)
        each(fill.rect, [&](size_t i) { screen[i] = fill.argb; });
    for (const LayerRect& copy : plan.copies)
        each(copy, [&](size_t i) { screen[i] = p.pixels[i]; });
    for (int count : drawn)
        EXPECT_LE(count, 1) << "rectangles overlap";
    return screen;
}

TEST(LayerCopyPlanTest, ThePlanGivesThePictureBackCopyingOnlyTilesWithDetail) {
    // Tiles on the right and bottom edges are cut short: 5 x 5 pixels in tiles of 3 leave a corner
    // tile of 2 x 2, hence 4 copied pixels.
    const struct {
        const char* name;
        int tile;
        std::vector<std::string> rows;
        char clear;
        size_t fills, copies;
        int64_t copiedPixels;
    } cases[] = {
        {"one colour: a clear and nothing else", 2, {"gggg", "gggg", "gggg"}, 'g', 0, 0, 0},
        {"one odd pixel: its tile is copied", 2, {"gggg", "ggxg", "gggg", "gggg"}, 'g', 0, 1, 4},
        {"a block of another colour is one fill",
         2,
         {"gggggg", "gggggg", "ggbbbb", "ggbbbb", "ggbbbb", "ggbbbb"},
         'g',
         1,
         0,
         0},
        {"blocks of two colours stacked stay two fills",
         2,
         {"gggg", "gggg", "bbgg", "bbgg", "rrgg", "rrgg"},
         'g',
         2,
         0,
         0},
        {"a column of detail is one copy", 2, {"gxgg", "xggg", "gxgg", "xggg"}, 'g', 0, 1, 8},
        {"detail in the short last column and row",
         3,
         {"ggggg", "ggggg", "ggggg", "ggggg", "ggggx"},
         'g',
         0,
         1,
         4},
        {"a short last tile of one colour is filled", 3, {"gggg", "gggg", "gggg", "gggx"}, 'g', 1, 0, 0},
        {"the clear is the colour of most tiles", 2, {"bbgg", "bbgg", "bbbb", "bbbb"}, 'b', 1, 0, 0},
        {"tiles of a pixel: a tie goes to the lower colour", 1, {"ab", "ba"}, 'a', 2, 0, 0},
        {"detail everywhere: all copied", 2, {"ab", "ba"}, 'a', 0, 1, 4},
        {"two tiles of detail side by side are one run", 2, {"xggx", "gggg", "gggg", "gggg"}, 'g', 0, 1, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Picture p = Draw(c.rows);
        const LayerCopyPlan plan = PlanLayerCopy(p.pixels.data(), p.width, p.height, p.width, c.tile);
        EXPECT_EQ(plan.clearArgb, ColourOf(c.clear));
        EXPECT_EQ(plan.fills.size(), c.fills);
        EXPECT_EQ(plan.copies.size(), c.copies);
        EXPECT_EQ(plan.copiedPixels, c.copiedPixels);
        // The counts alone would pass with rectangles in the wrong place; this catches them.
        EXPECT_EQ(Replay(plan, p), p.pixels);
    }
}

TEST(LayerCopyPlanTest, AWiderRowKeepsItsOwnPitchAndBadSizesGiveAnEmptyPlan) {
    // Rows of 6 pixels of which the picture uses 4: the unused ones never count.
    std::vector<uint32_t> pixels(6 * 2, ColourOf('g'));
    // Columns 4 and 5 of both rows. Reading them as picture would add a tile of another colour and
    // so a fill.
    pixels[4] = pixels[5] = pixels[10] = pixels[11] = ColourOf('x');
    const LayerCopyPlan plan = PlanLayerCopy(pixels.data(), 4, 2, 6, 2);
    EXPECT_EQ(plan.clearArgb, ColourOf('g'));
    EXPECT_TRUE(plan.copies.empty());
    EXPECT_TRUE(plan.fills.empty());

    // In turn: no width, no height, a pitch shorter than the row, and no tile size.
    for (const auto& [width, height, pitch, tile] :
         {std::tuple{0, 2, 6, 2}, {4, 0, 6, 2}, {4, 2, 3, 2}, {4, 2, 6, 0}}) {
        const LayerCopyPlan empty = PlanLayerCopy(pixels.data(), width, height, pitch, tile);
        EXPECT_TRUE(empty.copies.empty() && empty.fills.empty());
    }
}

}  // namespace
}  // namespace quillo::platform
