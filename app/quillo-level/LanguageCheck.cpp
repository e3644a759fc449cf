/*
 * Reads the list of languages, then takes each named table in turn and tests its keys, the type of
 * its texts and the glyphs those texts need. Faults go into the caller's report as problems, and
 * each readable table adds a summary line. An unusable list ends the check, while an unusable
 * table only skips to the next language. Without a font the glyph part is left out and the rest
 * still runs.
 */
#include "LanguageCheck.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <set>

#include "l10n/LanguageManager.h"
#include "l10n/ScreenTextKeys.h"
#include "platform/FileSystem.h"
#include "platform/ui/FontMetrics.h"
#include "platform/ui/Utf8.h"

namespace quillo::tools {
namespace {

using nlohmann::json;

// Pads to at least four digits: 0x41 gives U+0041 and 0x1F600 gives U+1F600. Even eight digits fit
// the buffer with the prefix and the terminator.
std::string Hex(char32_t cp) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(cp));
    return text;
}

}  // namespace

void CheckLanguageTables(const std::string& assetsDir, CheckReport& report) {
    const std::string folder = LanguageManager::kFolder;
    const std::string listPath = folder + "LanguageConfig";
    const json list = json::parse(platform::fs::ReadText(assetsDir + "/" + listPath + ".json").value_or(""),
                                  nullptr, false);
    // Parsing runs without exceptions and a failed parse is not an array, so a missing file and a
    // malformed one end up in the same message.
    if (!list.is_array()) {
        report.problems.push_back(listPath + ": missing or not a JSON array of languages");
        return;
    }
    std::vector<std::string> names;
    for (const auto& entry : list)
        if (entry.is_object() && entry.contains("name") && entry["name"].is_string())
            names.push_back(entry["name"].get<std::string>());
    // A missing default language is reported, but the languages that are listed are still checked.
    if (std::find(names.begin(), names.end(), LanguageManager::kDefaultLanguage) == names.end())
        report.problems.push_back(listPath + ": lists no \"English\" table, the fallback language");

    const std::string fontPath = platform::ui::TtfFontMetrics::DefaultFontPath();
    const auto font = fontPath.empty() ? nullptr : platform::ui::TtfFontMetrics::Open(fontPath);
    // A machine without the font gets a summary line, not a problem, so the check can still pass
    // there.
    if (!font) report.summary.push_back(folder + ": no font found; glyphs not checked");

    for (const std::string& name : names) {
        const std::string path = folder + name;
        const json table = json::parse(platform::fs::ReadText(assetsDir + "/" + path + ".json").value_or(""),
                                       nullptr, false);
        if (!table.is_object()) {
            report.problems.push_back(path + ": missing or not a JSON object of texts");
            continue;
        }
        // Only missing keys are reported; a key the screens do not use is no problem.
        for (std::string_view key : kScreenTextKeys)
            if (!table.contains(std::string(key)))
                report.problems.push_back(path + ": lacks the key \"" + std::string(key) +
                                          "\" that the screens use");
        for (const auto& [key, value] : table.items()) {
            if (!value.is_string()) {
                report.problems.push_back(path + ": the text of \"" + key + "\" is not a text");
                continue;
            }
            if (!font) continue;
            // The glyph test runs on the unescaped text, so an escape sequence is not tested as
            // the characters it is written with.
            const std::string shown = LanguageManager::Unescape(value.get<std::string>());
            // A set, so a character that occurs many times in one text is reported once.
            std::set<char32_t> missing;
            for (size_t pos = 0; pos < shown.size();) {
                const char32_t cp = platform::ui::utf8::Next(shown, pos);
                // Control characters such as a line break, below 0x20, need no glyph. Next moves
                // pos forward, which is what ends the loop.
                if (cp >= 0x20 && !font->HasGlyph(cp)) missing.insert(cp);
            }
            for (char32_t cp : missing)
                report.problems.push_back(path + ": the text of \"" + key + "\" has " + Hex(cp) +
                                          ", which the font lacks");
        }
        report.summary.push_back(path + ": " + std::to_string(table.size()) + " texts");
    }
}

}  // namespace quillo::tools
