#pragma once
// The older static lookup: texts written inline as "English=…|Chinese=…" (the notification texts), an
// id-keyed table "Json/cf_lang", and per-language images under "_LangImages/<language>/". Its language
// is English or Chinese; it has none until the game's language is set (LanguageManager sets it), and
// then follows every change of the player's language.

#include <optional>
#include <string>
#include <string_view>

namespace quillo {

class LangTag;

class Lang {
public:
    enum class SystemLanguage { Unknown, English, Chinese };

    static constexpr const char* langStringDefault = "English";

    static SystemLanguage L();
    // A Chinese variant becomes Chinese; every other language English.
    static void SetL(SystemLanguage language);
    static const std::string& langString();

    // The SystemLanguage of a LanguageManager language name ("ChineseSimplified" → Chinese).
    static SystemLanguage FromLanguageName(std::string_view name);

    // The part of text for the current language, else the "English" part, else (logged)
    // "GetStringLang: no cfg:" and the whole text.
    static std::string GetStringLang(std::string_view text);
    // The id's text in the current language (English when the entry has none for it), or
    // "CFG NO ID:" and the id.
    static std::string Get(std::string_view id);
    // The resource path of the image for the current language, none for English unless forced; falls
    // back to the English folder (logged) when the language has no such image.
    static std::optional<std::string> GetLangImage(std::string_view fileName, bool force = false);
    static bool IsNowChinese() { return L() == SystemLanguage::Chinese; }
    // Applies every registered tag again.
    static void UpdateLangItem();

    // The tags that follow the language (LangTag registers itself when it starts).
    static void Register(LangTag* tag);
    static void Unregister(LangTag* tag);
};

}  // namespace quillo
