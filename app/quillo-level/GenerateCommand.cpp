// quillo-level generate and grade: new levels from a seed, and the difficulty of the shipped ones.

#include "GenerateCommand.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "Generator.h"
#include "Grade.h"
#include "SolveCommand.h"
#include "gameplay/core/ReadLevelData.h"
#include "platform/FileSystem.h"
#include "platform/Resources.h"

namespace quillo::tools {

namespace {

// Accepts text only when stoll consumes all of it and the result lies in low..high, both included.
// For "3x" stoll returns 3 with used 1 against a size of 2, so the answer is false. Text without
// digits and numbers too large for long long make stoll throw, which also gives false. On a false
// answer value may already have been overwritten, so callers must not use it.
bool Number(std::string_view text, long long low, long long high, long long& value) {
    try {
        size_t used = 0;
        const std::string s(text);
        value = std::stoll(s, &used);
        return used == s.size() && value >= low && value <= high;
    } catch (const std::exception&) {
        return false;
    }
}

// Builds the configuration row for a generated level as one line of JSON. ordered_json keeps the
// keys in the order of these assignments, and DecorativeModel is written as an empty array
// whatever the row holds.
std::string ConfigRowJson(const cfgLevelData& row) {
    nlohmann::ordered_json out;
    out["Id"] = row.Id;
    out["Pools"] = row.Pools;
    out["LevelShape"] = row.LevelShape;
    out["DecorativeModel"] = nlohmann::ordered_json::array();
    out["RailNum"] = row.RailNum;
    out["StarRating"] = row.StarRating;
    return out.dump() + "\n";
}

// The minimum, and the props beyond the budget after a "+".
std::string MinimumText(const SolveResult& result) {
    // A minimum of 12 with 2 props gives "12+2"; without props it is plain "12".
    return std::to_string(result.minimum) + (result.props > 0 ? "+" + std::to_string(result.props) : "");
}

}  // namespace

// Runs in one of two modes after parsing: --check judges an existing map and writes no result
// files, otherwise a level is searched for and written to the --out folder. Returns 2 for bad
// arguments, a rejected map or a search without result, and 1 when a file or folder cannot be
// read, parsed or written.
int GenerateCommand(const std::vector<std::string_view>& args) {
    GenerateOptions options;
    std::string out, check;
    std::optional<std::int32_t> rail;
    bool haveMechanic = false, haveSeed = false;
    std::vector<std::string> positional;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string_view a = args[i];
        const bool hasValue = i + 1 < args.size();
        long long n = 0;
        if (a == "--first") {
            options.firstLevel = true;
        } else if (a == "--mechanic" && hasValue) {
            if (!ParseMechanic(args[++i], options.mechanic)) {
                std::fprintf(
                    stderr,
                    "quillo-level generate: unknown mechanic (turns, order, tap, railing, tunnel, colour, "
                    "props, mixed)\n");
                return 2;
            }
            haveMechanic = true;
        } else if (a == "--difficulty" && hasValue && Number(args[i + 1], 1, 5, n)) {
            // The condition only peeks at the next argument, so i moves on after the number has
            // been accepted. A value out of range, such as --difficulty 9, matches no branch and
            // ends in the "bad or incomplete argument" message, which then names the option and
            // not its value.
            options.difficulty = static_cast<int>(n);
            ++i;
        } else if (a == "--seed" && hasValue && Number(args[i + 1], 0, (1LL << 62), n)) {
            // The upper limit of 2^62 fits in long long and zero is the lower one, so the cast to
            // unsigned keeps the value.
            options.seed = static_cast<std::uint64_t>(n);
            haveSeed = true;
            ++i;
        } else if (a == "--rail" && hasValue && Number(args[i + 1], 0, 64, n)) {
            // Kept optional so that the check can tell a missing --rail from --rail 0. Generation
            // does not read it; there the budget comes from the generated row.
            rail = static_cast<std::int32_t>(n);
            ++i;
        } else if (a == "--mix" && hasValue) {
            // The mechanics of a mixed board, separated by commas.
            const std::string list(args[++i]);
            // Splits at commas. For "tap,railing" (size 11) the first pass finds the comma at 3
            // and takes "tap"; the second starts at 4, where min turns npos into 11, takes
            // "railing" and sets from to 12, which ends the loop. The <= means a trailing comma
            // still yields an empty last name, which goes to ParseMechanic like the others.
            size_t from = 0;
            while (from <= list.size()) {
                const size_t comma = std::min(list.find(',', from), list.size());
                Mechanic m{};
                // A name must parse, be one of the four mechanics listed and not be in the mix
                // yet. Because options.mix is filled as the loop runs, a repeat is also caught
                // across two --mix options.
                if (!ParseMechanic(std::string_view(list).substr(from, comma - from), m) ||
                    (m != Mechanic::Tap && m != Mechanic::Railing && m != Mechanic::Tunnel &&
                     m != Mechanic::Colour) ||
                    std::find(options.mix.begin(), options.mix.end(), m) != options.mix.end()) {
                    std::fprintf(stderr,
                                 "quillo-level generate: --mix takes two or more of tap, railing, tunnel, "
                                 "colour, separated by commas\n");
                    return 2;
                }
                options.mix.push_back(m);
                from = comma + 1;
            }
        } else if (a == "--out" && hasValue) {
            out = std::string(args[++i]);
        } else if (a == "--check" && hasValue) {
            check = std::string(args[++i]);
        } else if (!a.starts_with("--")) {
            positional.emplace_back(a);
        } else {
            std::fprintf(stderr, "quillo-level generate: bad or incomplete argument \"%.*s\"\n",
                         static_cast<int>(a.size()), a.data());
            return 2;
        }
    }
    // The mechanic is needed in both modes. A seed and an output folder are needed only without
    // --check, since the check generates nothing.
    if (!haveMechanic || positional.size() > 1 || (check.empty() && (!haveSeed || out.empty()))) {
        std::fprintf(
            stderr,
            "quillo-level generate: needs --mechanic, --difficulty, --seed and --out (or --check MAP)\n");
        return 2;
    }
    // The one positional argument allowed is the assets folder.
    options.assetsDir = positional.empty() ? platform::Resources::DefaultAssetsDir() : positional.front();

