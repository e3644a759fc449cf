// quillo-level: the level designer's command-line tool.

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "EditCommand.h"
#include "GenerateCommand.h"
#include "LevelCheck.h"
#include "ReplayCommand.h"
#include "ShareCommand.h"
#include "SolveCheck.h"
#include "SolveCommand.h"
#include "platform/FileSystem.h"
#include "platform/Resources.h"
#include "util/ToolHelp.h"

namespace {

constexpr const char* kTool = "quillo-level";

// Puts together the help of the whole tool: the lines of check are written here, and those of the
// other commands are appended from the lists their headers define.
quillo::tools::ToolHelp Help() {
    quillo::tools::ToolHelp help;
    help.tool = kTool;
    // This assignment and the one to commands replace the whole list, so both must come before the
    // loops that append.
    help.synopsis = {"check [ASSETS_DIR] [--solve]"};
    help.summary =
        "The level designer's tool: checks, replays, solves, generates, grades, edits, imports and shares\n"
        "levels.";
    help.commands = {
        {"check [ASSETS_DIR] [--solve]",
         "Loads every configuration table and constant file under ASSETS_DIR/Json, every level map\n"
         "under Config/LevelShaper and every scenery file under Config/Scene, and checks the references\n"
         "between them: each LevelId names a cfgLevelData row, each LevelShape and MapScene a readable\n"
         "file, each ResourcesId a train show; the loop stages cover the first endless level and every\n"
         "pool they name holds a configuration; StarRating has at least three entries in non-increasing\n"
         "order; every exit lets the engine stand outside the board; no decoration lies under a board;\n"
         "and every level map has a reference solution (Solutions/<LevelShape>.json, a replay\n"
         "script) that reads, stays on the board, starts the run and records a piece count within\n"
         "each budget.\n"
         "Every sprite the game names (its sprite table, the UI templates, the icons of the props the\n"
         "tables give or sell) has a picture, <sprite>.svg or .png, whose size can be read.\n"
         "--solve also solves every level configuration (quillo-level solve) and reports each whose\n"
         "StarRating is not [budget, next winning count above the minimum (the budget when none\n"
         "within it), minimum], or that has no solution.\n"
         "Prints one summary line per table, then one line per problem and one per warning (a\n"
         "setting that works but is likely a slip, such as an offer whose advert gives nothing).\n"
         "ASSETS_DIR defaults to the game's built-in assets folder. Exit status 0 when all is well,\n"
         "2 when problems were found."},
    };
    // Each command brings its own lines.
    for (const auto* synopsis : {&quillo::tools::kReplayHelpSynopsis, &quillo::tools::kSolveHelpSynopsis,
                                 &quillo::tools::kGenerateHelpSynopsis, &quillo::tools::kEditHelpSynopsis,
                                 &quillo::tools::kShareHelpSynopsis})
        help.synopsis.insert(help.synopsis.end(), synopsis->begin(), synopsis->end());
    // Goes through the commands in the same order as the synopsis loop, so that both parts of the
    // help list them alike. The braces hold pointers because an initializer list of vectors would
    // copy each of them.
    for (const auto* entries : {&quillo::tools::kReplayHelpEntries, &quillo::tools::kSolveHelpEntries,
                                &quillo::tools::kGenerateHelpEntries, &quillo::tools::kEditHelpEntries,
                                &quillo::tools::kShareHelpEntries})
        help.commands.insert(help.commands.end(), entries->begin(), entries->end());
    help.exitStatus = "as each command says; 2 for a usage error (an unknown command or argument).";
    return help;
}

}  // namespace

// Hands the arguments to the named command and returns its exit status; check is the one command
// carried out here, after the others have been ruled out.
int main(int argc, char** argv) {
    // The views point into argv, which lasts for the whole run. The program name is skipped, so
    // args[0] is the command.
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    // A call without arguments is a usage error, so the help goes to stderr with the usage status.
    // Help that was asked for goes to stdout with status 0, and can be piped.
    if (args.empty()) {
        std::fputs(quillo::tools::FormatHelp(Help()).c_str(), stderr);
        return quillo::tools::kUsageExit;
    }
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        std::fputs(quillo::tools::FormatHelp(Help()).c_str(), stdout);
        return 0;
    }
    // Each command gets the full list with its own name still at index 0, so its first real
    // argument is args[1].
    if (args[0] == "replay") return quillo::tools::ReplayCommand(args);
    if (args[0] == "validate") return quillo::tools::ValidateCommand(args);
    if (args[0] == "solve") return quillo::tools::SolveCommand(args);
    if (args[0] == "generate") return quillo::tools::GenerateCommand(args);
    if (args[0] == "grade") return quillo::tools::GradeCommand(args);
    if (args[0] == "edit") return quillo::tools::EditCommand(args);
    if (args[0] == "import") return quillo::tools::ImportCommand(args);
    if (args[0] == "encode") return quillo::tools::EncodeCommand(args);
    if (args[0] == "decode") return quillo::tools::DecodeCommand(args);
    std::vector<std::string_view> rest(args.begin() + 1, args.end());
    // Takes out every --solve and notes whether there was one, so the option may stand before or
    // after the folder: "check --solve data" leaves just "data" in rest. This has to happen before
    // the count of folders is tested below.
    const bool solve = std::erase(rest, std::string_view("--solve")) > 0;
    // Anything that is not check by now matched none of the commands above.
    if (args[0] != "check")
        return quillo::tools::UsageError(kTool, "unknown command " + std::string(args[0]));
    if (rest.size() > 1) return quillo::tools::UsageError(kTool, "check takes one assets folder");
    const std::string assets =
        rest.size() == 1 ? std::string(rest[0]) : quillo::platform::Resources::DefaultAssetsDir();
    auto report = quillo::tools::CheckAssets(assets);
    // Solving adds to the report of the ordinary check and does not replace it. When the folder
    // does not exist this step is skipped, and the report stays as CheckAssets made it.
    if (solve && quillo::platform::fs::IsDirectory(assets)) {
        std::string summary;
        // The call runs once, before the first pass of the loop, and fills summary as it goes; the
        // lines it returns can be moved because the temporary list lives until the loop ends.
        for (std::string& line : quillo::tools::CheckThresholdsBySolving(assets, summary))
            report.problems.push_back(std::move(line));
        // Pushed after the loop because summary gets its text from the call in the loop header.
        report.summary.push_back(summary);
    }
    std::printf("checking %s\n", assets.c_str());
    for (const auto& line : report.summary)
        std::printf("  %s\n", line.c_str());
    for (const auto& line : report.problems)
        std::printf("problem: %s\n", line.c_str());
    for (const auto& line : report.warnings)
        std::printf("warning: %s\n", line.c_str());
    // Only problems decide the outcome. A report with warnings alone still prints "all well" and
    // returns 0.
    if (report.problems.empty()) {
        std::printf("all well\n");
        return 0;
    }
    // The ending follows the count: "1 problem", but "3 problems".
    std::printf("%zu problem%s\n", report.problems.size(), report.problems.size() == 1 ? "" : "s");
    return 2;
}
