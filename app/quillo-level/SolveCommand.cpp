// quillo-level solve: the fewest pieces that win a level map or a level configuration.

#include "SolveCommand.h"

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "economy/ConfigManager.h"
#include "gameplay/core/ReadLevelData.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Runtime.h"
#include "solver/Solver.h"
#include "util/GameContext.h"

namespace quillo::tools {

namespace {

// A bare map with no budget given is searched up to this many pieces.
constexpr std::int32_t kBareMapLimit = 12;

// The parsed command line. After Parse succeeds, the work comes either from map or from the
// tables, through shape or all; assets is then filled in either case.
struct SolveArgs {
    std::string map;
    std::string shape;
    bool all = false;
    std::string assets;
    // Left empty when --rail is absent, which is different from 0: empty keeps each
    // configuration's own budget or falls back to kBareMapLimit, while --rail 0 sets a budget of
    // no pieces.
    std::optional<std::int32_t> rail;
    std::int32_t props = kPropAllowance;
    SolveForbid forbid;
    bool json = false;
    std::string scriptOut;
};

// Joins the cells with single spaces, for example "(3, 4) (3, 5)"; no pieces give an empty string.
std::string CellList(const std::vector<SolvePiece>& pieces) {
    std::string text;
    for (const SolvePiece& piece : pieces)
        text += (text.empty() ? "" : " ") + std::string("(") + std::to_string(piece.cell.x) + ", " +
                std::to_string(piece.cell.y) + ")";
    return text;
}

}  // namespace

// Loads the tables inside a headless game context that lives only for this call, and returns the
// rows in a vector the caller owns. On failure it returns nothing, sets problem and leaves fixed
// untouched. Pass null for fixed when those rows are not needed.
std::optional<std::vector<cfgLevelData>> LoadConfigurations(const std::string& assetsDir,
                                                            std::string& problem,
                                                            std::vector<cfgLevelFixed>* fixed) {
    platform::RuntimeOptions options;
    options.assetsDir = assetsDir;
    GameContext context(platform::Runtime::CreateHeadless(options));
    // Console logging is turned off before the tables load, so that log lines do not mix with the
    // tool's own output; a load failure reaches the caller through problem instead.
    context.Runtime().log().SetConsole(false);
    const bool loaded = ConfigManager::Initialize();
    if (!loaded) {
        // Only the first recorded problem is passed on, with a general text when the load failed
        // without recording one.
        problem = ConfigManager::Problems().empty() ? "the configuration tables do not load"
                                                    : ConfigManager::Problems().front();
        return std::nullopt;
    }
    if (fixed) *fixed = ConfigManager::cfgLevelFixed();
    return ConfigManager::cfgLevelData();
}

// Reads and parses the map of one configuration and fills a problem with the table's own budget
// and thresholds. An unreadable or malformed map returns nothing with problem set, and the caller
// decides whether that is fatal: SolveCommand stops, CheckThresholdsBySolving skips the row. The
// budget and props set here are defaults that SolveCommand may replace before solving.
std::optional<SolveProblem> ProblemForConfiguration(const std::string& assetsDir, const cfgLevelData& config,
                                                    bool isFixed, std::string& problem) {
    const std::string file =
        platform::fs::Join(assetsDir, ReadLevelData::LevelMapPath(config.LevelShape) + ".json");
    const std::optional<std::string> text = platform::fs::ReadText(file);
    if (!text) {
        problem = file + ": cannot read the level map";
        return std::nullopt;
    }
    LoadResult<MapInfo> map = ReadLevelData::ParseLevelMap(*text, file);
    if (!map) {
        problem = map.error();
        return std::nullopt;
    }
    SolveProblem p;
    p.map = map.value();
    p.configuration = config;
    p.configurationIsFixed = isFixed;
    p.mapFile = file;
    p.assetsDir = assetsDir;
    p.budget = config.RailNum;
    p.props = kPropAllowance;
    p.starRating = config.StarRating;
    return p;
}

// Builds one JSON object on a single line; ordered_json keeps the keys in the order they are
// added. A bare map has no configuration and so no "id". For an unsolved level "min" is null,
// "next" and "props" are absent and "actions" is an empty array, so readers should test "min"
// first.
std::string SolveJson(const std::optional<cfgLevelData>& config, const std::string& shape,
                      const SolveResult& result) {
    using nlohmann::ordered_json;
    ordered_json out;
    if (config) out["id"] = config->Id;
    out["shape"] = shape;
    if (result.solved) {
        out["min"] = result.minimum;
        if (result.nextWinning) out["next"] = *result.nextWinning;
        if (result.props > 0) out["props"] = result.props;
    } else {
        out["min"] = nullptr;
    }
    out["winning"] = result.winning;
    out["traps"] = ordered_json::array();
    for (const SolveLayout& trap : result.traps) {
        ordered_json t;
        t["pieces"] = trap.pieces;
        t["cells"] = ordered_json::array();
        // Each cell becomes a two-number array, so a trap on (3, 4) and (3, 5) has the cells
        // [[3,4],[3,5]].
        for (const SolvePiece& piece : trap.laid)
            t["cells"].push_back({piece.cell.x, piece.cell.y});
        out["traps"].push_back(std::move(t));
    }
    out["nodes"] = result.nodes;
    out["layouts"] = result.candidates;
    // Rounds to four decimals: 0.123456 becomes 1234.56, then 1235, then 0.1235.
    out["seconds"] = std::round(result.seconds * 10000.0) / 10000.0;
    SolveProblem none;
    // The actions are taken from the text SolutionScript writes, so this output and a script file
    // share one format. An empty problem and map path are enough because nothing but "actions" is
    // read back. The lookup is on a const object and cannot add a missing key, so SolutionScript
    // has to keep writing "actions" for solved results.
    const ordered_json script = ordered_json::parse(SolutionScript(none, result.solution, ""));
    out["actions"] = result.solved ? script["actions"] : ordered_json::array();
    return out.dump();
}

// Starts with " and " so it can be appended straight after a piece count: 1 gives " and 1 prop", 3
// gives " and 3 props", and zero or less gives nothing.
std::string PropsText(std::int32_t props) {
    if (props <= 0) return {};
    return " and " + std::to_string(props) + (props == 1 ? " prop" : " props");
}

std::string NoSolutionText(const SolveProblem& problem) {
    // Forbidding props overrides the allowance, so the message does not mention props the solver
    // was not allowed to use.
    const std::int32_t props = problem.forbid.prop ? 0 : problem.props;
    std::string text = "no solution within " + std::to_string(problem.budget);
    if (props > 0) text += " pieces" + PropsText(props);
    return text;
}

namespace {

// Prints the readable report: a verdict line, a line of search figures, one line per trap and,
// when solved, the solution's cells followed by its full script. Unlike SolveJson it gives
// SolutionScript the real problem and map path, so the printed script stands on its own.
void PrintText(const std::string& label, const SolveProblem& problem, const SolveResult& result) {
    if (!result.solved) {
        std::printf("%s: %s\n", label.c_str(), NoSolutionText(problem).c_str());
    } else {
        std::printf("%s: minimum %d piece%s", label.c_str(), result.minimum, result.minimum == 1 ? "" : "s");
        if (result.props > 0) std::printf("%s beyond the budget", PropsText(result.props).c_str());
        std::printf(", %d winning layout%s", result.winning, result.winning == 1 ? "" : "s");
        if (result.nextWinning)
            std::printf(", next winning count %d", *result.nextWinning);
        else
            std::printf(", no other winning count within %d", problem.budget);
        std::printf(", %zu trap%s\n", result.traps.size(), result.traps.size() == 1 ? "" : "s");
    }
    std::printf("  search: lower bound %d, %lld route steps, %lld layouts played", result.lowerBound,
                static_cast<long long>(result.nodes), static_cast<long long>(result.candidates));
    if (result.unreproduced > 0)
        std::printf(" (%lld not built by their actions)", static_cast<long long>(result.unreproduced));
    std::printf(", %.3f s\n", result.seconds);
    for (const SolveLayout& trap : result.traps)
        std::printf("  trap, %d pieces%s: %s\n", trap.pieces, PropsText(trap.props).c_str(),
                    CellList(trap.laid).c_str());
    if (result.solved) {
        std::printf("  solution, %d pieces%s: %s\n", result.minimum, PropsText(result.props).c_str(),
                    CellList(result.solution.laid).c_str());
        std::printf("%s\n", SolutionScript(problem, result.solution, problem.mapFile).c_str());
    }
}

// Starts at 1 because args[0] is the command itself. Each failing path prints its own message
// before returning nothing, so the caller only has to return the usage status.
std::optional<SolveArgs> Parse(const std::vector<std::string_view>& args) {
    SolveArgs parsed;
    std::vector<std::string> positional;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string_view a = args[i];
        // Captures i by reference, so taking a value also moves the loop past it. The next
        // argument is taken whatever it looks like, even if it starts with "--".
        auto value = [&](const char* name) -> std::optional<std::string> {
            if (i + 1 >= args.size()) {
                std::fprintf(stderr, "quillo-level solve: %s needs a value\n", name);
                return std::nullopt;
            }
            return std::string(args[++i]);
        };
        if (a == "--all") {
            parsed.all = true;
        } else if (a == "--json") {
            parsed.json = true;
        } else if (a == "--shape") {
            auto v = value("--shape");
            if (!v) return std::nullopt;
            parsed.shape = *v;
        } else if (a == "--rail") {
            auto v = value("--rail");
            if (!v) return std::nullopt;
            try {
                size_t used = 0;
                const int n = std::stoi(*v, &used);
                // stoi stops at the first character that is no digit, so "12x" gives 12 with used
                // at 2 against a size of 3. Throwing here sends that case and a number out of
                // range to the same message as stoi's own exceptions.
                if (used != v->size() || n < 0 || n > 64) throw std::invalid_argument("rail");
                parsed.rail = n;
            } catch (const std::exception&) {
                std::fprintf(stderr, "quillo-level solve: --rail needs a number from 0 to 64\n");
                return std::nullopt;
            }
        } else if (a == "--props") {
            auto v = value("--props");
            if (!v) return std::nullopt;
            try {
                size_t used = 0;
                const int n = std::stoi(*v, &used);
                if (used != v->size() || n < 0 || n > 16) throw std::invalid_argument("props");
                parsed.props = n;
            } catch (const std::exception&) {
                std::fprintf(stderr, "quillo-level solve: --props needs a number from 0 to 16\n");
                return std::nullopt;
            }
        } else if (a == "--forbid") {
            auto v = value("--forbid");
            if (!v) return std::nullopt;
            if (!ForbidMechanic(*v, parsed.forbid)) {
                std::fprintf(stderr,
                             "quillo-level solve: unknown mechanic \"%s\" (tap, button, tunnel, colour, "
                             "delete, prop)\n",
                             v->c_str());
                return std::nullopt;
            }
        } else if (a == "--script") {
            auto v = value("--script");
            if (!v) return std::nullopt;
            parsed.scriptOut = *v;
        } else if (a.starts_with("--")) {
            std::fprintf(stderr, "quillo-level solve: unexpected argument \"%.*s\"\n",
                         static_cast<int>(a.size()), a.data());
            return std::nullopt;
        } else {
            positional.emplace_back(a);
        }
    }
    // Decides what the positional arguments mean. With --all or --shape the only one allowed is
    // the assets folder; otherwise the first is the map and an optional second is the folder. So
    // "solve a.json data" solves a.json with the folder data, while "solve --all data" reads the
    // tables in data.
    const bool byTables = parsed.all || !parsed.shape.empty();
    if (parsed.all && !parsed.shape.empty()) {
        std::fprintf(stderr, "quillo-level solve: give one of MAP, --shape and --all\n");
        return std::nullopt;
    }
    if (!byTables) {
        if (positional.empty()) {
            std::fprintf(stderr, "quillo-level solve: give one of MAP, --shape and --all\n");
            return std::nullopt;
        }
        parsed.map = positional.front();
        // With the map removed, at most one positional may remain in either form, so a single
        // check and a single fallback serve both.
        positional.erase(positional.begin());
    }
    if (positional.size() > 1) {
        std::fprintf(stderr, "quillo-level solve: extra arguments\n");
        return std::nullopt;
    }
    parsed.assets = positional.empty() ? platform::Resources::DefaultAssetsDir() : positional.front();
    return parsed;
}

}  // namespace

