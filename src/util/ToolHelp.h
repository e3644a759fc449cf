#pragma once
// The one layout of every command-line tool's help, and the one exit status of a usage error, so the
// game, quillo-level, quillo-data, quillo-config and any later tool or subcommand read alike:
//
//     Usage: quillo-level check [ASSETS_DIR] [--solve]
//            quillo-level replay SCRIPT [--json] [--expect-win]
//
//     <what the tool is for>
//
//     Commands:
//       check [ASSETS_DIR] [--solve]
//           <what it does, one paragraph of lines>
//
//     Options:
//       --data-dir DIR
//           <what it means>
//
//     Exit status: <codes>
//
// A usage error prints "TOOL: why" and "(see TOOL --help)" on standard error and exits with kUsageExit.

#include <string>
#include <string_view>
#include <vector>

namespace quillo::tools {

inline constexpr int kUsageExit = 2;

// A command or an option: how it is written, and what it does (lines separated by '\n', not indented).
struct HelpEntry {
    std::string_view usage;
    std::string text;
};

struct ToolHelp {
    std::string_view tool;
    std::vector<std::string> synopsis;  // after the tool's name, one way of calling it each
    std::string summary;
    std::vector<HelpEntry> commands;
    std::vector<HelpEntry> options;
    std::string exitStatus;
    std::string notes;  // anything else, printed last (e.g. the keys of the game)
};

std::string FormatHelp(const ToolHelp& help);

// Prints the usage error and returns kUsageExit.
int UsageError(std::string_view tool, std::string_view why);

// An option's value at argv[i + 1]: missing when there is none or when it is the next option
// ("--data-dir --frames 30" gives no folder).
bool HasOptionValue(int argc, char** argv, int i);

}  // namespace quillo::tools
