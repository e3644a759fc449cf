#pragma once
// The game's text component: shows the text of its LanguageText's key (or of an explicit key) filled
// composite-style with arguments ("{0}", "{1}", …), in the object's Text.
//
//   label->GetComponent<MText>()->Set(level);            // "Level {0}" → "Level 12"
//   label->GetComponent<MText>()->SetBy("Language85", 3);

#include <string>
#include <string_view>
#include <vector>

#include "l10n/LanguageBase.h"
#include "l10n/TextFormat.h"
#include "platform/Component.h"

namespace quillo {

class MText final : public platform::Component {
public:
    // The format is the LanguageText's key's text, the key itself when it has none, or "{0}" without a
    // LanguageText. With arguments it is filled, otherwise shown as it is.
    template <class... A>
    void Set(const A&... args) {
        SetTexts(ArgTexts(args...));
    }
    template <class... A>
    void SetBy(std::string_view key, const A&... args) {
        SetByTexts(key, ArgTexts(args...));
    }
    void SetTexts(const std::vector<std::string>& args);
    void SetByTexts(std::string_view key, const std::vector<std::string>& args);

    void SetEventFunc(LanguageManager::Handler func);
    void ExecuteEventFunc();

    const std::string& text() const;

private:
    void Show(const std::string& format, const std::vector<std::string>& args);
};

}  // namespace quillo
