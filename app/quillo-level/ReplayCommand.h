#pragma once
// The "replay" and "validate" commands of quillo-level.

#include <string>
#include <string_view>
#include <vector>
#include "util/ToolHelp.h"

namespace quillo::tools {

// The help of these commands in the tools' shared layout: their synopsis lines and entries.
inline const std::vector<std::string> kReplayHelpSynopsis = {
    "replay SCRIPT [--json] [--expect-win] [--speed 1|2|4]",
    "validate [ASSETS_DIR]",
};
inline const std::vector<HelpEntry> kReplayHelpEntries = {
    {"replay SCRIPT [--json] [--expect-win] [--speed 1|2|4]",
     "Plays a replay script headless (the level, the extra-track props and the player's actions)\n"
     "and reports the outcome: won or not, stars, simulated seconds, the counters, every car and\n"
     "every track piece. --json prints one JSON object instead of the readable report.\n"
     "--speed takes that many fixed steps per frame once the run has started, as the game's\n"
     "run speed does; the outcome is the same at every speed.\n"
     "Exit status: 0 when the script ran; 2 for a bad script or level map; with --expect-win,\n"
     "1 when the level was not won."},
    {"validate [ASSETS_DIR]",
     "Replays the reference solution of every level configuration (Solutions/<LevelShape>.json)\n"
     "and prints one row per configuration. Exit status 1 when a configuration has no solution,\n"
     "is not won by it, does not earn three stars with it or lays another number of pieces than\n"
     "the solution records; 2 when the tables do not load."},
};

// args: the command line after the program name, the command first.
int ReplayCommand(const std::vector<std::string_view>& args);
int ValidateCommand(const std::vector<std::string_view>& args);

}  // namespace quillo::tools
