/*
 * Chooses the game's language, holds its text table and tells the registered handlers when it
 * changes. The first Instance call runs Init, which reads the language list, makes the start-up
 * choice and hands it to SetLanguage. A later switch goes through SetLanguage too: it loads the
 * table, brings Lang into line and then runs the handlers. Table texts are stored raw and
 * unescaped on each lookup.
 */
#include "l10n/LanguageManager.h"

#include <algorithm>
#include <cctype>

#include "datacenter/PlayerPrefsOperator.h"
#include "l10n/Lang.h"
#include "platform/Log.h"
#include "platform/SystemLocale.h"
#include "res/ResMgr.h"
#include "res/ResMgrJson.h"
#include "util/GameContext.h"

namespace quillo {
std::string LanguageManager::Unescape(std::string_view text) {
    static constexpr std::string_view kIdeographicSpace = "\\u3000";
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, kIdeographicSpace.size(), kIdeographicSpace) == 0) {
            out += "\xE3\x80\x80";
            // The mark is six characters long: five are skipped here and the loop's own step takes
            // the sixth.
            i += kIdeographicSpace.size() - 1;
        } else if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

LanguageManager& LanguageManager::Instance() {
    LanguageManager& manager = GameContext::Current().Get<LanguageManager>();
    if (!manager._initialised) manager.Init();
    return manager;
}

std::string LanguageManager::LanguageOfLocale(std::string_view locale) {
    std::string lower;
    for (char c : locale)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Cuts at the first separator, so "zh_CN.UTF-8" gives "zh"; a bare "en" has none and stays
    // whole.
    const std::string language = lower.substr(0, lower.find_first_of("_-.@"));
    if (language == "en") return "English";
    if (language == "zh") {
        // Traditional script: Taiwan, Hong Kong, Macao, or said outright.
        for (std::string_view mark : {"_tw", "_hk", "_mo", "hant", "-tw", "-hk", "-mo"})
            if (lower.find(mark) != std::string::npos) return "ChineseTraditional";
        return "ChineseSimplified";
    }
    return {};
}

void LanguageManager::Init() {
    // Set before the work starts, so that an Instance call made while Init runs gets this manager
    // instead of entering Init again.
    _initialised = true;
    if (auto list = LoadJson("Json/Other/Languages/LanguageConfig"); list && list->is_array()) {
        for (const auto& entry : *list) {
            if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string()) continue;
            ConfigurationData data;
            data.name = entry["name"].get<std::string>();
            if (entry.contains("index") && entry["index"].is_number_integer())
                data.index = entry["index"].get<int>();
            if (entry.contains("describe") && entry["describe"].is_string())
                data.describe = entry["describe"].get<std::string>();
            // A name listed twice keeps its later entry.
            cfgs[data.name] = data;
        }
    } else {
        platform::Log::Error("language: the language list does not load");
    }
    // A stored name is not checked against the list here. SetLanguage turns an unlisted one into
    // English, while the source still reads "stored".
    std::string choice = PlayerPrefsOperator::GetString(LanguageIdentify);
    _choiceSource = "stored";
    if (choice.empty()) {
        for (const std::string& locale : platform::PreferredLocales()) {
            const std::string name = LanguageOfLocale(locale);
            // Locales are tried in order of preference, and one the list lacks is passed over:
            // with "fr_FR" then "en_GB", English is taken if listed.
            if (!name.empty() && cfgs.count(name)) {
                choice = name;
                _choiceSource = "system";
                break;
            }
        }
    }
    if (choice.empty()) {
        _choiceSource = "default";
        // An entry without an integer index keeps 0 and matches too. The map is sorted by name, so
        // among several matches the alphabetically first wins.
        auto first =
            std::find_if(cfgs.begin(), cfgs.end(), [](const auto& c) { return c.second.index == 0; });
        choice = first != cfgs.end() ? first->first : kDefaultLanguage;
    }
    SetLanguage(choice);
    platform::Log::Info("language: " + _curLanguage + " (" + _choiceSource + ")");
}

void LanguageManager::SetLanguage(const std::string& name) {
    if (!_curLanguage.empty() && _curLanguage == name) return;
    _curLanguage = cfgs.count(name) ? name : kDefaultLanguage;
    // The table must be in place before the handlers run, because they read their texts from it.
    LoadTable();
    // The older lookup follows, so inline texts (notifications) come in the same language.
    Lang::SetL(Lang::FromLanguageName(_curLanguage));
    // A handler may add or remove handlers; the ones present now are called.
    const auto handlers = _handler;
    for (const auto& [id, handler] : handlers)
        if (handler) handler();
}

void LanguageManager::LoadTable() {
    // Cleared before loading, so a table that fails to load leaves no texts of the previous
    // language behind; lookups then find nothing and LanguageText shows its keys.
    languagesData.clear();
    auto table = LoadJson(std::string(kFolder) + _curLanguage);
    if (!table || !table->is_object()) {
        platform::Log::Error("language: the text table " + _curLanguage + " does not load");
        return;
    }
    for (const auto& [key, value] : table->items())
        if (value.is_string()) languagesData[key] = value.get<std::string>();
}

std::optional<std::string> LanguageManager::GetLanguageDataByKey(std::string_view key) const {
    // The map's std::less<> lets a string_view be looked up without building a string.
    auto it = languagesData.find(key);
    if (it == languagesData.end()) return std::nullopt;
    return Unescape(it->second);
}

platform::SceneObject* LanguageManager::GetPrefab(std::string_view key, platform::SceneObject* parent) const {
    auto text = GetLanguageDataByKey(key);
    if (!text) return nullptr;
    return ResMgr::LoadRes("Language/Prefab/" + *text, parent);
}

LanguageManager::HandlerId LanguageManager::AddEventHandler(Handler handler) {
    // Ids count upward and are not reused, so removing an id a second time cannot hit a newer
    // handler.
    const HandlerId id = _nextId++;
    _handler.emplace_back(id, std::move(handler));
    return id;
}

void LanguageManager::RemoveEventHandler(HandlerId id) {
    std::erase_if(_handler, [id](const auto& h) { return h.first == id; });
}

}  // namespace quillo