    if (!check.empty()) {
        // The rejection rules applied to a given map.
        const std::optional<std::string> text = platform::fs::ReadText(check);
        if (!text) {
            std::fprintf(stderr, "quillo-level generate: %s: cannot read the level map\n", check.c_str());
            return 1;
        }
        LoadResult<MapInfo> map = ReadLevelData::ParseLevelMap(*text, check);
        if (!map) {
            std::fprintf(stderr, "quillo-level generate: %s\n", map.error().c_str());
            return 1;
        }
        // The check has no output folder, so the system's temporary folder serves as the work
        // folder.
        options.workDir = std::filesystem::temp_directory_path().string();
        // The evaluation has to come first because RejectionOf judges the map by it. Without
        // --rail the map is evaluated with a budget of 12. An empty rejection text means the map
        // is accepted.
        const Evaluation evaluation = Evaluate(map.value(), rail.value_or(12), options);
        const std::string rejection = RejectionOf(map.value(), evaluation, options);
        if (!rejection.empty()) {
            std::printf("rejected: %s\n", rejection.c_str());
            return 2;
        }
        std::printf("accepted: minimum %d", evaluation.result.minimum);
        std::printf("%s", PropsText(evaluation.result.props).c_str());
        std::printf(", score %.1f\n", evaluation.score);
        return 0;
    }

