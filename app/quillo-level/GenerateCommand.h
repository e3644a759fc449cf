/*
 * Holds the help text and entry points of two commands as plain data and declarations. The
 * synopsis list gives one line for each way of calling them, and the entry list pairs a call with
 * its long description. Both lists are inline constants, so every source file that includes them
 * shares one copy. The functions take the arguments as views and hand back an int.
 */
#pragma once
// The "generate" and "grade" commands of quillo-level.

#include <string>
#include <string_view>
#include <vector>
#include "util/ToolHelp.h"

namespace quillo::tools {

// The help of these commands in the tools' shared layout: their synopsis lines and entries.
inline const std::vector<std::string> kGenerateHelpSynopsis = {
    "generate --mechanic M --difficulty D --seed S --out DIR [--mix A,B] [--first] [ASSETS_DIR]",
    "generate --check MAP --mechanic M --difficulty D [--rail N] [--mix A,B] [--first]",
    "grade [ASSETS_DIR] [--json]",
};
// The first string of each entry repeats a synopsis line word for word, so a changed option has to
// be edited in both lists. The figures in the text, such as 3 pieces or 3 winning layouts, are
// typed in by hand and must follow RejectionOf and PropsNeeded.
inline const std::vector<HelpEntry> kGenerateHelpEntries = {
    {"generate --mechanic M --difficulty D --seed S --out DIR [--mix A,B] [--first] [ASSETS_DIR]",
     "Lays out a new level teaching mechanic M (turns, order, tap, railing, tunnel, colour, props,\n"
     "mixed) at difficulty D (1-5) from seed S and writes DIR/map.json, config.json (the\n"
     "configuration row), solution.json (the reference solution) and tutorial.json (the cells to\n"
     "show). The same options give the same files. A props level's budget falls short of its\n"
     "minimum by the props it asks for (one, two at difficulty 5); a mixed level carries two of\n"
     "tap, railing, tunnel and colour (--mix A,B names them; else the seed draws them). A level\n"
     "is rejected when it has no solution, is won with fewer than 3 pieces (unless --first), is\n"
     "won at its minimum without the mechanic (a mixed level: without any one of its mechanics;\n"
     "a props level: without props, of which it is searched with no more than a player is sure\n"
     "to hold), has more than 3 winning layouts at the minimum at difficulty 3 or more, or scores\n"
     "outside the difficulty's band. --check MAP applies those rules to a map and prints the\n"
     "first one it breaks (exit 2). Usage errors exit 2."},
    {"grade [ASSETS_DIR] [--json]",
     "Scores every configuration (minimum and props, cars, search effort, traps, winning layouts,\n"
     "mechanics), checks that the chapters' average scores rise and that each chapter's first\n"
     "level introduces exactly one new mechanic; once all are taught, a chapter's first level\n"
     "introduces none and mixes two or more besides turns and the order of cars. Exit 2 with\n"
     "one line per problem."},
};

// The views own no text, so the strings behind args must outlive the call.
int GenerateCommand(const std::vector<std::string_view>& args);
int GradeCommand(const std::vector<std::string_view>& args);

}  // namespace quillo::tools
