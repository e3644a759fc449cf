/*
 * Edits one line of text with a caret counted in characters, converting to byte offsets only where
 * the string is cut or measured. Text from SetText or typing is cleaned and cut to the limit, then
 * stored by Assign, which keeps the caret in range, refreshes the label and placeholder and raises
 * the change event. Focus is asked for and given up through UIRoot; FocusChanged marks the start
 * and end of an edit. Typing and keys are refused unless the field has the focus.
 */
#include "platform/ui/InputField.h"

#include <algorithm>
#include <cmath>

#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/ui/FontMetrics.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/Utf8.h"

namespace quillo::platform::ui {

std::string CleanSingleLine(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) {
        const char32_t cp = utf8::Next(text, pos);
        // Only the CR is dropped here; the LF is read next and gives the one space.
        if (cp == U'\r' && pos < text.size() && text[pos] == '\n') continue;  // CR LF is one break
        if (cp == U'\n' || cp == U'\r' || cp == U'\t')
            out.push_back(' ');
        else if (!utf8::IsControl(cp))
            utf8::Append(out, cp);
    }
    return out;
}

namespace {
std::string Truncate(std::string text, int limit) {
    if (limit <= 0) return text;
    // The limit counts characters, so the cut falls on a character boundary, not inside a
    // multi-byte one.
    text.resize(utf8::ByteOffset(text, static_cast<size_t>(limit)));
    return text;
}
}  // namespace

void InputField::SetText(std::string_view text) {
    Assign(Truncate(CleanSingleLine(text), _characterLimit), true);
}

void InputField::SetTextWithoutNotify(std::string_view text) {
    Assign(Truncate(CleanSingleLine(text), _characterLimit), false);
}

void InputField::Assign(std::string text, bool notify) {
    const bool changed = text != _text;
    _text = std::move(text);
    // The new text may be shorter than the old one, and listeners of the event below should
    // already see a valid caret.
    _caret = std::clamp(_caret, 0, static_cast<int>(utf8::Length(_text)));
    UpdateLabel();
    if (changed && notify) onValueChanged.Invoke(_text);
}

void InputField::SetCharacterLimit(int limit) {
    _characterLimit = std::max(0, limit);
    if (_characterLimit > 0 && utf8::Length(_text) > static_cast<size_t>(_characterLimit))
        Assign(Truncate(_text, _characterLimit), true);
}

void InputField::SetTextComponent(Text* text) {
    _label = text;
    if (text) text->SetHorizontalOverflow(HorizontalOverflow::Overflow);
    UpdateLabel();
}

void InputField::SetPlaceholder(Graphic* placeholder) {
    _placeholder = placeholder;
    UpdateLabel();
}

void InputField::UpdateLabel() {
    if (Text* label = _label.Get()) label->SetText(_text);
    if (Graphic* placeholder = _placeholder.Get()) placeholder->SetEnabled(_text.empty());
}

void InputField::ActivateInputField() {
    if (!IsActiveAndEnabled() || !interactable) return;
    UIRoot::Get(scene()).SetFocus(this);
}

void InputField::DeactivateInputField() {
    UIRoot* root = UIRoot::Find(scene());
    // Another field may hold the focus by now, and it must not lose it to this call.
    if (root && root->_focus.Get() == this) root->SetFocus(nullptr);
}

void InputField::FocusChanged(bool focused) {
    if (focused == _focused) return;
    _focused = focused;
    if (focused) {
        // Kept for Escape, which puts it back.
        _textAtFocus = _text;
        _caret = static_cast<int>(utf8::Length(_text));
    } else {
        // _focused is already false here, so a listener sees the field as no longer focused.
        onEndEdit.Invoke(_text);
    }
}

void InputField::SetCaretPosition(int index) {
    _caret = std::clamp(index, 0, static_cast<int>(utf8::Length(_text)));
}

