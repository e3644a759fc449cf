#pragma once
// A single-line text input. A press on it takes the keyboard focus and puts the caret at the pressed
// character; a press anywhere else, Enter or Escape give the focus up. Typed text arrives as UTF-8
// through the UI root (UIRoot::SendText, SendKey) and goes in at the caret; line breaks and tabs become
// spaces, other control characters are dropped and malformed UTF-8 is refused. The caret moves by whole
// characters, so a backspace removes a whole multi-byte character. Escape puts back the text the edit
// started with.

#include <string>
#include <string_view>

#include "platform/Object.h"
#include "platform/ui/Callbacks.h"
#include "platform/ui/PointerEvents.h"

namespace quillo::platform::ui {

class Graphic;
class Text;
class FontMetrics;
enum class Key;

class InputField : public Component, public IPointerDownHandler {
public:
    const std::string& text() const { return _text; }
    // Replaces the text (cleaned as typed text is) and raises onValueChanged when it changed.
    void SetText(std::string_view text);
    void SetTextWithoutNotify(std::string_view text);

    // Most characters the text may hold; 0 for no limit.
    int characterLimit() const { return _characterLimit; }
    void SetCharacterLimit(int limit);
    bool interactable = true;

    // The label that shows the text, and what shows while the text is empty.
    void SetTextComponent(Text* text);
    Text* textComponent() const { return _label.Get(); }
    void SetPlaceholder(Graphic* placeholder);
    Graphic* placeholder() const { return _placeholder.Get(); }

    bool isFocused() const { return _focused; }
    void ActivateInputField();
    void DeactivateInputField();

    // Caret position in characters from the start.
    int caretPosition() const { return _caret; }
    void SetCaretPosition(int index);
    // The caret's x in the label's space, for drawing it.
    float CaretLocalX(const FontMetrics& metrics) const;

    // Editing, as the UI root forwards it while this input has the focus. InsertText returns false when
    // it refused the text; HandleKey whether the key was used.
    bool InsertText(std::string_view utf8);
    bool HandleKey(Key key);

    Callbacks<const std::string&> onValueChanged;
    Callbacks<const std::string&> onSubmit;   // Enter
    Callbacks<const std::string&> onEndEdit;  // the focus went, for whatever reason

    void OnPointerDown(PointerEventData& data) override;

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class UIRoot;
    void FocusChanged(bool focused);
    void Assign(std::string text, bool notify);
    void UpdateLabel();
    int CaretFromScreen(glm::vec2 screen) const;

    std::string _text;
    std::string _textAtFocus;
    int _caret = 0;  // characters
    int _characterLimit = 0;
    bool _focused = false;
    Ref<Text> _label;
    Ref<Graphic> _placeholder;
};

// Text as a single-line input takes it: malformed UTF-8 replaced, line breaks and tabs turned into
// spaces, other control characters removed.
std::string CleanSingleLine(std::string_view utf8);

}  // namespace quillo::platform::ui
