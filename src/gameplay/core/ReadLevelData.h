#pragma once
// Reading level maps and scenery files. The readers check everything they read: a file that is not
// JSON, a missing or mistyped key, a value outside its enumeration, a position off the board, two
// things in one cell, a car or an exit without a piece, or a tunnel without its partner gives an error
// naming the file and what is wrong, and no board objects at all.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "economy/LoadResult.h"
#include "economy/cfgLevelData.h"
#include "gameplay/core/MapInfo.h"
#include "gameplay/core/NodeBase.h"
#include "gameplay/core/NodeTrain.h"
#include "gameplay/core/SceneInfo.h"

namespace quillo {

namespace platform {
class Resources;
}

class ReadLevelData {
public:
    // The largest board and scenery grid a level may have: a larger board does not fit the screen and
    // its frame budget, and a scenery is never larger than the scenery editor's grid (80 x 80). Larger
    // files are refused rather than allocated.
    static constexpr std::int32_t kMaxBoardSide = 16;
    static constexpr std::int32_t kMaxSceneSide = 80;

    static constexpr std::string_view kLevelMapFolder = "Config/LevelShaper";
    static constexpr std::string_view kSceneFolder = "Config/Scene";

    // "Config/LevelShaper/<name>" and "Config/Scene/<name>".
    static std::string LevelMapPath(std::string_view levelShape);
    static std::string ScenePath(std::string_view sceneName);

    // Reads the level map of a configuration into map (its cars sorted by ascending Index, equal values
    // keeping file order) and builds its board objects: every stone in file order, then every piece in
    // file order. The cars, numbered 0, 1, ... in sorted order, go into trains. On failure map,
    // levelDataIndex and trains are left as they were and nothing is built.
    static LoadResult<std::vector<std::unique_ptr<NodeBase>>> ReadLevelDataFromJson(
        const platform::Resources& resources, const cfgLevelData& config, MapInfo& map,
        std::int32_t& levelDataIndex, std::vector<std::unique_ptr<NodeTrain>>& trains);

    // Reads and checks the scenery file of that name.
    static LoadResult<SceneInfo> ReadSceneDataFromJson(const platform::Resources& resources,
                                                       std::string_view sceneName);

    // Parses and checks the text of a level map; file names it in the error.
    static LoadResult<MapInfo> ParseLevelMap(std::string_view text, std::string_view file);
    // Parses and checks the text of a scenery file.
    static LoadResult<SceneInfo> ParseScene(std::string_view text, std::string_view file);

    // Only the parsing step: keys, types and enumerations, without the checks of FindMapProblems and
    // FindSceneProblems (for tools that list every problem of a file).
    static LoadResult<MapInfo> ParseLevelMapRecord(std::string_view text, std::string_view file);
    static LoadResult<SceneInfo> ParseSceneRecord(std::string_view text, std::string_view file);

    // Everything that makes a parsed map unplayable, one line each, prefixed with file; empty when the
    // map is sound.
    static std::vector<std::string> FindMapProblems(const MapInfo& map, std::string_view file);
    static std::vector<std::string> FindSceneProblems(const SceneInfo& scene, std::string_view file);

    // The board objects of a sound map (see ReadLevelDataFromJson).
    static std::vector<std::unique_ptr<NodeBase>> BuildNodes(const MapInfo& map,
                                                             std::vector<std::unique_ptr<NodeTrain>>& trains);

    // The text of a built-in resource, or nothing.
    static std::optional<std::string> LoadText(const platform::Resources& resources, std::string_view path);
};

}  // namespace quillo
