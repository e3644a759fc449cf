/*
 * Checks two steps on the way from a sprite's name to its size: choosing a picture file inside the
 * assets folder, and reading the size an SVG declares on its root element. A table runs SvgSize
 * over short texts without touching the disk. The other tests use a fixture that writes two
 * temporary folders, one for the assets and one that has to stay out of reach. The last test sends
 * the same files through SpriteLibrary, so lookup and size reading are checked together.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/FileSystem.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/SvgSize.h"
#include "support/TempDir.h"

namespace quillo::platform::ui {
namespace {

// An empty size means SvgSize has to return nothing, not a zero vector.
struct SvgCase {
    const char* name;
    const char* text;
    std::optional<glm::vec2> size;
};

// Where a size is derived: 72pt is one inch and so 96, like 1in; 2.25e1 is 22.5. With one side
// given, the viewBox supplies the ratio: width 200 in a 100 by 50 box gives height 200 * 50 / 100
// = 100, and height 10 gives width 20. The first two viewBox numbers are an offset and don't
// count, so "-10,-10, 50,25" is 50 by 25.
const SvgCase kSvgCases[] = {
    {"width and height", R"(<svg xmlns="http://www.w3.org/2000/svg" width="128" height="64"/>)",
     glm::vec2(128, 64)},
    {"px units and single quotes", "<svg width='40px' height = '30px'></svg>", glm::vec2(40, 30)},
    {"absolute units at 96 per inch", R"(<svg width="1in" height="72pt"/>)", glm::vec2(96, 96)},
    {"fractions", R"(<svg width="10.5" height="2.25e1"/>)", glm::vec2(10.5f, 22.5f)},
    {"viewBox alone", R"(<svg viewBox="0 0 360 128"/>)", glm::vec2(360, 128)},
    {"viewBox with commas and an offset", R"(<svg viewBox="-10,-10, 50,25"/>)", glm::vec2(50, 25)},
    {"width wins over viewBox", R"(<svg width="64" height="64" viewBox="0 0 128 128"/>)", glm::vec2(64, 64)},
    {"width alone keeps the viewBox aspect", R"(<svg width="200" viewBox="0 0 100 50"/>)",
     glm::vec2(200, 100)},
    {"height alone keeps the viewBox aspect", R"(<svg height="10" viewBox="0 0 100 50"/>)",
     glm::vec2(20, 10)},
    {"percentages fall back to viewBox", R"(<svg width="100%" height="100%" viewBox="0 0 48 24"/>)",
     glm::vec2(48, 24)},
    {"prolog, comment and doctype before the root",
     "<?xml version=\"1.0\"?>\n<!-- <svg width=\"1\" height=\"1\"/> -->\n"
     "<!DOCTYPE svg>\n<svg\n  width=\"12\"\n  height=\"34\">",
     glm::vec2(12, 34)},
    {"namespaced root", R"(<svg:svg width="8" height="9"/>)", glm::vec2(8, 9)},
    {"attributes of later elements are not the root's", R"(<svg><rect width="5" height="5"/></svg>)",
     std::nullopt},
    {"width alone without viewBox", R"(<svg width="64"/>)", std::nullopt},
    {"relative units without viewBox", R"(<svg width="2em" height="2em"/>)", std::nullopt},
    {"zero size", R"(<svg width="0" height="10"/>)", std::nullopt},
    {"negative viewBox size", R"(<svg viewBox="0 0 -5 5"/>)", std::nullopt},
    {"viewBox with three numbers", R"(<svg viewBox="0 0 5"/>)", std::nullopt},
    {"unknown unit", R"(<svg width="5furlong" height="5"/>)", std::nullopt},
    {"too large", R"(<svg width="100000" height="10"/>)", std::nullopt},
    {"root is not svg", R"(<html width="10" height="10"/>)", std::nullopt},
    {"a name that only starts with svg", R"(<svgx width="10" height="10"/>)", std::nullopt},
    {"unclosed tag", R"(<svg width="10" height="10")", std::nullopt},
    {"unterminated attribute value", R"(<svg width="10 height="10/>)", std::nullopt},
    {"attribute without a value", R"(<svg width height="10"/>)", std::nullopt},
    {"unterminated comment", "<!-- <svg width=\"1\" height=\"1\"/>", std::nullopt},
    {"empty text", "", std::nullopt},
    {"a PNG header", "\x89PNG\r\n\x1a\n", std::nullopt},
};

TEST(SvgSizeTest, ReadsTheRootElementsSize) {
    for (const SvgCase& c : kSvgCases) {
        SCOPED_TRACE(c.name);
        const auto size = SvgSize(c.text);
        // A mismatch ends the test here, so c.size is known to hold a value when it is
        // dereferenced below.
        ASSERT_EQ(size.has_value(), c.size.has_value());
        if (size) {
            EXPECT_FLOAT_EQ(size->x, c.size->x);
            EXPECT_FLOAT_EQ(size->y, c.size->y);
        }
    }
}

class FindPictureTest : public testing::Test {
protected:
    // Each entry sets up one lookup: "both" has two formats to choose from, "flat" only a PNG, and
    // "folder.svg" is a directory with a picture's name. The PNG files hold plain text, so the
    // format found for them can't depend on decoding the content.
    FindPictureTest() {
        fs::WriteText(assets / "UI/both.svg", R"(<svg width="10" height="20"/>)");
        fs::WriteText(assets / "UI/both.png", "png");
        fs::WriteText(assets / "UI/flat.png", "png");
        fs::WriteText(outside / "secret.svg", R"(<svg width="1" height="1"/>)");
        fs::CreateDirectories(assets / "UI/folder.svg");
        // Makes "linked/secret" a name without any ".." that still leads out of the assets, which
        // a check of the name's text alone would let through.
        std::filesystem::create_symlink(outside.path(), assets / "linked");
    }
    quillo::test::TempDir assets, outside;
};

TEST_F(FindPictureTest, PrefersSvgAndStaysInsideTheAssetsFolder) {
    struct Case {
        const char* name;
        std::optional<PictureFormat> found;
    };
    // Reaches the existing secret.svg only if both temporary folders have the same parent. The
    // string has to outlive the table below, which keeps just its c_str().
    const std::string escape = "../" + std::filesystem::path(outside.path()).filename().string() + "/secret";
    // Names carry no extension; the lookup adds it. "UI/../UI/both" would end at a file that
    // exists inside the assets and is refused all the same, so ".." is not accepted even when it
    // leads back.
    const Case cases[] = {
        {"UI/both", PictureFormat::Svg}, {"UI/flat", PictureFormat::Png}, {"UI/missing", std::nullopt},
        {"UI/folder", std::nullopt},     {"UI/../UI/both", std::nullopt}, {escape.c_str(), std::nullopt},
        {"linked/secret", std::nullopt}, {"UI\\both", std::nullopt},      {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto picture = FindPicture(assets.path(), c.name);
        ASSERT_EQ(picture.has_value(), c.found.has_value());
        if (picture) {
            EXPECT_EQ(picture->format, *c.found);
            EXPECT_TRUE(fs::Exists(picture->path));
        }
    }
    // Joining a std::filesystem path with an absolute one drops the left side, so a plain join
    // would leave the assets folder.
    const std::string absolute = outside / "secret";
    EXPECT_FALSE(FindPicture(assets.path(), absolute)) << "an absolute name";
}

TEST_F(FindPictureTest, TheLibraryTakesAnSvgSpritesSizeFromItsRoot) {
    // The rect's 1 by 1 must not be taken for the picture's size; the viewBox gives 360 by 128.
    fs::WriteText(assets / "UI/wide.svg", R"(<svg viewBox="0 0 360 128"><rect width="1" height="1"/></svg>)");
    fs::WriteText(assets / "UI/sizeless.svg", "<svg><circle r=\"4\"/></svg>");
    SpriteLibrary library;
    library.SetLoader(SpriteLibrary::PictureLoader(assets.path()));
    EXPECT_EQ(library.Get("UI/wide").size, glm::vec2(360, 128));
    EXPECT_EQ(library.Get("UI/both").size, glm::vec2(10, 20)) << "the SVG, not the PNG beside it";
    // A picture without a usable size and a name that isn't found both give (0, 0), so the size
    // alone doesn't tell them apart.
    EXPECT_EQ(library.Get("UI/sizeless").size, glm::vec2(0, 0));
    EXPECT_EQ(library.Get("linked/secret").size, glm::vec2(0, 0));
}

}  // namespace
}  // namespace quillo::platform::ui
