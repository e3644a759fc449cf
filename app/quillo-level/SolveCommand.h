#pragma once
// The "solve" command of quillo-level, and the pieces of it the level check and the generator share.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "economy/cfgLevelData.h"
#include "economy/cfgLevelFixed.h"
#include "solver/Solver.h"
#include "util/ToolHelp.h"

namespace quillo::tools {

// The help of these commands in the tools' shared layout: their synopsis lines and entries.
inline const std::vector<std::string> kSolveHelpSynopsis = {
    "solve MAP|--shape S|--all [ASSETS_DIR] [--rail N] [--props N] [--forbid MECHANIC]... [--json] [--script "
    "FILE]",
};
inline const std::vector<HelpEntry> kSolveHelpEntries = {
    {"solve MAP|--shape S|--all [ASSETS_DIR] [--rail N] [--props N] [--forbid MECHANIC]... [--json] "
     "[--script FILE]",
     "Finds the fewest ordinary pieces in use that win a level map (MAP, a file), every\n"
     "configuration that plays the shape S, or every configuration (--all), each layout played\n"
     "by the game itself. Prints the minimum, the winning layouts at the minimum, the next\n"
     "winning count above it, the losing layouts (traps) at the minimum and one above, the\n"
     "search effort and the winning actions as a replay script (--script FILE writes the first).\n"
     "--rail N sets the budget (a bare map: 12 unless given). A level that cannot be won within\n"
     "its budget is searched on with up to --props N extra-track props (2 unless given) laid\n"
     "beyond it; they are reported apart and do not count towards the stars. --forbid tap|\n"
     "button|tunnel|colour|delete|prop searches without that mechanic. --json prints one object\n"
     "per configuration ({\"id\", \"shape\", \"min\", \"props\" when some are laid, \"winning\",\n"
     "\"traps\", \"nodes\", \"seconds\", \"actions\"}); with --all, an array. Exit status 2 with\n"
     "\"no solution within N\" when one has none or for a usage error, 1 for a file that does not\n"
     "read."},
};

int SolveCommand(const std::vector<std::string_view>& args);

// " and N props" for a count of prop pieces, empty for none.
std::string PropsText(std::int32_t props);
// "no solution within N", with the props searched beyond the budget when there are any.
std::string NoSolutionText(const SolveProblem& problem);

// The level configurations of an assets folder (and the fixed-level rows), or nothing with problem set.
std::optional<std::vector<cfgLevelData>> LoadConfigurations(const std::string& assetsDir,
                                                            std::string& problem,
                                                            std::vector<cfgLevelFixed>* fixed);
// What the solver needs to play a configuration of an assets folder.
std::optional<SolveProblem> ProblemForConfiguration(const std::string& assetsDir, const cfgLevelData& config,
                                                    bool isFixed, std::string& problem);

}  // namespace quillo::tools
