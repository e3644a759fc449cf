#pragma once
// The "encode" and "decode" commands of quillo-level: a level map with its budget and stars as a share
// code, and back.

#include <string_view>
#include <vector>

namespace quillo::tools {

inline constexpr const char* kShareUsage =
    "       quillo-level encode MAP --rail N --stars A,B,C\n"
    "       quillo-level decode CODE --out FILE\n"
    "\n"
    "encode    Prints the share code of the level map file MAP played with a budget of N pieces and the\n"
    "          star thresholds A,B,C. Exit status 2 when the map does not read or does not fit a code.\n"
    "decode    Writes the level map of a share code to FILE (in the game's map layout, so a map encoded\n"
    "          from a shipped file comes back byte for byte) and prints its budget and thresholds.\n"
    "          Exit status 2 for a code that does not read (\"checksum\" when a character is wrong).\n";

int EncodeCommand(const std::vector<std::string_view>& args);
int DecodeCommand(const std::vector<std::string_view>& args);

}  // namespace quillo::tools