bool InputField::InsertText(std::string_view typed) {
    if (!_focused || !interactable) return false;
    if (!utf8::IsValid(typed)) {
        runtime().log().Warning("text input: ignored malformed UTF-8 input");
        return false;
    }
    std::string clean = CleanSingleLine(typed);
    if (clean.empty()) return false;
    if (_characterLimit > 0) {
        const size_t have = utf8::Length(_text);
        // Also keeps the unsigned subtraction below from wrapping. With a limit of 5 and 3
        // characters present, typing abcd adds ab.
        if (have >= static_cast<size_t>(_characterLimit)) return false;
        clean.resize(utf8::ByteOffset(clean, static_cast<size_t>(_characterLimit) - have));  // what fits
    }
    const size_t at = utf8::ByteOffset(_text, static_cast<size_t>(_caret));
    std::string next = _text;
    next.insert(at, clean);
    // Moved before Assign so that its listeners see the final caret: two characters typed at 2
    // leave it at 4.
    _caret += static_cast<int>(utf8::Length(clean));
    Assign(std::move(next), true);
    return true;
}

bool InputField::HandleKey(Key key) {
    if (!_focused) return false;
    const int length = static_cast<int>(utf8::Length(_text));
    switch (key) {
        case Key::Backspace:
        case Key::Delete: {
            if (!interactable) return true;
            const int from = key == Key::Backspace ? _caret - 1 : _caret;
            // Backspace at the start and Delete at the end change nothing, yet the key counts as
            // used.
            if (from < 0 || from >= length) return true;
            const size_t b = utf8::ByteOffset(_text, static_cast<size_t>(from));
            const size_t e = utf8::ByteOffset(_text, static_cast<size_t>(from) + 1);
            std::string next = _text;
            next.erase(b, e - b);
            _caret = from;
            Assign(std::move(next), true);
            return true;
        }
        case Key::Left:
            _caret = std::max(0, _caret - 1);
            return true;
        case Key::Right:
            _caret = std::min(length, _caret + 1);
            return true;
        case Key::Home:
            _caret = 0;
            return true;
        case Key::End:
            _caret = length;
            return true;
        case Key::Enter: {
            // A submit listener may destroy this field, so the Ref is checked before the field is
            // touched again.
            Ref<InputField> self = this;
            onSubmit.Invoke(_text);
            if (self) DeactivateInputField();
            return true;
        }
        case Key::Escape:
            // Restored before the focus is given up, so that onEndEdit carries the restored text.
            Assign(_textAtFocus, true);
            DeactivateInputField();
            return true;
    }
    return false;
}

float InputField::CaretLocalX(const FontMetrics& metrics) const {
    const Text* label = _label.Get();
    if (!label) return 0.0f;
    const TextLayout layout = label->Layout(metrics);
    // Without a laid-out line the caret falls back to the rect's left edge.
    const float start =
        layout.lines.empty() ? label->rectTransform().rect().xMin() : layout.lines[0].origin.x;
    const size_t bytes = utf8::ByteOffset(_text, static_cast<size_t>(_caret));
    return start + metrics.MeasureWidth(std::string_view(_text).substr(0, bytes), label->fontSize());
}

int InputField::CaretFromScreen(glm::vec2 screen) const {
    const Text* label = _label.Get();
    const int length = static_cast<int>(utf8::Length(_text));
    if (!label) return length;
    glm::vec2 local;
    if (!label->rectTransform().ScreenToLocal(screen, local)) return length;
    const FontMetrics& metrics = label->metrics();
    const TextLayout layout = label->Layout(metrics);
    float x = layout.lines.empty() ? label->rectTransform().rect().xMin() : layout.lines[0].origin.x;
    // The caret goes to the character boundary nearest the press.
    size_t pos = 0;
    int index = 0;
    while (pos < _text.size()) {
        const float advance = metrics.Advance(utf8::Next(_text, pos), label->fontSize());
        // Left of a character's middle means before it. With characters 10 wide from x 0, a press
        // at 14 passes the first (middle 5) and stops at index 1, as the second has its middle at
        // 15.
        if (local.x < x + advance * 0.5f) return index;
        x += advance;
        ++index;
    }
    return length;
}

void InputField::OnPointerDown(PointerEventData& data) {
    if (!interactable) return;
    ActivateInputField();
    // Gaining the focus puts the caret at the end, so the pressed position has to be applied
    // afterwards.
    if (_focused) _caret = CaretFromScreen(data.position);
}

void InputField::OnDisable() {
    DeactivateInputField();
}

void InputField::OnDestroy() {
    DeactivateInputField();
}

}  // namespace quillo::platform::ui
