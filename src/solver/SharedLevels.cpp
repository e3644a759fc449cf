#include "solver/SharedLevels.h"

#include <nlohmann/json.hpp>

#include "gameplay/core/ReadLevelData.h"
#include "platform/Crypto.h"
#include "platform/FileSystem.h"
#include "platform/FileWriter.h"
#include "solver/Solver.h"

namespace quillo {

std::string SharedLevelFileName(const SharedLevel& level) {
    return platform::crypto::Sha256Hex(EncodeShareCode(level).code).substr(0, 16) + ".json";
}

SharedImport ImportSharedLevel(std::string_view code, const std::string& dataDir,
                               const std::string& assetsDir) {
    SharedImport result;
    ShareCodeDecoding decoded = DecodeShareCode(code);
    if (!decoded.level) {
        result.error = decoded.error;
        return result;
    }
    const SharedLevel& level = *decoded.level;
    // The level checker reads the map as the game's map files hold it.
    const std::string text = LevelMapText(level.map);
    const LoadResult<MapInfo> map = ReadLevelData::ParseLevelMap(text, "the shared level");
    if (!map) {
        result.error = map.error();
        return result;
    }
    if (level.starRating.size() != 3 || level.railNum <= 0) {
        result.error = "the shared level has no budget to play with";
        return result;
    }

    const std::string relative = std::string(kSharedFolder) + "/" + SharedLevelFileName(level);
    const std::string path = platform::fs::Join(dataDir, relative);
    if (platform::fs::Exists(path)) {
        result.file = relative;
        result.alreadyKept = true;
        result.level = level;
        return result;
    }

    // The solver plays the level from a copy of its map in the shared folder's scratch file.
    const std::string scratch = std::string(kSharedFolder) + "/solving.json";
    if (const platform::WriteOutcome written = platform::WriteFileUnder(dataDir, scratch, text);
        !written.ok) {
        result.error = written.error;
        return result;
    }
    tools::SolveProblem problem;
    problem.map = map.value();
    problem.mapFile = platform::fs::Join(dataDir, scratch);
    problem.assetsDir = assetsDir;
    problem.budget = level.railNum;
    // A props level, like those of the props chapter, is won with the props it asks beyond its budget.
    problem.props = tools::kPropAllowance;
    problem.starRating = level.starRating;
    problem.findNextWinning = false;
    const tools::SolveResult solved = tools::Solve(problem);
    platform::fs::Remove(problem.mapFile);
    if (!solved.solved) {
        result.error = solved.error.empty() ? "the shared level cannot be won within its budget of " +
                                                  std::to_string(level.railNum) + " pieces and " +
                                                  std::to_string(problem.props) + " props"
                                            : "the shared level cannot be played: " + solved.error;
        return result;
    }

    nlohmann::ordered_json record;
    record["code"] = EncodeShareCode(level).code;
    record["stars"] = 0;
    if (const platform::WriteOutcome written =
            platform::WriteFileUnder(dataDir, relative, record.dump(2) + "\n");
        !written.ok) {
        result.error = written.error;
        return result;
    }
    result.file = relative;
    result.level = level;
    result.minimum = solved.minimum;
    return result;
}

}  // namespace quillo
