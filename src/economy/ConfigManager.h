#pragma once
// The configuration tables and constant files shipped with the game. They are loaded once at start-up
// and read by everyone; game code never writes them (test fixtures may fill the lists directly).
//
// Every table and holder belongs to the current game context, so a fresh context starts empty.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "economy/ConstField.h"
#include "economy/LoadResult.h"
#include "economy/ads_const.h"
#include "economy/base_const.h"
#include "economy/cfgGuildShow.h"
#include "economy/cfgLevelChest.h"
#include "economy/cfgLevelData.h"
#include "economy/cfgLevelFixed.h"
#include "economy/cfgLevelLoopStage.h"
#include "economy/cfgLevelReward.h"
#include "economy/cfgTrainShow.h"
#include "economy/level_const.h"

namespace quillo {

class ConfigManager {
public:
    // Reads the text resource at a path ("Json/cfgLevelData"); nothing when it does not exist.
    using TextSource = std::function<std::optional<std::string>(std::string_view path)>;

    static ConfigManager& Instance();

    // Empties the tables, then loads ads_const, base_const, cfgLevelChest, cfgLevelData,
    // cfgLevelLoopStage, cfgLevelFixed, cfgLevelReward, cfgTrainShow, cfgGuildShow and level_const, in
    // that order. A missing or malformed file is logged and listed in Problems(); its table stays
    // empty (its holder unchanged) and the others still load. True when every file loaded.
    static bool Initialize();
    static void Clear();

    // The loaded tables, in file order.
    static std::vector<quillo::cfgLevelData>& cfgLevelData();
    static std::vector<quillo::cfgLevelFixed>& cfgLevelFixed();
    static std::vector<quillo::cfgLevelLoopStage>& cfgLevelLoopStage();
    static std::vector<quillo::cfgLevelReward>& cfgLevelReward();
    static std::vector<quillo::cfgTrainShow>& cfgTrainShow();
    static std::vector<quillo::cfgGuildShow>& cfgGuildShow();
    static std::vector<quillo::cfgLevelChest>& cfgLevelChest();

    // One line per file that failed in the last Initialize(): "<path>: <what is wrong>".
    static const std::vector<std::string>& Problems();
    // Things the game ignores but a designer may want to know (an unknown key in a row, say).
    static const std::vector<std::string>& Notices();

    // Where texts come from. By default the built-in resources of the current runtime; an empty
    // source restores the default.
    static void SetTextSource(TextSource source);
    static std::optional<std::string> LoadText(std::string_view path);

    // Reads and parses one row table. A missing text logs "load text error file:" + path.
    template <class T>
    static LoadResult<std::vector<T>> LoadTableJson(std::string_view file);
    // Parses the text of one row table; file only names it in the error. Unknown keys are ignored and,
    // when notices is given, listed there.
    template <class T>
    static LoadResult<std::vector<T>> ParseTable(std::string_view text, std::string_view file,
                                                 std::vector<std::string>* notices = nullptr);

    // Reads a constant file and assigns every field whose name is a key. A key without a field is
    // ignored; a field without a key keeps its value. Nothing is assigned unless every value fits its
    // field. Empty when all went well, otherwise what is wrong.
    static std::optional<std::string> ParseConstJson(const std::vector<ConstField>& fields,
                                                     std::string_view file);
    // The same on a text already read; file only names it in the error.
    static std::optional<std::string> ParseConstText(const std::vector<ConstField>& fields,
                                                     std::string_view text, std::string_view file,
                                                     std::vector<std::string>* notices = nullptr);

    // Converts one JSON value (given as JSON text) and assigns it to field: arrays and objects become
    // the field's list or map; numbers and decimal strings become integers (fractions round half to
    // even) or floats; flags stay flags. Empty on success, otherwise why the value does not fit (the
    // field is then unchanged).
    static std::optional<std::string> ReflectionSetValue(const ConstField& field, std::string_view valueJson);

    // Adds a line to Problems() (the constant holders report through it).
    static void ReportProblem(std::string problem);

private:
    template <class T>
    static bool LoadInto(std::vector<T>& table);

    std::vector<quillo::cfgLevelData> _levelData;
    std::vector<quillo::cfgLevelFixed> _levelFixed;
    std::vector<quillo::cfgLevelLoopStage> _loopStage;
    std::vector<quillo::cfgLevelReward> _levelReward;
    std::vector<quillo::cfgTrainShow> _trainShow;
    std::vector<quillo::cfgGuildShow> _guildShow;
    std::vector<quillo::cfgLevelChest> _levelChest;
    std::vector<std::string> _problems;
    std::vector<std::string> _notices;
    TextSource _source;
};

// The loader of one row table: Deserialize() reads it from its own resource path, Deserialize(file)
// from another.
template <class T>
struct TableLoader {
    static LoadResult<std::vector<T>> Deserialize(std::string_view file = T::kResourcePath) {
        return ConfigManager::LoadTableJson<T>(file);
    }
};

using cfgLevelDataLoader = TableLoader<cfgLevelData>;
using cfgLevelFixedLoader = TableLoader<cfgLevelFixed>;
using cfgLevelLoopStageLoader = TableLoader<cfgLevelLoopStage>;
using cfgLevelRewardLoader = TableLoader<cfgLevelReward>;
using cfgTrainShowLoader = TableLoader<cfgTrainShow>;
using cfgGuildShowLoader = TableLoader<cfgGuildShow>;
using cfgLevelChestLoader = TableLoader<cfgLevelChest>;

}  // namespace quillo
