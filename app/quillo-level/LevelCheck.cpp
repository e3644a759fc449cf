/*
 * Loads an assets folder into a headless game context and cross-checks its tables, level maps,
 * scenery and reference solutions against each other. CheckAssets sets up the context and runs one
 * Checker, whose passes add problem and summary lines to a shared report; the language tables are
 * checked last. Level maps and solutions are cached by shape, so a file used by several rows is
 * read once and its own faults are listed once. The level data pass must come before the train
 * show pass, which uses the maps it has cached.
 */
#include "LevelCheck.h"

#include "LanguageCheck.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <optional>
#include <set>
#include <string_view>

#include "AdsCheck.h"
#include "SpriteCheck.h"
#include "economy/ConfigManager.h"
#include "economy/ConstManager.h"
#include "editor/LevelProblems.h"
#include "gameplay/core/ReadLevelData.h"
#include "gameplay/input/ReplayScript.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "util/GameContext.h"

namespace quillo::tools {
namespace {

// The reference solutions: one replay script per level map, Solutions/<LevelShape>.json.
constexpr std::string_view kSolutionsFolder = "Solutions";

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}
std::string CellText(Vec2i c) {
    return "(" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")";
}

std::string ListText(const std::vector<std::int32_t>& values) {
    std::string text = "[";
    for (size_t i = 0; i < values.size(); ++i)
        text += (i ? ", " : "") + std::to_string(values[i]);
    return text + "]";
}

// Takes the whole text or nothing: "12" gives 12, while "12a", " 3", "+3", an empty text and a
// number too large for 32 bits such as "3000000000" give no value.
std::optional<std::int32_t> ParseInt(std::string_view text) {
    std::int32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// Keeps empty parts, so the result always has at least one element: "1,2|3,4" at '|' gives "1,2"
// and "3,4", "a|" gives "a" and an empty part, and an empty text gives one empty part. The parts
// are views into the given text, which must outlive them.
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

// Cells count from 0, so on a board 5 wide x runs from 0 to 4.
bool OnBoard(Vec2i c, const MapInfo& map) {
    return c.x >= 0 && c.x < map.MapX && c.y >= 0 && c.y < map.MapY;
}

// Good for one run: Run moves the report out at its end, and the caches belong to one assets
// folder.
class Checker {
public:
    CheckReport Run(const std::string& assetsDir) {
        // Without the folder every table would be reported as missing, so this one problem stands
        // for them all.
        if (!platform::fs::IsDirectory(assetsDir)) {
            _report.problems.push_back("assets folder " + Quoted(assetsDir) + " does not exist");
            return std::move(_report);
        }
        // The tables must be loaded before the passes below, which read them through ConfigManager
        // and the constants. What the loader noted, its notices included, counts as a problem
        // here.
        ConfigManager::Initialize();
        for (const auto& p : ConfigManager::Problems())
            Problem(p);
        for (const auto& n : ConfigManager::Notices())
            Problem(n);

        // Solution builds its file paths from this, so it must be set before CheckLevelData runs.
        _assetsDir = assetsDir;
        SummariseConstants();
        CheckLevelData();
        CheckFixedLevels();
        CheckLoopStages();
        CheckTrainShows();
        CheckGuides();
        CheckRewards();
        CheckConstants();
        CheckAdvertOffers(_report);
        Summary("Json/Chest/cfgLevelChest: " + std::to_string(ConfigManager::cfgLevelChest().size()) +
                " chests");
        CheckSprites(assetsDir, _report);
        return std::move(_report);
    }

private:
    void Problem(std::string line) { _report.problems.push_back(std::move(line)); }

    // Whether a table loaded; references into a table that failed are not checked again.
    static bool Loaded(std::string_view path) {
        // A load problem is recognised by its start, the table's path and then a colon. The colon
        // keeps a table whose path merely begins with the same letters from matching, and the size
        // test keeps the index inside the line.
        for (const auto& p : ConfigManager::Problems())
            if (p.size() > path.size() && p.compare(0, path.size(), path) == 0 && p[path.size()] == ':')
                return false;
        return true;
    }
    void Summary(std::string line) { _report.summary.push_back(std::move(line)); }

    // --- level maps --------------------------------------------------------------------------------

    // The checked map of a level shape, read once; null when it cannot be used.
    const MapInfo* Map(const std::string& shape) {
        // An empty entry means that the map was tried and failed, so the null comes back without
        // reading the file or listing its problems again.
        auto it = _maps.find(shape);
        if (it != _maps.end()) return it->second ? &*it->second : nullptr;
        const std::string path = ReadLevelData::LevelMapPath(shape);
        std::optional<MapInfo> result;
        // The file is read through the current GameContext, so one must be alive while the checker
        // runs.
        if (auto text = ReadLevelData::LoadText(GameContext::Current().Runtime().resources(), path)) {
            auto parsed = ReadLevelData::ParseLevelMapRecord(*text, path);
            if (!parsed) {
                Problem(parsed.error());
            } else {
                // A map whose only faults are where the engine waits is still read for the checks below.
                if (ReadLevelData::FindMapProblems(parsed.value(), path).empty()) result = parsed.value();
                for (auto& p : editor::FindLevelProblems(parsed.value(), path))
                    Problem(std::move(p));
            }
        } else {
            Problem(path + ": level map file is missing");
        }
        auto& slot = _maps[shape];
        // Failures are stored as well. The returned pointer stays valid while more shapes are
        // added, because std::map does not move its elements.
        slot = std::move(result);
        return slot ? &*slot : nullptr;
    }

    // A checked scenery file, every problem listed; nothing when it cannot be used.
    std::optional<SceneInfo> Scene(const std::string& name) {
        // Nothing is cached here; CheckTrainShows keeps the results by name.
        const std::string path = ReadLevelData::ScenePath(name);
        auto text = ReadLevelData::LoadText(GameContext::Current().Runtime().resources(), path);
        if (!text) {
            Problem(path + ": scenery file is missing");
            return std::nullopt;
        }
        auto parsed = ReadLevelData::ParseSceneRecord(*text, path);
        if (!parsed) {
            Problem(parsed.error());
            return std::nullopt;
        }
        auto problems = ReadLevelData::FindSceneProblems(parsed.value(), path);
        // Unlike a level map, scenery with a single problem is not used further.
        if (!problems.empty()) {
            for (auto& p : problems)
                Problem(std::move(p));
            return std::nullopt;
        }
        return std::move(parsed.value());
    }

    // The reference solution of a level map, read and checked once; null when it cannot be used.
    const ReplayScript* Solution(const std::string& shape, const MapInfo& map) {
        auto it = _solutions.find(shape);
        if (it != _solutions.end()) return it->second ? &*it->second : nullptr;
        // The empty entry is made before anything can fail, so each early return below leaves it
        // behind as the mark of a failed attempt.
        std::optional<ReplayScript>& slot = _solutions[shape];
        const std::string name = std::string(kSolutionsFolder) + "/" + shape + ".json";
        const std::string path = platform::fs::Join(_assetsDir, name);
        const std::optional<std::string> text = platform::fs::ReadText(path);
        if (!text) {
            Problem(name + ": no reference solution for level map " + Quoted(shape));
            return nullptr;
        }
        // The script's own folder is passed along with its text and its name for messages.
        ScriptResult parsed = ParseReplayScript(*text, name, platform::fs::Parent(path));
        if (!parsed.script) {
            Problem(parsed.error);
            return nullptr;
        }
        bool starts = false;
        bool offBoard = false;
        for (const PlayerAction& action : parsed.script->actions) {
            starts |= action.kind == PlayerAction::Kind::Start;
            for (const Vec2i& c : action.cells) {
                // Only the first cell off the board is reported, since one wrong script could
                // otherwise fill the report. The loop still runs on to look for the start action.
                if (offBoard || OnBoard(c, map)) continue;
                Problem(name + ": cell " + CellText(c) + " is off the board");
                offBoard = true;
            }
        }
        if (!starts) Problem(name + ": the solution never starts the run");
        if (!parsed.script->piecesUsed)
            Problem(
                name +
                ": needs \"piecesUsed\", the number of pieces the solution has in use when the run starts");
        // A script that never starts the run or lacks piecesUsed is still kept, so callers must
        // test piecesUsed themselves.
        slot = std::move(parsed.script);
        return &*slot;
    }

    void CheckSolution(const std::string& shape, const MapInfo& map, const cfgLevelData& row,
                       const std::string& where) {
        // The solution is shared by all rows of a shape, but each row has its own RailNum, so the
        // comparison is made per row. A solution with 12 pieces fails a row with RailNum 10 and
        // passes one with 12.
        const ReplayScript* solution = Solution(shape, map);
        if (solution == nullptr || !solution->piecesUsed) return;
        if (*solution->piecesUsed > row.RailNum)
            Problem(where + ": the recorded solution of " + Quoted(shape) + " uses " +
                    std::to_string(*solution->piecesUsed) + " pieces, more than RailNum " +
                    std::to_string(row.RailNum));
    }

    // --- tables ------------------------------------------------------------------------------------

    void CheckLevelData() {
        const auto& rows = ConfigManager::cfgLevelData();
        // Maps each Id to the first row that has it, so a third row with the same Id is also
        // reported against the first.
        std::map<std::int32_t, size_t> ids;
        std::set<std::int32_t> pools;
        size_t inPools = 0;
        for (size_t i = 0; i < rows.size(); ++i) {
            const auto& row = rows[i];
            const std::string where =
                "Json/cfgLevelData: row " + std::to_string(i) + " (Id " + std::to_string(row.Id) + ")";
            if (auto [it, fresh] = ids.emplace(row.Id, i); !fresh)
                Problem(where + ": Id repeats row " + std::to_string(it->second) +
                        "; only the first is ever played");
            // pools collects the distinct pool numbers, while inPools counts rows: three rows in
            // pool 4 make one pool and three configurations.
            if (row.Pools != 0) pools.insert(row.Pools), ++inPools;
            if (row.RailNum < 0) Problem(where + ": RailNum " + std::to_string(row.RailNum) + " is negative");
            // Being sorted when read backwards means non-increasing when read forwards: [12, 10,
            // 10] passes and [10, 12, 8] does not. Entries after the third are held to the same
            // order.
            if (row.StarRating.size() < 3)
                Problem(where + ": StarRating " + ListText(row.StarRating) + " has fewer than three entries");
            else if (!std::is_sorted(row.StarRating.rbegin(), row.StarRating.rend()))
                Problem(where + ": StarRating " + ListText(row.StarRating) +
                        " is not in non-increasing order");
            if (row.LevelShape.empty()) {
                Problem(where + ": LevelShape is empty");
                continue;
            }
            // Faults inside the map file are listed once, when it is first read. The line below
            // names each row that depends on it.
            const MapInfo* map = Map(row.LevelShape);
            if (!map) {
                Problem(where + ": LevelShape " + Quoted(row.LevelShape) + " names no usable level map");
                continue;
            }
            CheckSolution(row.LevelShape, *map, row, where);
        }
        std::string poolText;
        for (auto p : pools)
            poolText += (poolText.empty() ? "" : ", ") + std::to_string(p);
        Summary("Json/cfgLevelData: " + std::to_string(rows.size()) + " configurations, " +
                std::to_string(inPools) + " of them in pools " + (poolText.empty() ? "(none)" : poolText));

        // Runs after the loop above because that loop fills the map cache. Only a strictly larger
        // area replaces the largest so far, so of equal boards the first in shape order is named.
        int usable = 0, largest = 0;
        Vec2i largestSize{0, 0};
        for (const auto& [shape, map] : _maps) {
            if (!map) continue;
            ++usable;
            if (map->MapX * map->MapY > largest)
                largest = map->MapX * map->MapY, largestSize = {map->MapX, map->MapY};
        }
        Summary("Config/LevelShaper: " + std::to_string(usable) + " of " + std::to_string(_maps.size()) +
                " level maps usable, largest " + std::to_string(largestSize.x) + " x " +
                std::to_string(largestSize.y));
        // Solutions are looked up only for usable maps, so the total printed here is the number of
        // shapes with a usable map, not the number of files in the folder.
        int solutions = 0;
        for (const auto& [shape, solution] : _solutions)
            solutions += solution ? 1 : 0;
        Summary(std::string(kSolutionsFolder) + ": " + std::to_string(solutions) + " of " +
                std::to_string(_solutions.size()) + " reference solutions readable");
    }

    // With a repeated Id the first row wins, in line with the message about repeated Ids in
    // CheckLevelData.
    const cfgLevelData* LevelDataById(std::int32_t id) const {
        for (const auto& row : ConfigManager::cfgLevelData())
            if (row.Id == id) return &row;
        return nullptr;
    }

    void CheckFixedLevels() {
        const auto& rows = ConfigManager::cfgLevelFixed();
        const auto shows = ConfigManager::cfgTrainShow().size();
        std::int32_t lastChapter = 0;
        int gated = 0;
        for (size_t i = 0; i < rows.size(); ++i) {
            const auto& row = rows[i];
            const std::string where =
                "Json/cfgLevelFixed: row " + std::to_string(i) + " (level " + std::to_string(i + 1) + ")";
            // Rows stand for levels by their position, so the row at index 0 must say level 1.
            if (row.LevelNum != static_cast<std::int32_t>(i) + 1)
                Problem(where + ": LevelNum " + std::to_string(row.LevelNum) + " should be " +
                        std::to_string(i + 1));
            // If the level data failed to load, every LevelId would look wrong, so the reference
            // is tested only when that table is there.
            if (Loaded(cfgLevelData::kResourcePath) && !LevelDataById(row.LevelId))
                Problem(where + ": LevelId " + std::to_string(row.LevelId) + " names no cfgLevelData row");
            // ResourcesId counts from 1. The test for values below 1 comes first because a
            // negative number would turn into a huge one in the cast.
            if (Loaded(cfgTrainShow::kResourcePath) &&
                (row.ResourcesId < 1 || static_cast<size_t>(row.ResourcesId) > shows))
                Problem(where + ": ResourcesId " + std::to_string(row.ResourcesId) +
                        " names no train show (1-" + std::to_string(shows) + ")");
            if (row.UnlockStars < 0) Problem(where + ": UnlockStars is negative");
            if (row.UnlockStars > 0) ++gated;
            // After chapter 2 a row may stay in 2 or open 3; 1 and 4 are reported.
            if (row.LevelChapterId < lastChapter || row.LevelChapterId > lastChapter + 1)
                Problem(where + ": LevelChapterId " + std::to_string(row.LevelChapterId) +
                        " follows chapter " + std::to_string(lastChapter) +
                        "; chapters run 1, 2, ... in level order without gaps");
            // The highest chapter so far is kept, so one row that falls back does not make the
            // correct rows after it fail too. After chapters 3 and 1 a row in chapter 3 still
            // passes.
            lastChapter = std::max(lastChapter, row.LevelChapterId);
        }
        if (rows.empty() && Loaded(cfgLevelFixed::kResourcePath))
            Problem("Json/cfgLevelFixed: no fixed levels");
        Summary("Json/cfgLevelFixed: " + std::to_string(rows.size()) + " fixed levels in " +
                std::to_string(lastChapter) + " chapters, " + std::to_string(gated) + " star-gated");
    }

    void CheckLoopStages() {
        const auto& rows = ConfigManager::cfgLevelLoopStage();
        // Endless levels are numbered on from the fixed ones: with 60 fixed levels the first
        // endless one is 61, and some stage must start at 61 or earlier.
        const std::int32_t firstEndless =
            static_cast<std::int32_t>(ConfigManager::cfgLevelFixed().size()) + 1;
        bool covered = false;
        std::map<std::int32_t, std::set<std::int32_t>> orders;
        for (size_t i = 0; i < rows.size(); ++i) {
            const auto& row = rows[i];
            const std::string where =
                "Json/cfgLevelLoopStage: row " + std::to_string(i) + " (Id " + std::to_string(row.Id) + ")";
            covered |= row.StartLevel <= firstEndless;
            // LoopOrder only has to be unique among stages with the same StartLevel, so the orders
            // seen are kept in one set per start. insert reports false for a value already there.
            if (!orders[row.StartLevel].insert(row.LoopOrder).second)
                Problem(where + ": LoopOrder " + std::to_string(row.LoopOrder) +
                        " repeats within the stages starting at " + std::to_string(row.StartLevel));
            if (row.PoolIds.empty()) Problem(where + ": names no pools");
            for (auto pool : row.PoolIds) {
                const auto& data = ConfigManager::cfgLevelData();
                if (Loaded(cfgLevelData::kResourcePath) &&
                    std::none_of(data.begin(), data.end(),
                                 [&](const cfgLevelData& d) { return d.Pools == pool; }))
                    Problem(where + ": pool " + std::to_string(pool) + " holds no configuration");
            }
            if (row.UnlockStars < 0) Problem(where + ": UnlockStars is negative");
        }
        // Both tables matter here: one holds the stages, and the length of the other decides the
        // first endless level.
        if (!covered && Loaded(cfgLevelLoopStage::kResourcePath) && Loaded(cfgLevelFixed::kResourcePath))
            Problem("Json/cfgLevelLoopStage: no stage starts at or before absolute level " +
                    std::to_string(firstEndless) + ", the first endless level");
        std::string starts;
        for (const auto& [start, set] : orders)
            starts += (starts.empty() ? "" : ", ") + std::to_string(start);
        Summary("Json/cfgLevelLoopStage: " + std::to_string(rows.size()) + " stages in " +
                std::to_string(orders.size()) + " groups starting at absolute levels " +
                (starts.empty() ? "(none)" : starts));
    }

    void CheckTrainShows() {
        const auto& rows = ConfigManager::cfgTrainShow();
        // Scenery by name, read at the first row that uses it. An empty entry marks an unusable
        // file, which is then reported for that first row only.
        std::map<std::string, std::optional<SceneInfo>> scenes;
        for (size_t i = 0; i < rows.size(); ++i) {
            const auto& row = rows[i];
            const std::string where =
                "Json/cfgTrainShow: row " + std::to_string(i) + " (Id " + std::to_string(row.Id) + ")";
            if (row.Id != static_cast<std::int32_t>(i) + 1)
                Problem(where + ": Id should be " + std::to_string(i + 1) +
                        " (train shows are found by row)");
            const std::pair<const char*, const std::string*> materials[] = {
                {"BackgroundImage", &row.BackgroundImage},
                {"FarmImage", &row.FarmImage},
                {"TrainEngineImage", &row.TrainEngineImage},
                {"TrainCarImage", &row.TrainCarImage}};
            for (const auto& [name, value] : materials)
                if (value->empty()) Problem(where + ": " + name + " is empty");
            if (row.MapScene.empty()) {
                Problem(where + ": MapScene is empty");
                continue;
            }
            if (!scenes.count(row.MapScene)) {
                scenes[row.MapScene] = Scene(row.MapScene);
                if (!scenes[row.MapScene])
                    Problem(where + ": MapScene " + Quoted(row.MapScene) + " names no usable scenery file");
            }
            // Runs for each show and not once per scenery file, because shows that share a file
            // can frame different boards.
            if (const auto& scene = scenes[row.MapScene]) CheckSceneryClear(row, *scene);
        }
        const bool loaded = Loaded(cfgTrainShow::kResourcePath);
        if (loaded && rows.empty()) Problem("Json/cfgTrainShow: no train shows");
        for (auto id : ConstManager::Instance().EndlessLevelTexture)
            if (loaded && (id < 1 || static_cast<size_t>(id) > rows.size()))
                Problem("endless levels use train show " + std::to_string(id) + ", which does not exist");
        Summary("Json/cfgTrainShow: " + std::to_string(rows.size()) + " train shows, " +
                std::to_string(scenes.size()) + " scenery files");
    }

    // Decorations must stay off every board the scenery frames, and off the rows where the engine stands.
    void CheckSceneryClear(const cfgTrainShow& show, const SceneInfo& scene) {
        // Collects the boards this show can stand behind: those of fixed levels that name it and,
        // if endless levels use it, those of every pooled configuration. The set drops shapes that
        // occur more than once.
        std::set<std::string> shapes;
        const auto& fixed = ConfigManager::cfgLevelFixed();
        for (const auto& row : fixed)
            if (row.ResourcesId == show.Id)
                if (const auto* data = LevelDataById(row.LevelId)) shapes.insert(data->LevelShape);
        const auto& endless = ConstManager::Instance().EndlessLevelTexture;
        if (std::find(endless.begin(), endless.end(), show.Id) != endless.end())
            for (const auto& data : ConfigManager::cfgLevelData())
                if (data.Pools != 0) shapes.insert(data.LevelShape);
        for (const auto& shape : shapes) {
            // Looks only in the cache and reads nothing, so CheckLevelData must have run. Shapes
            // without a usable map have been reported there and are skipped.
            const auto it = _maps.find(shape);
            if (it == _maps.end() || !it->second) continue;
            const MapInfo& map = *it->second;
            // The board is centred on mapIndex, with half its width rounded up on each side.
            // Around x = 10 a board 8 wide covers 6 to 14 and one 9 wide covers 5 to 15, both ends
            // included.
            const int left = scene.mapIndex.x - (map.MapX + 1) / 2,
                      right = scene.mapIndex.x + (map.MapX + 1) / 2;
            // One more row is added below and above for the engine: a board 6 high around y = 0
            // covers -4 to 4.
            const int bottom = scene.mapIndex.y - (map.MapY + 1) / 2 - 1,
                      top = scene.mapIndex.y + (map.MapY + 1) / 2 + 1;
            for (size_t i = 0; i < scene.SceneObjects.size(); ++i) {
                const Vec2i p = scene.SceneObjects[i].Position;
                if (p.x >= left && p.x <= right && p.y >= bottom && p.y <= top) {
                    Problem(ReadLevelData::ScenePath(show.MapScene) + ": SceneObjects[" + std::to_string(i) +
                            "] at " + CellText(p) + " lies under the board or engine of " +
                            ReadLevelData::LevelMapPath(shape));
                    // One decoration per board is enough to point at the scenery, so the rest are
                    // not listed.
                    break;
                }
            }
        }
    }

    void CheckGuides() {
        const auto& rows = ConfigManager::cfgGuildShow();
        const auto& fixed = ConfigManager::cfgLevelFixed();
        for (size_t i = 0; i < rows.size(); ++i) {
            const auto& row = rows[i];
            const std::string where = "Json/cfgGuildShow: row " + std::to_string(i) + " (level " +
                                      std::to_string(row.LevelNum) + ")";
            // Must come before LevelNum is used as an index into the fixed levels below.
            if (row.LevelNum < 1 || static_cast<size_t>(row.LevelNum) > fixed.size()) {
                Problem(where + ": LevelNum names no fixed level");
                continue;
            }
            if (row.PropType < 0 || row.PropType > 3)
                Problem(where + ": PropType " + std::to_string(row.PropType) + " is not 0-3");
            const auto* data = LevelDataById(fixed[static_cast<size_t>(row.LevelNum) - 1].LevelId);
            // The map can be null when the level or its file is unusable. The cells are then still
            // checked for their form, just not against the board.
            const MapInfo* map = data ? Map(data->LevelShape) : nullptr;
            for (const auto& [name, cells] :
                 {std::pair<const char*, const std::string*>{"MapSlide", &row.MapSlide},
                  std::pair<const char*, const std::string*>{"MapTap", &row.MapTap}}) {
                if (cells->empty()) continue;
                // The cells are written as "x,y" entries joined by '|': "3,4|5,4" is two cells.
                // The first bad entry ends the check of that text.
                for (auto entry : Split(*cells, '|')) {
                    const auto xy = Split(entry, ',');
                    // An entry must split into exactly two numbers, so "3" and "3,4,5" both leave
                    // x and y without a value.
                    auto x = xy.size() == 2 ? ParseInt(xy[0]) : std::nullopt;
                    auto y = xy.size() == 2 ? ParseInt(xy[1]) : std::nullopt;
                    if (!x || !y) {
                        Problem(where + ": " + name + " entry " + Quoted(entry) + " is not \"x,y\"");
                        break;
                    }
                    if (map && !OnBoard(Vec2i{*x, *y}, *map)) {
                        Problem(where + ": " + name + " cell " + CellText({*x, *y}) +
                                " is off the level's board");
                        break;
                    }
                }
            }
        }
        Summary("Json/cfgGuildShow: " + std::to_string(rows.size()) + " tutorials");
    }

    void CheckRewards() {
        const auto& rows = ConfigManager::cfgLevelReward();
        // The prop ids a reward may name; an entry such as "4:1" is reported.
        static const std::set<std::int32_t> kProps{0, 1, 2, 3, 31, 32};
        for (size_t i = 0; i < rows.size(); ++i) {
            const auto& row = rows[i];
            const std::string where =
                "Json/cfgLevelReward: row " + std::to_string(i) + " (Id " + std::to_string(row.Id) + ")";
            const auto gold = Split(row.GoldReward, ',');
            auto a = !gold.empty() ? ParseInt(gold[0]) : std::nullopt;
            // A single number stands for both ends: "5" gives 5 to 5 and "5,10" gives 5 to 10.
            // "10,5" is reported because the range runs backwards, and "5,6,7" for its third part.
            auto b = gold.size() == 2 ? ParseInt(gold[1]) : a;
            if (gold.size() > 2 || !a || !b || *a < 0 || *b < *a)
                Problem(where + ": GoldReward " + Quoted(row.GoldReward) +
                        " is neither \"a\" nor \"a,b\" with 0 <= a <= b");
            if (row.PropReward.empty()) continue;
            for (auto entry : Split(row.PropReward, '|')) {
                const auto parts = Split(entry, ':');
                if (parts.size() != 2) continue;  // the game skips such an entry
                auto id = ParseInt(parts[0]);
                auto count = ParseInt(parts[1]);
                // The id and count must be tested for a value before they are read. A count of 0
                // is accepted.
                if (!id || !count || *count < 0)
                    Problem(where + ": PropReward entry " + Quoted(entry) + " is not \"prop:count\"");
                else if (!kProps.count(*id))
                    Problem(where + ": PropReward entry " + Quoted(entry) + " names no prop");
            }
        }
        if (rows.empty() && Loaded(cfgLevelReward::kResourcePath))
            Problem("Json/cfgLevelReward: no rows; the victory rewards fall back to the first row");
        Summary("Json/cfgLevelReward: " + std::to_string(rows.size()) + " rows");
    }

    // Only adds summary lines for a person to read; the values are tested in CheckConstants.
    void SummariseConstants() {
        const auto& base = base_const::Instance();
        const auto& level = level_const::Instance();
        const auto& ads = ads_const::Instance();
        Summary("Json/Const/ads_const: banner from level " + std::to_string(ads.BannerUnlockLevel) +
                ", interstitial after a won level from level " +
                std::to_string(ads.PassLevelInterstitialUnlockLevel) + " at most every " +
                std::to_string(ads.PassLevelInterstitialTime) + " s");
        Summary("Json/Const/base_const: " + std::to_string(base.InitialtEnergyNum) +
                " energy at first start, " + std::to_string(base.StartLevelEnergyNum) + " to start and " +
                std::to_string(base.ResetLevelEnergyNum) + " to restart a level, 1 back every " +
                std::to_string(base.EnergyRecoverCycle) + " s up to " +
                std::to_string(base.EnergyRecoverUpperLimit));
        std::string sold;
        for (const auto& [prop, offer] : level.PropGoldBuyData)
            sold += (sold.empty() ? "" : ", ") + std::to_string(prop);
        Summary("Json/Const/level_const: " + std::to_string(level.EndlessChapterLevelShowLimit) +
                " endless levels per chapter, props sold for gold: " + (sold.empty() ? "none" : sold));
    }

    void CheckConstants() {
        const auto& base = base_const::Instance();
        // The cycle is a length of time between recoveries, so 0 is refused as well, unlike the
        // costs and amounts below, where 0 is allowed.
        if (base.EnergyRecoverCycle <= 0)
            Problem("Json/Const/base_const: EnergyRecoverCycle " + std::to_string(base.EnergyRecoverCycle) +
                    " must be above 0 seconds");
        if (base.StartLevelEnergyNum < 0 || base.ResetLevelEnergyNum < 0)
            Problem("Json/Const/base_const: energy costs must not be negative");
        // Prices and amounts: a negative one would pay the player for buying or take from a gift.
        const auto& adsConst = ads_const::Instance();
        // Each label already holds the table and the field, so the loop below can build the whole
        // message from the pair.
        const std::pair<const char*, std::int32_t> amounts[] = {
            {"Json/Const/base_const: InitialtEnergyNum", base.InitialtEnergyNum},
            {"Json/Const/base_const: BuyEnergyNeedGold", base.BuyEnergyNeedGold},
            {"Json/Const/base_const: BuyOnceGetEnergyNum", base.BuyOnceGetEnergyNum},
            {"Json/Const/base_const: AdGetEnergyNum", base.AdGetEnergyNum},
            {"Json/Const/base_const: EnergyRecoverUpperLimit", base.EnergyRecoverUpperLimit},
            {"Json/Const/base_const: EnergyRecoverNum", base.EnergyRecoverNum},
            {"Json/Const/base_const: PropStartNum", base.PropStartNum},
            {"Json/Const/ads_const: PropIncentivePerGet", adsConst.PropIncentivePerGet},
            {"Json/Const/ads_const: PowerIncentivePerGet", adsConst.PowerIncentivePerGet},
        };
        for (const auto& [name, value] : amounts)
            if (value < 0) Problem(std::string(name) + " " + std::to_string(value) + " must not be negative");
        for (const auto& [prop, count] : adsConst.PropWatchAdsData)
            if (count < 0)
                Problem("Json/Const/ads_const: PropWatchAdsData gives " + std::to_string(count) +
                        " of prop " + std::to_string(prop) + "; the amount must not be negative");
        const auto& chests = ConfigManager::cfgLevelChest();
        for (size_t i = 0; i < chests.size(); ++i) {
            for (auto entry : Split(chests[i].Rewards, '|')) {
                const auto parts = Split(entry, ':');
                // Only negative amounts are looked for here; an entry that is not two parts with a
                // number second is passed over.
                const auto count = parts.size() == 2 ? ParseInt(parts[1]) : std::nullopt;
                if (count && *count < 0)
                    Problem("Json/Chest/cfgLevelChest: row " + std::to_string(i) + " (Index " +
                            std::to_string(chests[i].Index) + "): Rewards entry " + Quoted(entry) +
                            " has a negative amount");
            }
        }
        const auto& level = level_const::Instance();
        const auto& ads = ads_const::Instance();
        for (const auto& [prop, offer] : level.PropGoldBuyData) {
            // The length is tested first, so the two entries are read only if they exist. A price
            // of 0 is allowed but at least one prop must be bought: [100, 3] passes and [100, 0]
            // does not.
            if (offer.size() < 2 || offer[0] < 0 || offer[1] < 1)
                Problem("Json/Const/level_const: PropGoldBuyData of prop " + std::to_string(prop) + " " +
                        ListText(offer) + " is not [gold price, props bought]");
            // The two constant tables must agree: each prop sold for gold also needs an entry
            // among the props given for watching an advert.
            if (!ads.PropWatchAdsData.count(prop))
                Problem("Json/Const/ads_const: PropWatchAdsData has no entry for prop " +
                        std::to_string(prop) + ", which the buy-prop dialog offers");
        }
    }

    // Filled by every pass and by the advert and sprite checks, then moved out by Run.
    CheckReport _report;
    // Level maps by shape. No entry means not tried yet, and an empty entry means tried and
    // unusable.
    std::map<std::string, std::optional<MapInfo>> _maps;
    std::string _assetsDir;
    // Reference solutions by shape, with the same meaning of missing and empty entries as the
    // maps.
    std::map<std::string, std::optional<ReplayScript>> _solutions;
};

}  // namespace

CheckReport CheckAssets(const std::string& assetsDir) {
    platform::RuntimeOptions options;
    options.assetsDir = assetsDir;
    // The context must exist before the checker runs and outlive it, because level maps and
    // scenery are read through GameContext::Current().
    GameContext context(platform::Runtime::CreateHeadless(options));
    // The tool prints every problem itself.
    context.Runtime().log().SetConsole(false);
    Checker checker;
    auto report = checker.Run(assetsDir);
    // Run has already reported a missing folder, so the language check is skipped and does not add
    // a second problem for the same cause.
    if (platform::fs::IsDirectory(assetsDir)) CheckLanguageTables(assetsDir, report);
    return report;
}

}  // namespace quillo::tools
