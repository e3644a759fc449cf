/*
 * Exercises how the player's language is chosen at start-up, changed while running, and applied to
 * labels, sprites, templates and inline texts. The tests write small JSON tables as assets, set
 * the locale variables, then use the real managers and components. The start-up choice is made
 * when the manager is first asked for in a context, so assets, locale and stored preference have
 * to be in place before that. Later changes go through the manager's handlers to the components.
 * The id-based tests use a separate language setting that is switched directly.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "datacenter/PlayerPrefsOperator.h"
#include "l10n/Lang.h"
#include "l10n/LangTag.h"
#include "l10n/LanguageBase.h"
#include "l10n/LanguageManager.h"
#include "l10n/MText.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRoot.h"
#include "support/ContextFixture.h"
#include "support/LogCapture.h"

namespace quillo {
namespace {

// The system language as SDL reads it, set for one scope.
class LocaleScope {
public:
    explicit LocaleScope(const char* lang) {
        // All four variables are cleared, not just LANG, because a value left in one of the others
        // could hide the language under test.
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE", "LANG"}) {
            const char* value = std::getenv(name);
            // The value is copied before the variable is removed, since the pointer from getenv
            // may not outlive the change. An empty optional records "was not set", which differs
            // from being set to an empty string.
            _saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
            ::unsetenv(name);
        }
        // A null lang leaves all four variables unset, which is how a test asks for no system
        // language at all.
        if (lang) ::setenv("LANG", lang, 1);
    }
    // Restores each variable as it was found: one that had no value is removed again instead of
    // being set to an empty string.
    ~LocaleScope() {
        for (const auto& [name, value] : _saved) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> _saved;
};

class LanguageTest : public test::ContextFixture {
protected:
    // Runs before each test body, so the tables exist by the time the first lookup loads them. A
    // test that needs other contents overwrites the same paths.
    LanguageTest() {
        WriteAsset("Json/Other/Languages/LanguageConfig.json",
                   R"([{"index":1,"name":"English","describe":"English"},
                       {"index":0,"name":"ChineseSimplified","describe":"简体中文"}])");
        WriteAsset("Json/Other/Languages/English.json",
                   R"({"Two":"first\\nsecond","Wide":"a\\u3000b","Level":"Level {0} of {1}","Play":"Play"})");
        WriteAsset("Json/Other/Languages/ChineseSimplified.json", R"({"Level":"第{0}关","Play":"开始"})");
    }

    // The Text goes on first so that it is there when LanguageText is attached. An empty key
    // leaves a bare Text with no link to the table.
    platform::SceneObject* Label(const std::string& key = {}) {
        auto* object = runtime().scene().CreateObject("label");
        object->AddComponent<platform::ui::Text>();
        if (!key.empty()) object->AddComponent<LanguageText>(key);
        return object;
    }
    std::string Shown(platform::SceneObject* object) {
        return object->GetComponent<platform::ui::Text>()->text();
    }
};

TEST_F(LanguageTest, TableTextsEscapesFormattingAndMissingKeys) {
    // Has to come before the first Instance() call, which reads the locale to choose the language.
    LocaleScope locale("en_US.UTF-8");
    LanguageManager& manager = LanguageManager::Instance();
    ASSERT_EQ(manager.Language(), "English");
    EXPECT_EQ(manager.GetLanguageDataByKey("Two"), "first\nsecond");
    // The literal is split because a hex escape takes in every hex digit that follows: "\x80b"
    // would be read as one longer escape. The three bytes are U+3000 in UTF-8.
    EXPECT_EQ(manager.GetLanguageDataByKey("Wide"),
              "a\xE3\x80\x80"
              "b");
    // The lookup itself reports a missing key as nullopt. Showing the key in its place is done by
    // the label, as checked below.
    EXPECT_EQ(manager.GetLanguageDataByKey("Nope"), std::nullopt);

    EXPECT_EQ(Shown(Label("Two")), "first\nsecond");
    EXPECT_EQ(Shown(Label("Nope")), "Nope");  // a key without text shows the key

    auto* level = Label("Level");
    auto* mtext = level->AddComponent<MText>();
    // The template comes from the label's own key: "Level {0} of {1}" with the integer 12 and the
    // string "30" gives "Level 12 of 30".
    mtext->Set(12, "30");
    EXPECT_EQ(Shown(level), "Level 12 of 30");
    // SetBy brings its own template for this one call, and the label keeps its key: the next Set()
    // shows the "Level" text again, with its placeholders unfilled as no values are given.
    mtext->SetBy("Nope {0}", 1.5);
    EXPECT_EQ(Shown(level), "Nope 1.5");
    mtext->Set();
    EXPECT_EQ(Shown(level), "Level {0} of {1}");

    // With no LanguageText there is no template to fill, so the value alone is shown.
    auto* plain = Label();
    plain->AddComponent<MText>()->Set(5);
    EXPECT_EQ(Shown(plain), "5");
}

TEST_F(LanguageTest, StartUpChoice) {
    struct Row {
        std::string name;
        std::string stored;
        const char* lang;
        std::string language;
        std::string source;
    };
    // A stored choice wins over the system, even an unknown one: "Klingon" gives English with
    // source "stored" although the locale is Chinese. Only without a stored choice does the locale
    // count, and a locale with no listed language falls to the default.
    const std::vector<Row> rows = {
        {"stored choice", "ChineseSimplified", "en_US.UTF-8", "ChineseSimplified", "stored"},
        {"unknown stored language", "Klingon", "zh_CN.UTF-8", "English", "stored"},
        {"system Chinese", "", "zh_CN.UTF-8", "ChineseSimplified", "system"},
        {"system English", "", "en_GB.UTF-8", "English", "system"},
        {"system language not listed", "", "de_DE.UTF-8", "ChineseSimplified", "default"},
        {"no system language", "", nullptr, "ChineseSimplified", "default"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LocaleScope locale(row.lang);
        test::TempDir rowData;
        // Each row gets a context of its own so that the choice is made afresh, and a data
        // directory of its own so that a preference stored by one row can't reach the next. The
        // directory is declared first and so outlives the context using it.
        GameContext rowContext(MakeRuntime(assets.path(), rowData.path()));
        if (!row.stored.empty())
            PlayerPrefsOperator::SetString(LanguageManager::LanguageIdentify, row.stored);
        // Starts after the preference is written and before the manager exists, so that the
        // capture holds the one line logged by the choice.
        test::LogCapture log;
        LanguageManager& manager = LanguageManager::Instance();
        EXPECT_EQ(manager.Language(), row.language);
        EXPECT_EQ(manager.ChoiceSource(), row.source);
        EXPECT_EQ(log.Texts(),
                  std::vector<std::string>{"language: " + row.language + " (" + row.source + ")"});
        // The start-up choice is not written back.
        EXPECT_EQ(PlayerPrefsOperator::IsHave(LanguageManager::LanguageIdentify), !row.stored.empty());
    }
}

TEST_F(LanguageTest, ChangesReachHandlersInOrderAndTextsFollow) {
    LocaleScope locale("en_US.UTF-8");
    LanguageManager& manager = LanguageManager::Instance();
    auto* play = Label("Play");
    std::vector<int> calls;
    manager.AddEventHandler([&] { calls.push_back(1); });
    const auto second = manager.AddEventHandler([&] { calls.push_back(2); });
    manager.SetLanguage("ChineseSimplified");
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    EXPECT_EQ(Shown(play), "开始");
    // Setting the current language again must not call the handlers, so the count stays at two.
    manager.SetLanguage("ChineseSimplified");  // the same language: nothing happens
    EXPECT_EQ(calls.size(), 2u);
    manager.RemoveEventHandler(second);
    // Counted after the second handler is gone, so the drop by one comes from the destroyed label
    // alone, which must unregister itself.
    const size_t before = manager.HandlerCount();
    runtime().scene().DestroyImmediate(play);
    EXPECT_EQ(manager.HandlerCount(), before - 1);
    manager.SetLanguage("Klingon");  // not listed: English
    EXPECT_EQ(manager.Language(), "English");
    // Klingon falls back to English, which differs from the current Chinese, so handlers run. Only
    // the first is still registered, which adds a single 1.
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 1}));
}

TEST_F(LanguageTest, ImagesAndTemplatesFollowTheLanguage) {
    LocaleScope locale("en_US.UTF-8");
    // Replaces the tables from the constructor before anything in this test asks for a language.
    WriteAsset("Json/Other/Languages/English.json", R"({"Logo":"logo_en","Badge":"BadgeEn"})");
    WriteAsset("Json/Other/Languages/ChineseSimplified.json", R"({"Logo":"logo_zh","Badge":"BadgeZh"})");
    auto& sprites = platform::ui::UIRoot::Get(runtime().scene()).sprites();
    // The two sprites differ in size so that the test can tell whether the RectTransform was
    // resized along with the picture.
    sprites.Register({"Language/Picture/logo_en", {120, 40}});
    sprites.Register({"Language/Picture/logo_zh", {80, 30}});
    for (const char* name : {"BadgeEn", "BadgeZh"}) {
        runtime().resources().RegisterTemplate(std::string("Language/Prefab/") + name,
                                               [](platform::Scene& scene, platform::SceneObject* parent) {
                                                   return scene.CreateObject("badge", parent);
                                               });
    }
    auto* logo = runtime().scene().CreateObject("logo");
    auto* image = logo->AddComponent<platform::ui::Image>();
    logo->AddComponent<LanguageImage>("Logo");
    EXPECT_EQ(image->sprite().name, "Language/Picture/logo_en");
    EXPECT_EQ(logo->GetComponent<platform::ui::RectTransform>()->sizeDelta(), glm::vec2(120, 40));

    auto* holder = runtime().scene().CreateObject("holder");
    auto* prefab = holder->AddComponent<LanguagePrefab>("Badge");
    // Kept for comparison only: the object is destroyed by the language change, so it must not be
    // used through this pointer afterwards.
    platform::SceneObject* first = prefab->target();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->parent(), holder);

    LanguageManager::Instance().SetLanguage("ChineseSimplified");
    EXPECT_EQ(image->sprite().name, "Language/Picture/logo_zh");
    EXPECT_EQ(logo->GetComponent<platform::ui::RectTransform>()->sizeDelta(), glm::vec2(80, 30));
    ASSERT_NE(prefab->target(), nullptr);
    EXPECT_NE(prefab->target(), first);
    EXPECT_EQ(holder->ChildCount(), 1u);  // the previous template went at once
}

TEST_F(LanguageTest, InlineTextsFollowThePlayersLanguage) {
    const std::string text = "English=Energy is full|Chinese=体力已满";
    // Before any language is chosen the English part is used.
    EXPECT_EQ(Lang::GetStringLang(text), "Energy is full");
    PlayerPrefsOperator::SetString(LanguageManager::LanguageIdentify, "ChineseSimplified");
    // Called for its effect: making the start-up choice also tells Lang which language the player
    // has.
    LanguageManager::Instance();
    EXPECT_TRUE(Lang::IsNowChinese());
    EXPECT_EQ(Lang::GetStringLang(text), "体力已满");
    // The part is found by its name, not its position, so Chinese is picked here although it comes
    // first.
    EXPECT_EQ(Lang::GetStringLang("Chinese=只有中文|English=only English"), "只有中文");
    LanguageManager::Instance().SetLanguage("English");
    EXPECT_EQ(Lang::GetStringLang(text), "Energy is full");
    test::LogCapture log;
    // With neither the current language nor English among the parts, the message is returned as
    // the text and logged as well.
    EXPECT_EQ(Lang::GetStringLang("French=Bonjour"), "GetStringLang: no cfg:French=Bonjour");
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"GetStringLang: no cfg:French=Bonjour"});
}

TEST_F(LanguageTest, IdTable) {
    WriteAsset("Json/cf_lang.json",
               R"([{"id":"1","English":"One","Chinese":"一"},{"id":"2","English":"Two"}])");
    EXPECT_EQ(Lang::Get("1"), "One");  // no language yet: English
    Lang::SetL(Lang::SystemLanguage::Chinese);
    EXPECT_EQ(Lang::Get("1"), "一");
    EXPECT_EQ(Lang::Get("2"), "Two");  // no Chinese text: back to English
    // SetL changes the language used for id lookups only. IsNowChinese follows the player's
    // language, which nobody has chosen here.
    EXPECT_FALSE(Lang::IsNowChinese());
    EXPECT_EQ(Lang::Get("9"), "CFG NO ID:9");
}

TEST_F(LanguageTest, IdTagsFollowLangsLanguage) {
    WriteAsset("Json/cf_lang.json", R"([{"id":"7","English":"Seven","Chinese":"七"}])");
    WriteAsset("_LangImages/Chinese/banner.png", "not read here");
    auto* label = Label();
    label->AddComponent<LangTag>(7);
    auto* banner = runtime().scene().CreateObject("banner");
    banner->AddComponent<platform::ui::Image>()->SetSprite({"UI/banner"});
    banner->AddComponent<LangTag>(0, LangTag::TagType::Image);
    // Has a tag but neither Text nor Image, so applying it can only log the message expected
    // below.
    auto* broken = runtime().scene().CreateObject("broken");
    broken->AddComponent<LangTag>(7);
    test::LogCapture log;
    // The tags are checked after one frame has run. Later changes through SetL reach them at once,
    // with no further frame.
    runtime().RunFrames(1);
    EXPECT_EQ(Shown(label), "Seven");
    EXPECT_EQ(banner->GetComponent<platform::ui::Image>()->sprite().name,
              "UI/banner");  // English keeps its own
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"LangTag myText is null"});

    Lang::SetL(Lang::SystemLanguage::Chinese);
    EXPECT_EQ(Shown(label), "七");
    EXPECT_EQ(banner->GetComponent<platform::ui::Image>()->sprite().name, "_LangImages/Chinese/banner");
    runtime().scene().DestroyImmediate(label);
    Lang::SetL(Lang::SystemLanguage::English);  // a destroyed tag is no longer applied
    // The tag remembers the sprite the image had at first, so going back to English restores it.
    EXPECT_EQ(banner->GetComponent<platform::ui::Image>()->sprite().name, "UI/banner");
}

TEST(LanguageOfLocale, Names) {
    // For Chinese the region decides the script, and a bare "zh" counts as simplified. Other
    // languages and an empty locale give an empty name, which is how "no match" is reported.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"zh_CN", "ChineseSimplified"},
        {"zh", "ChineseSimplified"},
        {"zh_TW", "ChineseTraditional"},
        {"zh_HK", "ChineseTraditional"},
        {"en_US", "English"},
        {"en", "English"},
        {"de_DE", ""},
        {"", ""},
    };
    for (const auto& [locale, name] : cases)
        EXPECT_EQ(LanguageManager::LanguageOfLocale(locale), name) << locale;
}

}  // namespace
}  // namespace quillo
