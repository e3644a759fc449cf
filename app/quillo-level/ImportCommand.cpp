// quillo-level import: an editor save put into an assets folder as a chapter level, all or nothing.
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "EditCommand.h"
#include "LevelCheck.h"
#include "ReplayCommand.h"
#include "editor/EditorFiles.h"
#include "editor/SolutionText.h"
#include "gameplay/core/ReadLevelData.h"
#include "gameplay/input/ReplayScript.h"
#include "platform/FileSystem.h"
#include "platform/FileWriter.h"

namespace quillo::tools {
namespace {

namespace fs = platform::fs;
using nlohmann::ordered_json;

// The path is relative, so the same constant finds the table in the assets folder and in its
// staged copy.
constexpr const char* kLevelTable = "Json/cfgLevelData.json";

// Every refusal returns 2 and tells the user that nothing changed. A caller may therefore use it
// only before the first file is moved into the assets folder, or after the moves have been undone.
int Refuse(const std::string& why) {
    std::printf("refused: %s\nnothing changed\n", why.c_str());
    return 2;
}

// A table row in the style of the shipped tables: one line, ", " and ": " between the parts.
std::string RowText(const ordered_json& value) {
    // The library's dump() without indentation puts no spaces after commas and colons, so the text
    // is built by hand. An object with Id 7 and StarRating [3, 2, 1] becomes {"Id": 7,
    // "StarRating": [3, 2, 1]}. Keys keep their order because ordered_json stores them as
    // inserted.
    if (value.is_object()) {
        std::string text = "{";
        bool first = true;
        for (auto it = value.begin(); it != value.end(); ++it) {
            // The key is wrapped in a JSON value so that dump() quotes and escapes it.
            text += (first ? "" : ", ") + ordered_json(it.key()).dump() + ": " + RowText(it.value());
            first = false;
        }
        return text + "}";
    }
    if (value.is_array()) {
        std::string text = "[";
        for (size_t i = 0; i < value.size(); ++i)
            text += (i ? ", " : "") + RowText(value[i]);
        return text + "]";
    }
    // Numbers, strings, booleans and null end the recursion.
    return value.dump();
}

// The level table with the row of shape set to the budget and thresholds (a new row when there is
// none); every other line stays as it was. Nothing when the table cannot be read that way.
std::optional<std::string> UpdateLevelTable(const std::string& text, const std::string& shape,
                                            const editor::LevelSettings& settings, bool& existed,
                                            std::string& why) {
    // The table is edited as lines of text, because parsing and writing it whole would reformat
    // the rows that do not change. This only works while each row sits on a line of its own.
    std::vector<std::string> lines;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    std::int64_t maxId = 0;
    std::optional<size_t> lastRow;
    existed = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string line = lines[i];
        const size_t open = line.find('{');
        if (open == std::string::npos) continue;
        const bool comma = !line.empty() && line.back() == ',';
        // The row is cut out between its indent and its trailing comma, and both are put back when
        // it is rewritten. The 12 characters of `  {"Id": 1},` have open at 2, so 12 - 2 - 1 = 9
        // characters are parsed.
        const std::string body = line.substr(open, line.size() - open - (comma ? 1 : 0));
        ordered_json row = ordered_json::parse(body, nullptr, false);
        // Parsing runs without exceptions, so broken text arrives here as a discarded value. Each
        // row must have an integer Id because a new row takes the largest Id plus 1.
        if (row.is_discarded() || !row.is_object() || !row.contains("Id") || !row["Id"].is_number_integer()) {
            why =
                std::string(kLevelTable) + ": line " + std::to_string(i + 1) + " is not one row of the table";
            return std::nullopt;
        }
        maxId = std::max(maxId, row["Id"].get<std::int64_t>());
        lastRow = i;
        if (row.value("LevelShape", "") != shape) continue;
        // The scan goes on after a match, so another row with the same shape gets the same values.
        // Only the budget and the thresholds change; the row's Id, pool and other fields are kept.
        existed = true;
        row["RailNum"] = settings.railNum;
        row["StarRating"] = settings.starRating;
        lines[i] = line.substr(0, open) + RowText(row) + (comma ? "," : "");
    }
    if (!lastRow) {
        why = std::string(kLevelTable) + " holds no rows";
        return std::nullopt;
    }
    if (!existed) {
        ordered_json row;
        // With Ids 1, 2 and 9 in the table the new row gets 10. Pools 0 leaves the level out of
        // the pools, since the level check counts a row as pooled only when the value is not 0.
        row["Id"] = maxId + 1;
        row["Pools"] = 0;
        row["LevelShape"] = shape;
        row["DecorativeModel"] = ordered_json::array();
        row["RailNum"] = settings.railNum;
        row["StarRating"] = settings.starRating;
        // The last element of a JSON array has no comma after it. It needs one once the new row
        // follows, and the new row in turn goes without.
        lines[*lastRow] += ",";
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(*lastRow) + 1, "  " + RowText(row));
    }
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i)
        out += lines[i] + (i + 1 < lines.size() ? "\n" : "");
    return out;
}

