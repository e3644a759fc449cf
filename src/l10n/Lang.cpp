/*
 * Keeps the current language and finds texts and image paths for it. The language, the text table
 * and the registered tags live together in a LangState held by the current GameContext. SetL
 * stores the language and then has each live LangTag apply itself again. Get reads the JSON table
 * on first use, GetStringLang picks from texts written inline, and GetLangImage looks for a file
 * in the language's folder; each has its own fallback when the language is missing.
 */
#include "l10n/Lang.h"

#include <map>
#include <vector>

#include "l10n/LangTag.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "res/ResMgrJson.h"
#include "util/GameContext.h"

namespace quillo {
namespace {

// The name is empty until SetL first runs, and the lookups below treat that as having no language
// yet. The std::less<> comparator lets Get search the table with a string_view without building a
// string.
struct LangState {
    Lang::SystemLanguage language = Lang::SystemLanguage::Unknown;
    std::string name;
    bool tableLoaded = false;
    std::map<std::string, std::map<std::string, std::string>, std::less<>> table;  // id → language → text
    std::vector<platform::Ref<LangTag>> langTags;
};

LangState& State() {
    return GameContext::Current().Get<LangState>();
}

// The parts are views into text and must not outlive it. Empty parts are kept: "a||b" gives three,
// and an empty text gives one empty part.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == text.npos ? text.npos : at - start));
        if (at == text.npos) return parts;
        start = at + 1;
    }
}

}  // namespace

Lang::SystemLanguage Lang::L() {
    return State().language;
}

const std::string& Lang::langString() {
    return State().name;
}

void Lang::SetL(SystemLanguage language) {
    LangState& state = State();
    // Any value other than Chinese, Unknown included, becomes English.
    state.language = language == SystemLanguage::Chinese ? SystemLanguage::Chinese : SystemLanguage::English;
    state.name = state.language == SystemLanguage::Chinese ? "Chinese" : "English";
    // Comes last, so that tags asking for the language while they apply themselves see the new
    // one.
    UpdateLangItem();
}

void Lang::UpdateLangItem() {
    // A tag may go away while another applies itself; work on a copy.
    const auto tags = State().langTags;
    for (const auto& tag : tags)
        if (LangTag* t = tag.Get()) t->Apply();
}

void Lang::Register(LangTag* tag) {
    State().langTags.emplace_back(tag);
}

void Lang::Unregister(LangTag* tag) {
    // A tag may be destroyed after its context, when there is no list left to clean and State
    // could not be reached.
    if (!GameContext::HasCurrent()) return;
    // Entries whose tag has already died are dropped in the same pass.
    std::erase_if(State().langTags, [tag](const platform::Ref<LangTag>& t) { return !t || t.Get() == tag; });
}

Lang::SystemLanguage Lang::FromLanguageName(std::string_view name) {
    return name.starts_with("Chinese") ? SystemLanguage::Chinese : SystemLanguage::English;
}

// Takes text such as "English=Yes|Chinese=是". With Chinese current, the first part is remembered
// as the fallback if its name is langStringDefault, and the second is returned. Parts without "="
// are skipped, and only the first "=" divides, so a value may contain more of them.
std::string Lang::GetStringLang(std::string_view text) {
    const std::string& current = langString();
    std::optional<std::string_view> english;
    for (std::string_view part : Split(text, '|')) {
        const size_t eq = part.find('=');
        if (eq == std::string_view::npos) continue;
        const std::string_view name = part.substr(0, eq);
        const std::string_view value = part.substr(eq + 1);
        if (!current.empty() && name == current) return std::string(value);
        if (!english && name == langStringDefault) english = value;
    }
    if (english) return std::string(*english);
    // The message is also returned, so the missing entry shows up where the text would have been.
    const std::string message = "GetStringLang: no cfg:" + std::string(text);
    platform::Log::Error(message);
    return message;
}

std::string Lang::Get(std::string_view id) {
    LangState& state = State();
    if (!state.tableLoaded) {
        // Set before loading, so a missing or malformed file is tried once and not at every
        // lookup; each id then yields the "CFG NO ID:" text.
        state.tableLoaded = true;
        if (auto json = LoadJson("Json/cf_lang"); json && json->is_array()) {
            for (const auto& entry : *json) {
                if (!entry.is_object() || !entry.contains("id") || !entry["id"].is_string()) continue;
                // A repeated id adds to the same row, and a later text replaces an earlier one for
                // the same language.
                auto& texts = state.table[entry["id"].get<std::string>()];
                for (const auto& [field, value] : entry.items())
                    if (field != "id" && value.is_string()) texts[field] = value.get<std::string>();
            }
        }
    }
    auto found = state.table.find(id);
    if (found == state.table.end()) return "CFG NO ID:" + std::string(id);
    // This switches the language for the whole context, not just for this lookup, and reapplies
    // the tags. state.name is therefore read again below, while found stays valid because the
    // table is not changed.
    if ((state.name.empty() || !found->second.count(state.name)) && state.name != langStringDefault)
        SetL(SystemLanguage::English);
    auto text = found->second.find(state.name);
    return text == found->second.end() ? std::string{} : text->second;
}

std::optional<std::string> Lang::GetLangImage(std::string_view fileName, bool force) {
    // Before the first SetL the language is Unknown, not English, so the search goes on with
    // langStringDefault as its folder.
    if (L() == SystemLanguage::English && !force) return std::nullopt;
    const std::string language = langString().empty() ? langStringDefault : langString();
    auto& resources = GameContext::Current().Runtime().resources();
    const std::string path = "_LangImages/" + language + "/" + std::string(fileName);
    // The file test needs the assets directory and ".png", but the returned path has neither. The
    // English path below is returned without such a test.
    if (platform::fs::Exists(resources.assetsDir() + "/" + path + ".png")) return path;
    platform::Log::Warning("Lang GetLangImage is null," + std::string(fileName));
    return "_LangImages/English/" + std::string(fileName);
}

}  // namespace quillo
