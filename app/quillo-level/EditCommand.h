#pragma once
// "quillo-level edit": the level and scenery editors without a window, and "quillo-level import", which
// puts an edited level into an assets folder.

#include <string_view>
#include <vector>

#include "editor/EditOps.h"

namespace quillo::tools {

inline constexpr const char* kEditUsage =
    "       quillo-level edit MAP --ops OPS --out FILE [--scenery]\n"
    "       quillo-level import FILE --assets DIR --shape ChapterN/LevelMM [--replace]\n"
    "\n"
    "edit      Reads the level map (or, with --scenery, the scenery file) MAP, runs the editor operations\n"
    "          OPS on it (a JSON array, inline or the name of a file holding it) and writes the result to\n"
    "          FILE atomically. With no operations the file is written back byte for byte. Exit status 2,\n"
    "          with the checker's lines and nothing written, when an operation is refused or malformed or\n"
    "          the result has problems; 1 for a usage error or a file that cannot be read or written.\n";

inline constexpr const char* kImportUsage =
    "import    Puts an editor save into the assets folder DIR as the level map ChapterN/LevelMM: FILE\n"
    "          (the map), FILE's .level.json (budget and star thresholds, the configuration row's RailNum\n"
    "          and StarRating) and .solution.json (the reference solution). All of it is staged in a\n"
    "          temporary copy of DIR, which must pass check and validate; only then are the files moved\n"
    "          in. A shape that exists is refused without --replace. Exit status 2 when refused (nothing\n"
    "          changed), 1 for a usage error.\n";

int EditCommand(const std::vector<std::string_view>& args);
int ImportCommand(const std::vector<std::string_view>& args);

}  // namespace quillo::tools