// Copies depth first and stops at the first failure, leaving a partial copy behind. The caller's
// Staging object clears that away.
bool CopyTree(const std::string& from, const std::string& to) {
    if (!fs::CreateDirectories(to)) return false;
    for (const std::string& name : fs::ListDirectory(from)) {
        const std::string source = fs::Join(from, name);
        const std::string target = fs::Join(to, name);
        if (fs::IsDirectory(source)) {
            if (!CopyTree(source, target)) return false;
        } else {
            auto bytes = fs::ReadBytes(source);
            if (!bytes || !fs::WriteBytes(target, *bytes)) return false;
        }
    }
    return true;
}

// Removes the staging copy whatever happens.
struct Staging {
    // Stays empty until the folder has really been created, so a failed creation removes nothing.
    // The old files kept during the final moves are in here too and go with it.
    std::string folder;
    ~Staging() {
        if (!folder.empty()) fs::RemoveAll(folder);
    }
};

}  // namespace

int ImportCommand(const std::vector<std::string_view>& args) {
    std::optional<std::string> file, assets, shape;
    bool replace = false;
    // args[0] is the command's own name. An option that needs a value only counts when another
    // argument follows: a trailing --shape reaches the last branch, which clears file and assets
    // so that the test below fails.
    for (size_t i = 1; i < args.size(); ++i) {
        const bool hasValue = i + 1 < args.size();
        if (args[i] == "--assets" && hasValue)
            assets = std::string(args[++i]);
        else if (args[i] == "--shape" && hasValue)
            shape = std::string(args[++i]);
        else if (args[i] == "--replace")
            replace = true;
        else if (!file && !args[i].starts_with("--"))
            file = std::string(args[i]);
        else
            file.reset(), assets.reset();
    }
    if (!file || !assets || !shape) {
        return UsageError("quillo-level import", "FILE, --assets and --shape are needed");
    }
    // The shape becomes a path inside the assets folder: only the chapter levels' form is taken.
    if (!editor::IsChapterShape(*shape))
        return Refuse("the shape must be ChapterN/LevelMM, not \"" + *shape + "\"");
    if (!fs::IsDirectory(*assets)) return Refuse("assets folder \"" + *assets + "\" does not exist");

    // The editor save is three files, the map, its settings and its solution, all found from the
    // one path given. They are read and checked before any copying, so a bad save is refused
    // early.
    const std::optional<std::string> mapText = fs::ReadText(*file);
    if (!mapText) return Refuse("cannot read " + *file);
    const std::string settingsPath = editor::SettingsPathFor(*file);
    const std::optional<std::string> settingsText = fs::ReadText(settingsPath);
    if (!settingsText) return Refuse("cannot read " + settingsPath + " (the budget and star thresholds)");
    std::string why;
    const std::optional<editor::LevelSettings> settings = editor::ReadLevelSettings(*settingsText, why);
    if (!settings) return Refuse(settingsPath + ": " + why);
    const std::string solutionPath = editor::SolutionPathFor(*file);
    const ScriptResult solution = ReadReplayScript(solutionPath);
    if (!solution.script)
        return Refuse(solution.error.empty() ? "cannot read " + solutionPath : solution.error);
    // Only the error of the parse is used. The map goes into the assets as the text that was read,
    // not as a rewritten form of the parsed data.
    if (auto parsed = ReadLevelData::ParseLevelMap(*mapText, *file); !parsed) return Refuse(parsed.error());

    const std::string mapRelative = std::string(ReadLevelData::kLevelMapFolder) + "/" + *shape + ".json";
    const std::string solutionRelative = "Solutions/" + *shape + ".json";
    const std::optional<std::string> table = fs::ReadText(fs::Join(*assets, kLevelTable));
    if (!table) return Refuse("cannot read " + std::string(kLevelTable) + " in " + *assets);
    bool existed = false;
    const std::optional<std::string> newTable = UpdateLevelTable(*table, *shape, *settings, existed, why);
    if (!newTable) return Refuse(why);
    // Either trace of the level, a table row or a map file, is enough to ask for --replace.
    if (!replace && (existed || fs::Exists(fs::Join(*assets, mapRelative))))
        return Refuse("level map " + *shape + " exists; --replace puts the new one in its place");

    // The reference solution names the shipped map it now plays.
    editor::SolutionRecord record;
    record.note = solution.script->note;
    record.levelKey = "shape";
    record.levelName = *shape;
    record.railNum = settings->railNum;
    record.starRating = settings->starRating;
    record.piecesUsed = solution.script->piecesUsed.value_or(0);
    record.actions = solution.script->actions;
    // The moves below follow this order, so the table with the new row arrives only after the map
    // and the solution it refers to.
    const std::vector<std::pair<std::string, std::string>> files{
        {mapRelative, *mapText},
        {solutionRelative, editor::WriteSolutionText(record)},
        {kLevelTable, *newTable}};

    // Everything is tried on a copy beside the folder, on the same file system, so the moves below are
    // renames.
    Staging staging;
    // mkdtemp overwrites the X characters in place, so the string must be writable and holds the
    // real folder name afterwards.
    std::string pattern = fs::Join(fs::Parent(*assets), ".quillo-import-XXXXXX");
    if (!::mkdtemp(pattern.data())) return Refuse("cannot make a staging folder beside " + *assets);
    staging.folder = pattern;
    const std::string stage = fs::Join(staging.folder, "assets");
    if (!CopyTree(*assets, stage)) return Refuse("cannot copy " + *assets + " to stage the import");
    for (const auto& [relative, bytes] : files) {
        const platform::WriteOutcome written = platform::WriteFileUnder(stage, relative, bytes);
        if (!written.ok) return Refuse(written.error);
    }
    // The check covers the whole staged folder, so a problem elsewhere in the assets also stops
    // the import.
    CheckReport report = CheckAssets(stage);
    if (!report.problems.empty()) {
        for (const std::string& line : report.problems)
            std::printf("problem: %s\n", line.c_str());
        return Refuse("the assets with the new level do not pass check");
    }
    std::printf("check: all well; validating every reference solution\n");
    // Output may be buffered; flushing shows the line before the validation begins.
    std::fflush(stdout);
    // The first element stands in for the command name, as in args above.
    if (ValidateCommand({"validate", stage}) != 0)
        return Refuse("the assets with the new level do not pass validate");

    // Move the staged files in; the old ones are kept until all three are in place, and put back if one
    // move fails.
    std::vector<std::pair<std::string, std::string>> moved;  // target, its kept old copy ("" if none)
    bool failed = false;
    for (const auto& [relative, bytes] : files) {
        const std::string target = fs::Join(*assets, relative);
        // One entry is added to moved per finished file, so the kept copies are old-0, old-1 and
        // old-2 and cannot overwrite each other.
        const std::string kept = fs::Join(staging.folder, "old-" + std::to_string(moved.size()));
        const bool hadOld = fs::Exists(target);
        // The order matters: the old file is moved aside first, then the target's folder is made
        // for a chapter that is new, then the staged file goes in. A failure at one step skips the
        // later ones.
        if ((hadOld && !fs::Rename(target, kept)) || !fs::CreateDirectories(fs::Parent(target)) ||
            !fs::Rename(fs::Join(stage, relative), target)) {
            // The file that failed is not in moved yet, so it is handled here. If moving the old
            // file aside was what failed, the target still exists and is left alone.
            if (hadOld && !fs::Exists(target)) fs::Rename(kept, target);
            failed = true;
            break;
        }
        moved.emplace_back(target, hadOld ? kept : "");
    }
    if (failed) {
        // Undoes the finished files, last one first: a file that is new is removed, and a replaced
        // one gets its old copy back.
        for (auto it = moved.rbegin(); it != moved.rend(); ++it) {
            if (it->second.empty())
                fs::Remove(it->first);
            else
                fs::Rename(it->second, it->first);
        }
        return Refuse("a file could not be moved into " + *assets + "; the folder is as it was");
    }
    for (const auto& [target, kept] : moved)
        std::printf("wrote %s\n", target.c_str());
    std::printf("imported %s as %s\n", file->c_str(), shape->c_str());
    return 0;
}

}  // namespace quillo::tools
