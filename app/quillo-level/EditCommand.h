#pragma once
// "quillo-level edit": the level and scenery editors without a window, and "quillo-level import", which
// puts an edited level into an assets folder.

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "editor/EditOps.h"
#include "util/ToolHelp.h"

namespace quillo::tools {

// The help of edit and import in the tools' shared layout; edit's entry lists the operations.
inline const std::vector<std::string> kEditHelpSynopsis = {
    "edit MAP --ops OPS --out FILE [--scenery]",
    "import FILE --assets DIR --shape ChapterN/LevelMM [--replace]",
};
inline const std::vector<HelpEntry> kEditHelpEntries = {
    {"edit MAP --ops OPS --out FILE [--scenery]",
     "Reads the level map (or, with --scenery, the scenery file) MAP, runs the editor operations\n"
     "OPS on it (a JSON array, inline or the name of a file holding it) and writes the result to\n"
     "FILE atomically. With no operations the file is written back byte for byte. Exit status 2,\n"
     "with the checker's lines and nothing written, when an operation is refused or malformed or\n"
     "the result has problems, or for a usage error; 1 for a file that cannot be read or written.\n" +
         [] {
             // The operations' list, without the indent of the older layout.
             std::string text;
             std::string_view ops = editor::kEditOpsHelp;
             while (!ops.empty()) {
                 const size_t end = ops.find('\n');
                 std::string_view line = ops.substr(0, end);
                 line.remove_prefix(std::min(line.find_first_not_of(' '), std::min<size_t>(10, line.size())));
                 text += std::string(line) + "\n";
                 if (end == std::string_view::npos) break;
                 ops.remove_prefix(end + 1);
             }
             return text;
         }()},
    {"import FILE --assets DIR --shape ChapterN/LevelMM [--replace]",
     "Puts an editor save into the assets folder DIR as the level map ChapterN/LevelMM: FILE\n"
     "(the map), FILE's .level.json (budget and star thresholds, the configuration row's RailNum\n"
     "and StarRating) and .solution.json (the reference solution). All of it is staged in a\n"
     "temporary copy of DIR, which must pass check and validate; only then are the files moved\n"
     "in. A shape that exists is refused without --replace. Exit status 2 when refused (nothing\n"
     "changed) or for a usage error."},
};

int EditCommand(const std::vector<std::string_view>& args);
int ImportCommand(const std::vector<std::string_view>& args);

}  // namespace quillo::tools
