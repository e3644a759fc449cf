/*
 * Turns the command line into a script path and options, reads the script, runs it and prints the
 * report to stdout as text or JSON. Messages about failures go to stderr, so stdout carries
 * nothing but the report. Bad arguments, a script that does not read and a run without a report
 * all return 2; 1 is kept for a finished run that was not won under --expect-win.
 */
#include "ReplayCommand.h"

#include <cstdio>
#include <string>

#include "gameplay/input/ReplayScript.h"
#include "solver/ReplayRun.h"

namespace quillo::tools {

int ReplayCommand(const std::vector<std::string_view>& args) {
    std::string script;
    bool json = false;
    bool expectWin = false;
    int speed = 1;
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--json") {
            json = true;
        } else if (args[i] == "--speed") {
            // ++i consumes the value, so the loop does not take it for the script. A trailing
            // --speed gives an empty view, which the check below rejects.
            const std::string_view value = i + 1 < args.size() ? args[++i] : std::string_view();
            if (value != "1" && value != "2" && value != "4") {
                std::fprintf(stderr, "quillo-level replay: --speed takes 1, 2 or 4\n");
                return 2;
            }
            speed = value[0] - '0';
        } else if (args[i] == "--expect-win") {
            expectWin = true;
        } else if (script.empty() && !args[i].starts_with("--")) {
            // A second path finds script already filled and falls through to the unexpected
            // argument error.
            script = std::string(args[i]);
        } else {
            std::fprintf(stderr, "quillo-level replay: unexpected argument \"%.*s\"\n",
                         static_cast<int>(args[i].size()), args[i].data());
            return 2;
        }
    }
    if (script.empty()) {
        std::fprintf(stderr, "quillo-level replay: no script given\n");
        return 2;
    }
    const ScriptResult parsed = ReadReplayScript(script);
    if (!parsed.script) {
        std::fprintf(stderr, "%s\n", parsed.error.c_str());
        return 2;
    }
    ReplayOptions options;
    options.stepsPerFrame = speed;
    const ReplayResult result = RunReplay(*parsed.script, options);
    if (!result.report) {
        std::fprintf(stderr, "%s: %s\n", script.c_str(), result.error.c_str());
        return 2;
    }
    const std::string text = json ? ReportJson(*result.report) + "\n" : ReportText(*result.report);
    std::fputs(text.c_str(), stdout);
    return expectWin && !result.report->won ? 1 : 0;
}

}  // namespace quillo::tools
