#pragma once
// The "generate" and "grade" commands of quillo-level.

#include <string>
#include <string_view>
#include <vector>
#include "util/ToolHelp.h"

namespace quillo::tools {

// The help of these commands in the tools' shared layout: their synopsis lines and entries.
inline const std::vector<std::string> kGenerateHelpSynopsis = {
    "generate --mechanic M --difficulty D --seed S --out DIR [--first] [ASSETS_DIR]",
    "generate --check MAP --mechanic M --difficulty D [--rail N] [--first]",
    "grade [ASSETS_DIR] [--json]",
};
inline const std::vector<HelpEntry> kGenerateHelpEntries = {
    {"generate --mechanic M --difficulty D --seed S --out DIR [--first] [ASSETS_DIR]",
     "Lays out a new level teaching mechanic M (turns, order, tap, railing, tunnel, colour) at\n"
     "difficulty D (1-5) from seed S and writes DIR/map.json, config.json (the configuration row),\n"
     "solution.json (the reference solution) and tutorial.json (the cells to show). The same\n"
     "options give the same files. A level is rejected when it has no solution, is won with fewer\n"
     "than 3 pieces (unless --first), is won at its minimum without the mechanic, has more than 3\n"
     "winning layouts at the minimum at difficulty 3 or more, or scores outside the difficulty's\n"
     "band. --check MAP (generate --check MAP --mechanic M --difficulty D [--rail N] [--first])\n"
     "applies those rules to a map and prints the first one it breaks (exit 2). Usage errors exit 2."},
    {"grade [ASSETS_DIR] [--json]",
     "Scores every configuration (minimum, cars, search effort, traps, winning layouts,\n"
     "mechanics), checks that the chapters' average scores rise and that each chapter's first\n"
     "level introduces exactly one new mechanic (none, once all are taught); exit 2 with one\n"
     "line per problem."},
};

int GenerateCommand(const std::vector<std::string_view>& args);
int GradeCommand(const std::vector<std::string_view>& args);

}  // namespace quillo::tools