    // The error code overload keeps a failure from throwing, and its value is not read: the
    // IsDirectory test decides instead. A folder that already exists therefore passes, while a
    // path taken by a plain file is reported.
    std::error_code error;
    std::filesystem::create_directories(out, error);
    if (!platform::fs::IsDirectory(out)) {
        std::fprintf(stderr, "quillo-level generate: cannot make the folder %s\n", out.c_str());
        return 1;
    }
    // Generate gets the output folder as its work folder, which is why the folder is made before
    // the search starts.
    options.workDir = out;
    const Generated generated = Generate(options);
    if (!generated.ok) {
        std::fprintf(stderr, "quillo-level generate: no level after %d attempts; the last was rejected: %s\n",
                     generated.attempts, generated.error.c_str());
        return 2;
    }
    const std::string mapFile = platform::fs::Join(out, "map.json");
    // Only the budget and the star thresholds are filled in for SolutionScript; the map is passed
    // by its file name, "map.json", which sits in the same folder as the script.
    SolveProblem problem;
    problem.budget = generated.row.RailNum;
    problem.starRating = generated.row.StarRating;
    nlohmann::ordered_json tutorial;
    tutorial["MapSlide"] = generated.tutorialSlide;
    tutorial["MapTap"] = generated.tutorialTap;
    // The writes are chained with &&, so the first failure skips the rest. Files written before it
    // stay in the folder, and the command then returns 1.
    const bool written =
        platform::fs::WriteText(mapFile, MapJson(generated.map)) &&
        platform::fs::WriteText(platform::fs::Join(out, "config.json"), ConfigRowJson(generated.row)) &&
        platform::fs::WriteText(
            platform::fs::Join(out, "solution.json"),
            SolutionScript(problem, generated.evaluation.result.solution, "map.json") + "\n") &&
        platform::fs::WriteText(platform::fs::Join(out, "tutorial.json"), tutorial.dump() + "\n");
    if (!written) {
        std::fprintf(stderr, "quillo-level generate: cannot write into %s\n", out.c_str());
        return 1;
    }
    const SolveResult& r = generated.evaluation.result;
    std::string mechanic = MechanicName(options.mechanic);
    // Appends the mixed mechanics in brackets. With two names, tap and tunnel, the first pass adds
    // " (tap" and the second ", tunnel)". An empty mix adds nothing.
    for (size_t i = 0; i < generated.mix.size(); ++i)
        mechanic += (i == 0 ? " (" : ", ") + std::string(MechanicName(generated.mix[i])) +
                    (i + 1 == generated.mix.size() ? ")" : "");
    std::printf(
        "generated %s difficulty %d seed %llu after %d attempt%s: %d x %d, %zu car%s, minimum %d%s, budget "
        "%d, stars [%d, %d, %d], score %.1f\n",
        mechanic.c_str(), options.difficulty, static_cast<unsigned long long>(options.seed),
        generated.attempts, generated.attempts == 1 ? "" : "s", generated.map.MapX, generated.map.MapY,
        generated.map.TrainsInMap.size(), generated.map.TrainsInMap.size() == 1 ? "" : "s", r.minimum,
        PropsText(r.props).c_str(), generated.row.RailNum, generated.row.StarRating[0],
        generated.row.StarRating[1], generated.row.StarRating[2], generated.evaluation.score);
    return 0;
}

