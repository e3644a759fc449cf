/*
 * Gathers the sprite names that the sprite table, the configuration tables and the UI templates
 * refer to, then looks up a picture for each under the assets folder. CheckSprites fills one Names
 * list in two passes, NameTableSprites first and NameTemplateSprites second, and both need the
 * current game context with its tables loaded. Each name travels with a phrase telling where it
 * was first met, and that phrase ends up in the problem line. Only the last step touches picture
 * files, so a name used in many places is checked and reported once.
 */
#include "SpriteCheck.h"

#include <charconv>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

#include "economy/ConfigManager.h"
#include "economy/ConstManager.h"
#include "platform/FileSystem.h"
#include "platform/Resources.h"
#include "platform/Runtime.h"
#include "platform/SafePath.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "ui/CommonDialogTemplates.h"
#include "ui/InteractableSet.h"
#include "ui/SpriteNames.h"
#include "util/GameContext.h"

namespace quillo::tools {
namespace {

// Sprite names in the order first met, each with the first place that names it.
class Names {
public:
    // The first caller to give a name fixes its place text; later calls with the same name change
    // nothing. Empty names are dropped, so an image with no sprite set is not a problem.
    void Add(std::string name, std::string where) {
        if (name.empty() || _index.count(name)) return;
        // Has to run before the next line, which moves the text out of name.
        _index[name] = _names.size();
        _names.emplace_back(std::move(name), std::move(where));
    }
    const std::vector<std::pair<std::string, std::string>>& all() const { return _names; }

private:
    std::map<std::string, size_t, std::less<>> _index;
    std::vector<std::pair<std::string, std::string>> _names;
};

// The prop numbers of a reward text "id:count|id:count"; entries that do not read are the rewards
// check's business.
std::vector<std::int32_t> RewardProps(std::string_view text) {
    // Only the numbers before the colons are kept, in order and with repeats: "2:5|x:1|7:3" gives
    // 2 and 7.
    std::vector<std::int32_t> props;
    while (!text.empty()) {
        const size_t bar = text.find('|');
        const std::string_view entry = text.substr(0, bar);
        // The rest is cut off before the entry is looked at, so the continue below still moves on.
        // Without a further bar the text becomes empty and the loop ends.
        text = bar == text.npos ? std::string_view() : text.substr(bar + 1);
        const size_t colon = entry.find(':');
        if (colon == entry.npos) continue;
        std::int32_t id = 0;
        const auto [end, ec] = std::from_chars(entry.data(), entry.data() + colon, id);
        // The number must fill everything up to the colon: for "12a:1" parsing stops at the a,
        // short of the colon, and the entry is dropped. An empty or overflowing number sets ec and
        // is dropped too.
        if (ec == std::errc() && end == entry.data() + colon) props.push_back(id);
    }
    return props;
}

// The where text completes a sentence, so callers pass a subject and verb: "the screens show"
// becomes "it is the icon of prop 3, which the screens show".
void AddPropIcon(Names& names, std::int32_t prop, const std::string& where) {
    names.Add(sprites::PropIcon(prop), "it is the icon of prop " + std::to_string(prop) + ", which " + where);
}

// The order of the sources decides the wording of problems: a sprite named by several of them is
// reported with the earliest.
void NameTableSprites(Names& names) {
    for (std::string_view sprite : sprites::kUISprites)
        names.Add(std::string(sprite), "the game's sprite table names it");
    for (std::int32_t prop : sprites::kShownProps)
        AddPropIcon(names, prop, "the screens show");

    const auto& rewards = ConfigManager::cfgLevelReward();
    for (size_t i = 0; i < rewards.size(); ++i) {
        const std::string where =
            "Json/cfgLevelReward row " + std::to_string(i) + " (Id " + std::to_string(rewards[i].Id) + ")";
        // Gold counts as prop 0 here. The text is only tested for being non-empty, not parsed.
        if (!rewards[i].GoldReward.empty()) AddPropIcon(names, 0, where + " gives");
        for (std::int32_t prop : RewardProps(rewards[i].PropReward))
            AddPropIcon(names, prop, where + " gives");
    }
    const auto& chests = ConfigManager::cfgLevelChest();
    for (size_t i = 0; i < chests.size(); ++i)
        for (std::int32_t prop : RewardProps(chests[i].Rewards))
            AddPropIcon(names, prop,
                        "Json/Chest/cfgLevelChest row " + std::to_string(i) + " (Index " +
                            std::to_string(chests[i].Index) + ") gives");
    for (const auto& [prop, offer] : level_const::Instance().PropGoldBuyData)
        AddPropIcon(names, prop, "Json/Const/level_const PropGoldBuyData sells");
    for (const auto& [prop, count] : ads_const::Instance().PropWatchAdsData)
        AddPropIcon(names, prop, "Json/Const/ads_const PropWatchAdsData grants");
}

// Builds every UI template once and collects the sprites its images and image looks show.
void NameTemplateSprites(Names& names) {
    platform::Runtime& runtime = GameContext::Current().Runtime();
    // Comes before the paths are listed, so that the templates registered here can be among them.
    RegisterCommonDialogTemplates(runtime.resources());
    for (const std::string& path : runtime.resources().TemplatePaths()) {
        platform::SceneObject* root = runtime.resources().Instantiate(path, runtime.scene());
        if (!root) continue;
        const std::string where = "the template " + path + " shows it";
        for (auto* image : root->GetComponentsInChildren<platform::ui::Image>(true))
            names.Add(image->sprite().name, where);
        for (auto* look : root->GetComponentsInChildren<InteractableSetImage>(true))
            names.Add(look->sprite.name, where);
        // Names holds its own copies of the strings, so the instance can go before the next
        // template is built.
        runtime.scene().DestroyImmediate(root);
    }
}

}  // namespace

void CheckSprites(const std::string& assetsDir, CheckReport& report) {
    Names names;
    NameTableSprites(names);
    NameTemplateSprites(names);
    size_t missing = 0;
    for (const auto& [name, where] : names.all()) {
        // Tested first, so that a refused name never reaches the picture lookup. Each failed test
        // ends the work on that name, which keeps it to one problem line and one count.
        if (!platform::IsSafeRelativePath(name)) {
            report.problems.push_back("sprite \"" + name + "\" is not a path inside the assets folder; " +
                                      where);
            ++missing;
            continue;
        }
        const auto picture = platform::ui::FindPicture(assetsDir, name);
        if (!picture) {
            report.problems.push_back(name + ": no picture (" + name + ".svg or .png); " + where);
            ++missing;
            continue;
        }
        const auto bytes = platform::fs::ReadText(picture->path);
        // A file that cannot be read takes the same branch as one whose size cannot be found; the
        // test of bytes must stay first because the second half dereferences it.
        if (!bytes || !platform::ui::PictureSize(picture->format, *bytes)) {
            report.problems.push_back(name + (picture->format == platform::ui::PictureFormat::Svg
                                                  ? ".svg: its size cannot be read (the svg element needs "
                                                    "a width and height or a viewBox)"
                                                  : ".png: not a PNG picture"));
            ++missing;
        }
    }
    report.summary.push_back("Sprite: " + std::to_string(names.all().size()) + " sprites named, " +
                             (missing ? std::to_string(missing) + " without a usable picture"
                                      : std::string("each with its picture")));
}

}  // namespace quillo::tools
