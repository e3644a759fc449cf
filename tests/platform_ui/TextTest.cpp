/*
 * Tests text from bytes to placed lines: UTF-8 decoding, line breaking, alignment in a rect, and
 * the Text component that ties these together. Nearly all layout numbers come from a font with
 * fixed character widths, so each expected position can be worked out by hand. Positions have y
 * pointing up, and a line's origin is the left end of its baseline. Tables hold the breaking and
 * decoding cases; the layout tests change one settings object step by step, so their order
 * matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UIFixture.h"
#include "platform/ui/FontMetrics.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/Utf8.h"

namespace quillo::platform::ui::test {
namespace {

// Size 20: narrow characters 10 wide, wide (CJK) ones 20, lines 20 apart, ascent 16.
const FixedWidthFontMetrics kMetrics;
constexpr int kSize = 20;

// BreakLines returns byte ranges into text, not copies. Spaces dropped at a break and the newline
// characters lie between the ranges, so they are missing from the result.
std::vector<std::string> Lines(std::string_view text, float width) {
    std::vector<std::string> out;
    for (const auto& line : BreakLines(text, width, kSize, kMetrics))
        out.emplace_back(text.substr(line.begin, line.end - line.begin));
    return out;
}

struct WrapCase {
    const char* name;
    const char* text;
    float width;
    std::vector<std::string> lines;
};

// Widths decide each break: at 45, "abcd" takes 40 and a fifth letter would make 50. Punctuation
// can move a break forward: at 40, "你好" would fit, but "，" may not start a line, so 好 goes down
// with it. In "ab「中文」" the opening bracket would fit at exactly 40, but it may not end a line and
// moves to 中. "\r\n" counts as one break.
const WrapCase kWrapCases[] = {
    {"fits", "hello world", 200, {"hello world"}},
    {"breaks at the space, which is dropped", "hello world", 60, {"hello", "world"}},
    {"several spaces are dropped at the break", "ab   cd", 40, {"ab", "cd"}},
    {"a word wider than the line breaks inside", "abcdefghij", 45, {"abcd", "efgh", "ij"}},
    {"CJK breaks between any two characters", "中文字符测试", 50, {"中文", "字符", "测试"}},
    {"closing punctuation stays with the character before", "你好，世界", 40, {"你", "好，", "世界"}},
    {"opening punctuation stays with the character after", "ab「中文」", 40, {"ab", "「中", "文」"}},
    {"latin then CJK breaks before the CJK", "ab中文", 30, {"ab", "中", "文"}},
    {"leading spaces stay with the first word", "  ab cd", 40, {"  ab", "cd"}},
    {"line breaks", "a\nb", 200, {"a", "b"}},
    {"an empty line between two", "a\r\n\nb", 200, {"a", "", "b"}},
    {"no wrapping when the width is negative", "hello world", -1, {"hello world"}},
    {"empty text is one empty line", "", 100, {""}},
    {"kana and hangul break like ideographs", "かなカナ한글", 40, {"かな", "カナ", "한글"}},
};

TEST(TextLayoutTest, WrapsAtSpacesAndAroundWideCharacters) {
    for (const auto& c : kWrapCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Lines(c.text, c.width), c.lines);
    }
}

TEST(TextLayoutTest, AlignsLinesAndTruncatesWhatDoesNotFit) {
    const Rect rect{0, 0, 100, 50};
    TextSettings s;
    s.fontSize = kSize;
    s.alignment = TextAnchor::MiddleCenter;
    // "aaaa bb cccccc" wraps at 100 into "aaaa bb" (70) and "cccccc" (60)... plus a third line.
    const std::string text = "aaaa bb\ncccccc\nd";
    // No line is wider than 100, so the breaks come from the newlines alone. Three lines need 60
    // of height and only two fit in 50.
    TextLayout layout = LayoutText(text, rect, s, kMetrics);
    ASSERT_EQ(layout.lines.size(), 2u) << "the third line does not fit in 50";
    EXPECT_TRUE(layout.truncated);
    EXPECT_EQ(layout.LineText(text, 0), "aaaa bb");
    EXPECT_FLOAT_EQ(layout.lines[0].width, 70);
    // Two lines of 20 centred in 50: the block's top is at 45, so the first baseline at 45 - 16.
    EXPECT_EQ(layout.lines[0].origin, glm::vec2(15, 29));
    // Each line is centred by its own width: (100 - 60) / 2 = 20, one line height of 20 below the
    // first baseline.
    EXPECT_EQ(layout.lines[1].origin, glm::vec2(20, 9));
    // The widest line that was kept by two lines of 20; the dropped line doesn't count.
    EXPECT_EQ(layout.size, glm::vec2(70, 40));

    // Now all 60 of height are kept in a rect of 50. Aligned to the bottom, the block sticks out
    // at the top, and the last baseline sits at 20 - 16 = 4. Right alignment puts "d" at 100 - 10
    // = 90 and the first line at 100 - 70 = 30.
    s.verticalOverflow = VerticalOverflow::Overflow;
    s.alignment = TextAnchor::LowerRight;
    layout = LayoutText(text, rect, s, kMetrics);
    ASSERT_EQ(layout.lines.size(), 3u);
    EXPECT_FALSE(layout.truncated);
    EXPECT_EQ(layout.lines[2].origin, glm::vec2(90, 4)) << "last line's baseline just above the bottom";
    EXPECT_EQ(layout.lines[0].origin.x, 30);

    // Vertical overflow is still on from the step before. Spacing of 1.5 makes the step between
    // baselines 30, while the first baseline stays 16 below the top.
    s.alignment = TextAnchor::UpperLeft;
    s.lineSpacing = 1.5f;
    layout = LayoutText(text, rect, s, kMetrics);
    EXPECT_EQ(layout.lines[1].origin, glm::vec2(0, 50 - 16 - 30));
}

class TextComponentTest : public UIFixture {};

TEST_F(TextComponentTest, LaysOutInItsRectWithTheRootsMetrics) {
    // Positions are relative to the pivot, so this 60 by 100 rect runs from -30 to 30 and from -50
    // to 50. "hello world" is 110 wide and wraps.
    auto* rt =
        MakeRect("label", Layer(UILayer::Main), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {60, 100}, {0, 0});
    auto* label = rt->sceneObject().AddComponent<Text>();
    label->SetFontSize(kSize);
    label->SetText("hello world");
    // Read after the text is set, so the later increase can only come from changing the overflow
    // mode.
    const uint64_t revision = label->revision();
    TextLayout layout = label->Layout();
    ASSERT_EQ(layout.lines.size(), 2u);
    EXPECT_EQ(layout.lines[0].origin, glm::vec2(-30, 50 - 16)) << "upper-left of a rect centred on its pivot";
    label->SetHorizontalOverflow(HorizontalOverflow::Overflow);
    EXPECT_EQ(label->Layout().lines.size(), 1u);
    EXPECT_GT(label->revision(), revision);
    EXPECT_EQ(label->PreferredSize(kMetrics), glm::vec2(110, 20));

    // Malformed UTF-8 shows as replacement characters instead of breaking the layout.
    label->SetText(
        "a\xff"
        "b");
    // text() returns the repaired string, not the bytes passed in. The literals are split before
    // "b" because b is a hex digit and would otherwise become part of the escape.
    EXPECT_EQ(label->text(),
              "a\xEF\xBF\xBD"
              "b");
    // The next Layout() has to use the new metrics without the text being set again.
    ui.SetFontMetrics(std::make_unique<FixedWidthFontMetrics>(1.0f, 2.0f));
    EXPECT_FLOAT_EQ(label->Layout().lines[0].width, 60) << "three characters, 20 each in the root's new font";
}

TEST(TextLayoutTest, EffectsAreDataOnTheObject) {
    auto runtime = Runtime::CreateHeadless();
    SceneObject* o = runtime->scene().CreateObject("label");
    o->AddComponent<Text>();
    auto* outline = o->AddComponent<Outline>();
    auto* shadow = o->AddComponent<Shadow>();
    outline->effectColor = {1, 1, 1, 1};
    // Lookup by the base type finds both effects, so neither may derive from the other or one of
    // these counts would be 2.
    EXPECT_EQ(o->GetComponents<Outline>().size(), 1u) << "a shadow is not an outline";
    EXPECT_EQ(o->GetComponents<Shadow>().size(), 1u) << "an outline is not a shadow";
    EXPECT_EQ(o->GetComponents<GraphicEffect>().size(), 2u);
    // Never set above, so this is the default: one unit right and one down.
    EXPECT_EQ(shadow->effectDistance, glm::vec2(1, -1));
}

struct DecodeCase {
    const char* name;
    std::string bytes;
    std::u32string codepoints;
};

// Malformed input gives one U+FFFD for each rejected byte, not one per sequence: the cut-off E4 B8
// gives two and the surrogate ED A0 80 gives three.
const DecodeCase kDecodeCases[] = {
    {"ascii", "ab", U"ab"},
    {"two, three and four bytes", "\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80", U"é中😀"},
    {"stray continuation byte", "a\x80z", U"a\uFFFDz"},
    {"truncated sequence at the end", "a\xE4\xB8", U"a\uFFFD\uFFFD"},
    {"overlong encoding of '/'", "\xC0\xAF", U"\uFFFD\uFFFD"},
    {"encoded surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
    {"beyond U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
    {"a literal replacement character", "\xEF\xBF\xBD", U"\uFFFD"},
};

TEST(Utf8Test, DecodesAndReplacesMalformedSequences) {
    for (const auto& c : kDecodeCases) {
        SCOPED_TRACE(c.name);
        std::u32string decoded;
        size_t pos = 0;
        // Next moves pos forward itself. It has to advance on malformed bytes too, or this loop
        // would not end.
        while (pos < c.bytes.size())
            decoded.push_back(utf8::Next(c.bytes, pos));
        EXPECT_EQ(decoded, c.codepoints);
        // U+FFFD in the expected text marks malformed input, except where the input itself
        // contains that character. That case is recognised by its name, so renaming it in the
        // table means changing it here.
        const bool wellFormed = c.codepoints.find(U'\uFFFD') == std::u32string::npos ||
                                std::string_view(c.name) == "a literal replacement character";
        EXPECT_EQ(utf8::IsValid(c.bytes), wellFormed);
        const std::string clean = utf8::Sanitize(c.bytes);
        EXPECT_TRUE(utf8::IsValid(clean));
        // Sanitize has to replace exactly what Next replaces: C0 AF becomes two characters, now
        // six bytes long.
        EXPECT_EQ(utf8::Length(clean), c.codepoints.size());
    }
}

// The characters take 1, 3, 4 and 1 bytes, so they start at 0, 1, 4 and 8 and the string ends at
// 9. An index past the end gives that end, and IndexOfByte goes the other way, from byte 4 to
// character 2.
TEST(Utf8Test, OffsetsCountCharactersNotBytes) {
    const std::string s = "a中😀b";
    EXPECT_EQ(utf8::Length(s), 4u);
    EXPECT_EQ(utf8::ByteOffset(s, 2), 4u);
    EXPECT_EQ(utf8::ByteOffset(s, 3), 8u);
    EXPECT_EQ(utf8::ByteOffset(s, 10), s.size());
    EXPECT_EQ(utf8::IndexOfByte(s, 4), 2u);
    EXPECT_EQ(utf8::Encode(U'中'), "中");
    // A surrogate is not a character of its own, so it is encoded as U+FFFD.
    EXPECT_EQ(utf8::Encode(0xD800), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace quillo::platform::ui::test