// Solves and scores each configuration, fixed levels first, then checks how mechanics and
// difficulty progress over the chapters and prints a table or JSON. Returns 1 for bad arguments or
// data that cannot be loaded, 2 when the progression has problems and 0 otherwise. The problems do
// not suppress the output.
int GradeCommand(const std::vector<std::string_view>& args) {
    bool json = false;
    std::vector<std::string> positional;
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--json")
            json = true;
        else if (!args[i].starts_with("--"))
            positional.emplace_back(args[i]);
        else {
            std::fprintf(stderr, "quillo-level grade: unexpected argument\n");
            return 1;
        }
    }
    if (positional.size() > 1) {
        std::fprintf(stderr, "quillo-level grade: extra arguments\n");
        return 1;
    }
    const std::string assets =
        positional.empty() ? platform::Resources::DefaultAssetsDir() : positional.front();
    std::string problem;
    std::vector<cfgLevelFixed> fixed;
    const auto configs = LoadConfigurations(assets, problem, &fixed);
    if (!configs) {
        std::fprintf(stderr, "quillo-level grade: %s\n", problem.c_str());
        return 1;
    }
    // The map and the rows hold pointers into *configs, so that vector must stay alive and
    // unchanged until the output is done. If an Id occurs twice, the later row wins.
    std::map<std::int32_t, const cfgLevelData*> byId;
    for (const cfgLevelData& c : *configs)
        byId[c.Id] = &c;

    // One graded configuration. Rows are collected first and read twice afterwards, by the chapter
    // checks and by the output, so each keeps its own copy of the map and the solver's result.
    struct Row {
        const cfgLevelData* config;
        std::int32_t level = 0;  // fixed level number, 0 for an endless configuration
        std::int32_t chapter = 0;
        SolveResult result;
        MapInfo map;
        double score = 0.0;
        std::vector<Mechanic> mechanics;
    };
    std::vector<Row> rows;
    // Grades one configuration and appends its row. A level above 0 marks a fixed level, which is
    // also what ProblemForConfiguration is told. On false the message has already been printed,
    // and the callers just return 1.
    auto grade = [&](const cfgLevelData& config, std::int32_t level, std::int32_t chapter) -> bool {
        std::optional<SolveProblem> p = ProblemForConfiguration(assets, config, level > 0, problem);
        if (!p) {
            std::fprintf(stderr, "quillo-level grade: %s\n", problem.c_str());
            return false;
        }
        Row row{&config, level, chapter, Solve(*p), p->map};
        row.score = DifficultyScore(row.map, row.result);
        row.mechanics = MechanicsOf(row.map, row.result.solution);
        // A tap counts only when the level cannot be won at its minimum without one (nor by deleting the
        // junction and laying it again, the other way to turn it).
        if (std::find(row.mechanics.begin(), row.mechanics.end(), Mechanic::Tap) != row.mechanics.end()) {
            // Solves a copy of the problem again with both ways of turning a junction forbidden
            // and the budget set to the minimum just found. If that minimum was 9 and the level
            // can still be won with 9, the tap was a convenience and is removed from the row's
            // mechanics; if not, it stays.
            SolveProblem tapless = *p;
            tapless.forbid.tap = true;
            tapless.forbid.remove = true;
            tapless.budget = row.result.minimum;
            tapless.props = row.result.props;  // the same pieces, prop pieces included
            // Only solved and minimum are read from this second result, so the search for further
            // winning layouts is switched off.
            tapless.findNextWinning = false;
            const SolveResult without = Solve(tapless);
            if (without.solved && without.minimum == row.result.minimum)
                std::erase(row.mechanics, Mechanic::Tap);
        }
        rows.push_back(std::move(row));
        return true;
    };
    // Remembers which configurations were graded as fixed levels, so that the second loop does not
    // grade them again as endless ones. Fixed entries whose LevelId has no configuration are
    // passed over.
    std::set<std::int32_t> fixedIds;
    for (const cfgLevelFixed& f : fixed) {
        const auto it = byId.find(f.LevelId);
        if (it == byId.end()) continue;
        fixedIds.insert(f.LevelId);
        if (!grade(*it->second, f.LevelNum, f.LevelChapterId)) return 1;
    }
    // The zeros for level and chapter mark an endless configuration; the chapter checks skip such
    // rows and the output shows their pool instead.
    for (const cfgLevelData& c : *configs)
        if (fixedIds.count(c.Id) == 0 && !grade(c, 0, 0)) return 1;

    // Chapter order: each chapter's first level brings exactly one new mechanic; averages rise.
    std::vector<std::string> problems;
    // Mechanics met in the fixed levels walked so far. The result depends on the order of rows,
    // which for fixed levels is that of the fixed table: a row whose chapter differs from the one
    // before is taken as its chapter's first level.
    std::set<Mechanic> seen;
    std::map<std::int32_t, std::pair<double, int>> sums;
    std::int32_t chapter = -1;
    for (const Row& row : rows) {
        if (row.level == 0) continue;
        if (row.chapter != chapter) {
            chapter = row.chapter;
            std::vector<std::string> fresh;
            // Compared with seen before this row's own mechanics are added below. The other way
            // round, no mechanic would ever count as new.
            for (Mechanic m : row.mechanics)
                if (seen.count(m) == 0) fresh.push_back(MechanicName(m));
            // Once every mechanic has been taught, a chapter mixes them: its first level introduces none
            // and combines at least two known ones besides turns and the order of cars.
            const bool allTaught = static_cast<int>(seen.size()) == kBoardMechanicCount;
            // Counts what is left without turns and order: a level with turns, order, tap and
            // tunnel gives 2 and passes, one with turns, order and tap gives 1 and is reported.
            const auto combined = std::count_if(row.mechanics.begin(), row.mechanics.end(), [](Mechanic m) {
                return m != Mechanic::Turns && m != Mechanic::Order;
            });
            if (allTaught && fresh.empty()) {
                if (combined < 2)
                    problems.push_back("chapter " + std::to_string(chapter) + ": its first level " +
                                       std::to_string(row.level) + " mixes " + std::to_string(combined) +
                                       " mechanics besides turns and the order of cars, not two or more");
            } else if (fresh.size() != 1) {
                // Reached with no new mechanic or with several. Two new ones, tap and tunnel, read
                // "introduces 2 new mechanics (tap, tunnel), not one"; with none the brackets are
                // empty.
                std::string list;
                for (const std::string& f : fresh)
                    list += (list.empty() ? "" : ", ") + f;
                problems.push_back("chapter " + std::to_string(chapter) + ": its first level " +
                                   std::to_string(row.level) + " introduces " + std::to_string(fresh.size()) +
                                   " new mechanics (" + list + "), not one");
            }
        }
        // Done for each fixed level, not just a chapter's first, so a mechanic that first turns up
        // in the middle of a chapter is no longer new for the next one.
        for (Mechanic m : row.mechanics)
            seen.insert(m);
        // Holds the sum of scores and the number of levels per chapter. An entry is created
        // together with its first level, so the divisions by the count below cannot meet a zero.
        sums[row.chapter].first += row.score;
        sums[row.chapter].second += 1;
    }
    // The negative start value means there is no earlier chapter to compare with, so the first one
    // passes unchecked.
    double previous = -1.0;
    std::int32_t previousChapter = 0;
    for (const auto& [c, sum] : sums) {
        const double mean = sum.first / sum.second;
        // The map is walked in ascending chapter number, and an equal average counts as a failure
        // too. Each chapter is compared with its direct predecessor, not with the highest so far:
        // averages of 10, 8 and 9 report the second chapter but not the third.
        if (previous >= 0.0 && mean <= previous) {
            char text[128];
            std::snprintf(text, sizeof text,
                          "chapter %d: average score %.1f does not rise above chapter %d's %.1f", c, mean,
                          previousChapter, previous);
            problems.emplace_back(text);
        }
        previous = mean;
        previousChapter = c;
    }

    if (json) {
        nlohmann::ordered_json out = nlohmann::ordered_json::array();
        for (const Row& row : rows) {
            nlohmann::ordered_json r;
            r["id"] = row.config->Id;
            // Fixed levels carry "level" and "chapter", endless ones "pool", so a reader can tell
            // them apart by the keys present.
            if (row.level > 0) {
                r["level"] = row.level;
                r["chapter"] = row.chapter;
            } else {
                r["pool"] = row.config->Pools;
            }
            r["shape"] = row.config->LevelShape;
            r["score"] = row.score;
            // A default-constructed JSON value is null, so an unsolved level shows "min": null and
            // not a number that could be taken for a result.
            r["min"] =
                row.result.solved ? nlohmann::ordered_json(row.result.minimum) : nlohmann::ordered_json();
            // The key is left out when no props are needed.
            if (row.result.props > 0) r["props"] = row.result.props;
            r["cars"] = row.map.TrainsInMap.size();
            r["nodes"] = row.result.nodes;
            r["traps"] = row.result.traps.size();
            r["winning"] = row.result.winning;
            r["mechanics"] = nlohmann::ordered_json::array();
            for (Mechanic m : row.mechanics)
                r["mechanics"].push_back(MechanicName(m));
            out.push_back(std::move(r));
        }
        std::printf("%s\n", out.dump().c_str());
    } else {
        // The column widths here must match those of the row format below, or the headings drift
        // away from their values.
        std::printf("%-6s %-9s %-20s %6s %4s %5s %7s %6s %8s  %s\n", "Id", "level", "shape", "score", "min",
                    "cars", "nodes", "traps", "winning", "mechanics");
        for (const Row& row : rows) {
            // Gives "ch2 14" for level 14 of chapter 2 and "pool 3" for an endless configuration
            // of pool 3.
            const std::string label =
                row.level > 0 ? "ch" + std::to_string(row.chapter) + " " + std::to_string(row.level)
                              : "pool " + std::to_string(row.config->Pools);
            std::string mechanics;
            for (Mechanic m : row.mechanics)
                mechanics += (mechanics.empty() ? "" : ", ") + std::string(MechanicName(m));
            std::printf("%-6d %-9s %-20s %6.1f %4s %5zu %7lld %6zu %8d  %s\n", row.config->Id, label.c_str(),
                        row.config->LevelShape.c_str(), row.score,
                        row.result.solved ? MinimumText(row.result).c_str() : "-", row.map.TrainsInMap.size(),
                        static_cast<long long>(row.result.nodes), row.result.traps.size(), row.result.winning,
                        mechanics.c_str());
        }
        for (const auto& [c, sum] : sums)
            std::printf("chapter %d: %d levels, average score %.1f\n", c, sum.second, sum.first / sum.second);
    }
    // With --json the problems go to stderr, so that stdout holds a single JSON document and can
    // be parsed as it is.
    for (const std::string& p : problems)
        std::fprintf(json ? stderr : stdout, "problem: %s\n", p.c_str());
    return problems.empty() ? 0 : 2;
}

}  // namespace quillo::tools
