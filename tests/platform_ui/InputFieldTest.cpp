/*
 * Drives an InputField the way a user would, with presses, typed text and keys sent through the UI
 * system, and then reads back the text, the caret and the recorded events. Input reaches a field
 * only while it has the focus, so the tests usually begin with a press on it. Three logs record
 * value changes, submits and ends of edits, which lets a test check both that an event came and
 * that none came too many.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UIFixture.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/Utf8.h"

namespace quillo::platform::ui::test {
namespace {

using Log = std::vector<std::string>;

// A field covering screen x 340..740, y 360..440; its label fills it at size 40 (narrow characters 20
// wide, CJK 40).
class InputFieldTest : public UIFixture {
protected:
    // The field has to exist before the labels, because MakeLabel hangs them below its object. The
    // callbacks capture this and write to the logs.
    InputFieldTest() {
        Image* background = MakeImageAt("field", Layer(UILayer::Top), {540, 400}, {400, 80});
        field = background->sceneObject().AddComponent<InputField>();
        label = MakeLabel("Text");
        placeholder = MakeLabel("Placeholder");
        placeholder->SetText("Your name");
        field->SetTextComponent(label);
        field->SetPlaceholder(placeholder);
        field->onValueChanged.Add([this](const std::string& t) { changes.push_back(t); });
        field->onSubmit.Add([this](const std::string& t) { submits.push_back(t); });
        field->onEndEdit.Add([this](const std::string& t) { endEdits.push_back(t); });
    }

    // The field reports the end of an edit while the runtime goes: the logs must outlive it.
    ~InputFieldTest() override { runtime.reset(); }

    // Anchors from (0, 0) to (1, 1) with no extra size make the label fill the field. It is no
    // raycast target, so a press on the text lands on the field behind it.
    Text* MakeLabel(const std::string& name) {
        auto* rt = MakeRect(name, &field->sceneObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        auto* text = rt->sceneObject().AddComponent<Text>();
        text->SetFontSize(40);
        text->SetRaycastTarget(false);
        return text;
    }

    void Click(float x, float y) {
        Press(x, y);
        Release(x, y);
    }
    void Focus() { Click(540, 400); }
    // A true result means that a focused field took the input, not that the text changed.
    // Malformed text or text beyond the limit is still taken.
    void Type(const std::string& s) { EXPECT_TRUE(ui.SendText(s)); }
    // The method and the key type share a name. Before :: the compiler looks for types and
    // namespaces only, so Key(Key::Left) calls this method with the right value.
    void Key(ui::Key k) { EXPECT_TRUE(ui.SendKey(k)); }

    InputField* field;
    Text* label;
    Text* placeholder;
    Log changes, submits, endEdits;
};

TEST_F(InputFieldTest, PressFocusesAndTypingEditsAtTheCaret) {
    EXPECT_FALSE(ui.SendText("x")) << "nothing has the focus yet";
    Focus();
    ASSERT_TRUE(field->isFocused());
    EXPECT_EQ(ui.focusedInput(), field);
    Type("abc");
    EXPECT_EQ(field->text(), "abc");
    EXPECT_EQ(field->caretPosition(), 3);
    Key(Key::Left);
    Key(Key::Left);
    // Two steps left from 3 put the caret at 1. The insertion moves it to 2, because the caret
    // counts characters, not the three bytes of this one.
    Type("中");
    EXPECT_EQ(field->text(), "a中bc");
    EXPECT_EQ(field->caretPosition(), 2);
    Key(Key::Backspace);
    EXPECT_EQ(field->text(), "abc");
    // Backspace took the character before the caret and left it at 1. Delete takes the one after
    // it, the b.
    Key(Key::Delete);
    EXPECT_EQ(field->text(), "ac");
    Key(Key::End);
    Type("!");
    Key(Key::Home);
    Type(">");
    EXPECT_EQ(field->text(), ">ac!");
    EXPECT_EQ(label->text(), ">ac!");
    // There is one entry for each edit of the text. Moving the caret adds none.
    EXPECT_EQ(changes, (Log{"abc", "a中bc", "abc", "ac", "ac!", ">ac!"}));
}

// The characters take three bytes each and the emoji four, so removing a single byte would leave
// invalid UTF-8.
TEST_F(InputFieldTest, BackspaceRemovesWholeCharacters) {
    Focus();
    Type("日本語😀");
    EXPECT_EQ(utf8::Length(field->text()), 4u);
    Key(Key::Backspace);
    EXPECT_EQ(field->text(), "日本語");
    Key(Key::Left);
    // The caret stands before the last character, so the middle one goes.
    Key(Key::Backspace);
    EXPECT_EQ(field->text(), "日語");
    EXPECT_TRUE(utf8::IsValid(field->text()));
    Key(Key::Home);
    // Emptying the log makes the check below apply to this one key press.
    changes.clear();
    Key(Key::Backspace);
    EXPECT_EQ(field->text(), "日語");
    EXPECT_TRUE(changes.empty()) << "nothing before the caret, nothing changed";
}

TEST_F(InputFieldTest, PlaceholderShowsWhileTheTextIsEmpty) {
    EXPECT_TRUE(placeholder->enabled());
    Focus();
    Type("a");
    EXPECT_FALSE(placeholder->enabled());
    Key(Key::Backspace);
    EXPECT_TRUE(placeholder->enabled());
}

TEST_F(InputFieldTest, TypedTextIsCleanedAndLimited) {
    Focus();
    // The pair \r\n counts as one break and gives one space, not two.
    Type("a\r\nb\tc\x7f\x01");
    EXPECT_EQ(field->text(), "a b c") << "breaks and tabs become spaces, control characters go";
    Type("\xff\xfe");
    EXPECT_EQ(field->text(), "a b c") << "malformed UTF-8 is refused";
    field->SetCharacterLimit(7);
    // The text holds five characters of the seven allowed, so the first two of these three go in
    // and the last is dropped.
    Type("中文字");
    EXPECT_EQ(field->text(), "a b c中文") << "as many characters as fit";
    Type("x");
    EXPECT_EQ(field->text(), "a b c中文");
    field->SetText("ab\ncd\nef");
    // Text set from code passes through the same cleaning and limit: "ab cd ef" would be eight
    // characters and is cut to seven.
    EXPECT_EQ(field->text(), "ab cd e");
}

TEST_F(InputFieldTest, EnterSubmitsAndEndsTheEdit) {
    Focus();
    Type("Ann");
    // Enter reports both a submit and the end of the edit, with the same text, and gives up the
    // focus.
    Key(Key::Enter);
    EXPECT_EQ(submits, (Log{"Ann"}));
    EXPECT_EQ(endEdits, (Log{"Ann"}));
    EXPECT_FALSE(field->isFocused());
    EXPECT_FALSE(ui.SendText("x"));
    EXPECT_FALSE(ui.SendKey(Key::Backspace)) << "keys go back to the game";
}

TEST_F(InputFieldTest, EscapePutsBackTheTextTheEditStartedWith) {
    field->SetText("Ann");
    Focus();
    // The press at x 540 lies beyond the 60 units of "Ann", so the caret is at the end and the
    // typing extends the name.
    Type("ie");
    Key(Key::Escape);
    EXPECT_EQ(field->text(), "Ann");
    // The old text is already back when the end of the edit is reported, so listeners never see
    // the abandoned one there.
    EXPECT_EQ(endEdits, (Log{"Ann"}));
    EXPECT_TRUE(submits.empty());
}

TEST_F(InputFieldTest, FocusGoesWithAPressElsewhereOrWhenTheFieldIsHidden) {
    Focus();
    Type("a");
    Click(100, 1800);  // no UI there
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(endEdits, (Log{"a"}));
    Focus();
    // Hiding a focused field ends its edit like a press elsewhere does. The event comes even
    // though nothing was typed since the last focus, hence the second "a".
    field->sceneObject().SetActive(false);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ui.focusedInput(), nullptr);
    EXPECT_EQ(endEdits, (Log{"a", "a"}));
    field->sceneObject().SetActive(true);
    field->interactable = false;
    // The field is visible again, so the flag alone keeps the press from focusing it.
    Focus();
    EXPECT_FALSE(field->isFocused()) << "a field that is not interactable takes no focus";
}

TEST_F(InputFieldTest, PressPutsTheCaretAtTheNearestCharacterBoundary) {
    field->SetText("abcd");  // characters at x 340..360, ..380, ..400, ..420
    // 45 units into the text is 2.25 characters, which rounds to boundary 2. The next press, at
    // 55, is 2.75 characters in and rounds to 3.
    Click(340 + 45, 400);
    EXPECT_EQ(field->caretPosition(), 2);
    Click(340 + 55, 400);
    EXPECT_EQ(field->caretPosition(), 3);
    // A press to the right of the text puts the caret after the last character.
    Click(700, 400);
    EXPECT_EQ(field->caretPosition(), 4);
    // Four characters of 20 units end 80 to the right of the label's left edge, which gives -120.
    EXPECT_FLOAT_EQ(field->CaretLocalX(ui.fontMetrics()), -200 + 80)
        << "the label's space: left edge at -200";
    EXPECT_EQ(endEdits.size(), 0u) << "pressing the focused field keeps its focus";
}

}  // namespace
}  // namespace quillo::platform::ui::test
