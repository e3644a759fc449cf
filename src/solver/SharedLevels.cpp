/*
 * Turns a share code into a level record below the data folder. The code is decoded, its map
 * written out as text and parsed again, the budget checked, and an existing record looked for
 * before the solver runs. The write comes last, so a refusal at an earlier step has written no
 * record and returns with `error` set and `file` empty.
 */
#include "solver/SharedLevels.h"

#include "gameplay/core/ReadLevelData.h"
#include "platform/Crypto.h"
#include "platform/FileSystem.h"
#include "platform/FileWriter.h"
#include "screens/shared/SharedLevelStore.h"
#include "solver/Solver.h"

namespace quillo {

// Encodes the level afresh instead of taking the code's text, so codes that decode to the same
// level share one name of 16 hex digits plus ".json".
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
    // A level already kept skips the solver: its record is not rewritten, and `minimum` stays 0 in
    // this result.
    if (platform::fs::Exists(path)) {
        result.file = relative;
        result.alreadyKept = true;
        result.level = level;
        return result;
    }

    // The solver plays the map as the code holds it; nothing is written until the level is won.
    tools::SolveProblem problem;
    problem.map = map.value();
    problem.assetsDir = assetsDir;
    problem.budget = level.railNum;
    problem.starRating = level.starRating;
    // Only the fewest pieces are wanted here, so the search need not look for the next higher
    // count that wins.
    problem.findNextWinning = false;
    const tools::SolveResult solved = tools::Solve(problem);
    if (!solved.solved) {
        // An empty solver error means the search ended without a win.
        result.error = solved.error.empty() ? "the shared level cannot be won within its budget of " +
                                                  std::to_string(level.railNum) + " pieces"
                                            : "the shared level cannot be played: " + solved.error;
        return result;
    }

    if (const platform::WriteOutcome written = platform::WriteFileUnder(
            dataDir, relative, SharedLevelRecordText(EncodeShareCode(level).code, 0));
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
