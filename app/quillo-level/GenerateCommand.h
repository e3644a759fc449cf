#pragma once
// The "generate" and "grade" commands of quillo-level.

#include <string_view>
#include <vector>

namespace quillo::tools {

inline constexpr const char* kGenerateUsage =
    "       quillo-level generate --mechanic M --difficulty D --seed S --out DIR [--first] [ASSETS_DIR]\n"
    "       quillo-level generate --check MAP --mechanic M --difficulty D [--rail N] [--first]\n"
    "       quillo-level grade [ASSETS_DIR] [--json]\n"
    "\n"
    "generate  Lays out a new level teaching mechanic M (turns, order, tap, railing, tunnel, colour) at\n"
    "          difficulty D (1-5) from seed S and writes DIR/map.json, config.json (the configuration row),\n"
    "          solution.json (the reference solution) and tutorial.json (the cells to show). The same\n"
    "          options give the same files. A level is rejected when it has no solution, is won with fewer\n"
    "          than 3 pieces (unless --first), is won at its minimum without the mechanic, has more than 3\n"
    "          winning layouts at the minimum at difficulty 3 or more, or scores outside the difficulty's\n"
    "          band. --check MAP applies those rules to a map and prints the first one it breaks (exit 2).\n"
    "grade     Scores every configuration (minimum, cars, search effort, traps, winning layouts,\n"
    "          mechanics), checks that the chapters' average scores rise and that each chapter's first\n"
    "          level introduces exactly one new mechanic (none, once all are taught); exit 2 with one\n"
    "          line per problem.\n";

int GenerateCommand(const std::vector<std::string_view>& args);
int GradeCommand(const std::vector<std::string_view>& args);

}  // namespace quillo::tools
