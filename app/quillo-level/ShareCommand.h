#pragma once
// The "encode" and "decode" commands of quillo-level: a level map with its budget and stars as a share
// code, and back.

#include <string>
#include <string_view>
#include <vector>

#include "util/ToolHelp.h"

namespace quillo::tools {

// The help of these commands in the tools' shared layout: their synopsis lines and entries.
inline const std::vector<std::string> kShareHelpSynopsis = {
    "encode MAP --rail N --stars A,B,C",
    "decode CODE --out FILE",
};
inline const std::vector<HelpEntry> kShareHelpEntries = {
    {"encode MAP --rail N --stars A,B,C",
     "Prints the share code of the level map file MAP played with a budget of N pieces and the\n"
     "star thresholds A,B,C. Exit status 2 when the map does not read or does not fit a code."},
    {"decode CODE --out FILE",
     "Writes the level map of a share code to FILE (in the game's map layout, so a map encoded\n"
     "from a shipped file comes back byte for byte) and prints its budget and thresholds.\n"
     "Exit status 2 for a code that does not read (\"checksum\" when a character is wrong)."},
};

int EncodeCommand(const std::vector<std::string_view>& args);
int DecodeCommand(const std::vector<std::string_view>& args);

}  // namespace quillo::tools