// Works in two passes: it first collects every job, then solves them in order. A configuration
// whose map does not read therefore ends the command before any solving starts. It returns 0 when
// all jobs are solved, 2 when one has no solution, 1 when loading, solving or writing fails, and
// kUsageExit for a bad command line.
int SolveCommand(const std::vector<std::string_view>& args) {
    const std::optional<SolveArgs> parsed = Parse(args);
    if (!parsed) return kUsageExit;
    const SolveArgs& a = *parsed;

    struct Job {
        std::string label;
        std::string shape;
        SolveProblem problem;
    };
    std::vector<Job> jobs;
    if (!a.map.empty()) {
        const std::optional<std::string> text = platform::fs::ReadText(a.map);
        if (!text) {
            std::fprintf(stderr, "quillo-level solve: %s: cannot read the level map\n", a.map.c_str());
            return 1;
        }
        LoadResult<MapInfo> map = ReadLevelData::ParseLevelMap(*text, a.map);
        if (!map) {
            std::fprintf(stderr, "quillo-level solve: %s\n", map.error().c_str());
            return 1;
        }
        Job job;
        job.label = "map " + a.map;
        // A bare map has no shape name, so its path as typed becomes the "shape" value in the JSON
        // output.
        job.shape = a.map;
        job.problem.map = map.value();
        // This path is handed to SolutionScript; made absolute, it does not depend on the folder
        // the tool was started from.
        job.problem.mapFile = std::filesystem::absolute(a.map).string();
        job.problem.assetsDir = a.assets;
        job.problem.budget = a.rail.value_or(kBareMapLimit);
        job.problem.props = a.props;
        // A bare map brings no thresholds, so all three are set to the budget: --rail 5 gives 5,
        // 5, 5.
        job.problem.starRating = {job.problem.budget, job.problem.budget, job.problem.budget};
        jobs.push_back(std::move(job));
    } else {
        std::string problem;
        std::vector<cfgLevelFixed> fixed;
        const auto configs = LoadConfigurations(a.assets, problem, &fixed);
        if (!configs) {
            std::fprintf(stderr, "quillo-level solve: %s\n", problem.c_str());
            return 1;
        }
        for (const cfgLevelData& config : *configs) {
            // Several configurations may use the same shape, and each becomes its own job, since
            // their budgets and thresholds can differ.
            if (!a.all && config.LevelShape != a.shape) continue;
            bool isFixed = false;
            for (const cfgLevelFixed& row : fixed)
                isFixed = isFixed || row.LevelId == config.Id;
            auto p = ProblemForConfiguration(a.assets, config, isFixed, problem);
            if (!p) {
                std::fprintf(stderr, "quillo-level solve: %s\n", problem.c_str());
                return 1;
            }
            // Replaces only the budget; the thresholds stay those of the table row.
            if (a.rail) p->budget = *a.rail;
            p->props = a.props;
            jobs.push_back({"configuration " + std::to_string(config.Id) + " (" + config.LevelShape + ")",
                            config.LevelShape, std::move(*p)});
        }
        if (jobs.empty()) {
            std::fprintf(stderr, "quillo-level solve: no configuration plays the shape \"%s\"\n",
                         a.shape.c_str());
            return 1;
        }
    }

    bool allSolved = true;
    bool scriptWritten = false;  // --script holds the first solved configuration's solution
    std::vector<std::string> json;
    for (Job& job : jobs) {
        job.problem.forbid = a.forbid;
        const SolveResult result = Solve(job.problem);
        // A solver error ends the whole command. Text reports of earlier jobs are already printed
        // by then, but collected JSON is not, because it is written after the loop.
        if (!result.error.empty()) {
            std::fprintf(stderr, "quillo-level solve: %s: %s\n", job.label.c_str(), result.error.c_str());
            return 1;
        }
        allSolved = allSolved && result.solved;
        if (a.json) {
            json.push_back(SolveJson(job.problem.configuration, job.shape, result));
            // With --json the no-solution message goes to stderr, which keeps stdout parseable.
            if (!result.solved)
                std::fprintf(stderr, "%s: %s\n", job.label.c_str(), NoSolutionText(job.problem).c_str());
        } else
            PrintText(job.label, job.problem, result);
        // The order of the tests matters: WriteText comes last, so the file is touched only for a
        // solved job while no script has been written. If the first job is unsolved and the next
        // two are solved, the second one's solution is written and the third's is not.
        if (!a.scriptOut.empty() && result.solved && !scriptWritten &&
            !platform::fs::WriteText(
                a.scriptOut, SolutionScript(job.problem, result.solution, job.problem.mapFile) + "\n")) {
            std::fprintf(stderr, "quillo-level solve: cannot write %s\n", a.scriptOut.c_str());
            return 1;
        }
        scriptWritten = scriptWritten || (!a.scriptOut.empty() && result.solved);
    }
    if (a.json) {
        // --all prints one array, even for a single configuration. Otherwise each object stands on
        // its own line, so a shape used by two configurations gives two lines rather than one JSON
        // document.
        if (a.all) {
            std::printf("[");
            for (size_t i = 0; i < json.size(); ++i)
                std::printf("%s%s", i == 0 ? "" : ",\n", json[i].c_str());
            std::printf("]\n");
        } else {
            for (const std::string& line : json)
                std::printf("%s\n", line.c_str());
        }
    }
    return allSolved ? 0 : 2;
}

}  // namespace quillo::tools
