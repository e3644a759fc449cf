/*
 * Builds the shown string from a key's text and the arguments, then writes it to the object's
 * Text. The format comes from the sibling LanguageText or an explicit key, and both ways end in
 * Show. The change handler belongs to that LanguageText, so without one the event calls do
 * nothing.
 */
#include "l10n/MText.h"

#include "platform/SceneObject.h"
#include "platform/ui/Text.h"

namespace quillo {

void MText::SetTexts(const std::vector<std::string>& args) {
    auto* language = sceneObject().GetComponent<LanguageText>();
    if (!language) {
        Show("{0}", args);
        return;
    }
    Show(LanguageManager::Instance().GetLanguageDataByKey(language->key).value_or(language->key), args);
}

void MText::SetByTexts(std::string_view key, const std::vector<std::string>& args) {
    Show(LanguageManager::Instance().GetLanguageDataByKey(key).value_or(std::string(key)), args);
}

void MText::Show(const std::string& format, const std::vector<std::string>& args) {
    auto* text = sceneObject().GetComponent<platform::ui::Text>();
    if (!text) return;
    // Without arguments the format skips FormatComposite, so doubled braces stay doubled.
    text->SetText(args.empty() ? format : FormatComposite(format, args));
}

void MText::SetEventFunc(LanguageManager::Handler func) {
    if (auto* language = sceneObject().GetComponent<LanguageText>()) language->SetEventFunc(std::move(func));
}

void MText::ExecuteEventFunc() {
    if (auto* language = sceneObject().GetComponent<LanguageText>()) language->ExecuteEventFunc();
}

const std::string& MText::text() const {
    // Static because a reference is returned and must outlive the call.
    static const std::string empty;
    auto* t = sceneObject().GetComponent<platform::ui::Text>();
    return t ? t->text() : empty;
}

}  // namespace quillo
