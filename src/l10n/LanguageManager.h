#pragma once
// The game's languages: the list "Json/Other/Languages/LanguageConfig", one key-to-text table per
// language ("Json/Other/Languages/<name>"), the player's choice stored under "LanguageIdentify" and
// the change handlers that texts, images and templates register.
//
// The first use picks the start-up language: the stored choice, else the system's language when the
// list has it, else the list's index-0 entry, else "English"; the pick is logged
// ("language: ChineseSimplified (system)") and not written back.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillo::platform {
class SceneObject;
}

namespace quillo {

struct ConfigurationData {
    int index = 0;
    std::string name;      // also the name of its text table
    std::string describe;  // the picker's label
};

class LanguageManager {
public:
    static constexpr const char* LanguageIdentify = "LanguageIdentify";
    static constexpr const char* kDefaultLanguage = "English";
    static constexpr const char* kFolder = "Json/Other/Languages/";

    using Handler = std::function<void()>;
    using HandlerId = int64_t;

    // The context's instance; the start-up choice is made on the first call.
    static LanguageManager& Instance();

    const std::string& Language() const { return _curLanguage; }
    // Switches to name ("English" when the list lacks it), loads its table and calls every handler.
    // The same language again does nothing.
    void SetLanguage(const std::string& name);

    // The text of key with "\n" as a line break and "\u3000" as the full-width space; none when the
    // current table lacks the key.
    std::optional<std::string> GetLanguageDataByKey(std::string_view key) const;
    // The object template "Language/Prefab/" + the key's text, instantiated under parent; null when the
    // key has no text or there is no such template.
    platform::SceneObject* GetPrefab(std::string_view key, platform::SceneObject* parent = nullptr) const;

    // Handlers run in registration order.
    HandlerId AddEventHandler(Handler handler);
    void RemoveEventHandler(HandlerId id);
    size_t HandlerCount() const { return _handler.size(); }

    // The configured languages by name.
    const std::map<std::string, ConfigurationData>& Cfgs() const { return cfgs; }
    // Where the start-up choice came from: "stored", "system" or "default".
    const std::string& ChoiceSource() const { return _choiceSource; }

    // The language name of a system locale ("zh_CN" → "ChineseSimplified", "en_GB" → "English"); empty
    // for a language the game has no name for.
    static std::string LanguageOfLocale(std::string_view locale);
    // A table text as shown: "\\n" becomes a line break and "\\u3000" the full-width space.
    static std::string Unescape(std::string_view text);

private:
    void Init();
    void LoadTable();

    std::string _curLanguage;
    std::map<std::string, ConfigurationData> cfgs;
    std::map<std::string, std::string, std::less<>> languagesData;
    std::vector<std::pair<HandlerId, Handler>> _handler;
    HandlerId _nextId = 1;
    bool _initialised = false;
    std::string _choiceSource;
};

}  // namespace quillo
