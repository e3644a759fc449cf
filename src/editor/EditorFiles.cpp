/*
 * Saves edited levels and sceneries as JSON files and reads a level's settings back. Both save
 * functions check the name, produce the text, parse it with the game's own reader, compare the
 * result with the edited document and collect its problems. Only when nothing is wrong does
 * WriteAll touch the disk. A level becomes a map, a settings file and, when given, a solution,
 * side by side under names that SettingsPathFor and SolutionPathFor can rebuild from the map path.
 */
#include "editor/EditorFiles.h"

#include <nlohmann/json.hpp>

#include "gameplay/core/ReadLevelData.h"
#include "platform/FileSystem.h"
#include "platform/FileWriter.h"

namespace quillo::editor {
namespace {

// Accepts 1 to 64 ASCII letters, digits, underscores or hyphens. A dot fails, so neither \"..\"
// nor \"map.json\" is a name part.
bool IsNamePart(std::string_view part) {
    if (part.empty() || part.size() > 64) return false;
    for (char c : part)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
              c == '-'))
            return false;
    return true;
}

// The empty case needs its own test, since the loop would accept it. IsChapterShape relies on this
// before it reads chapter[0].
bool AllDigits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// \"Chapter1/Level01\" gives \"Level01\"; a name without a slash comes back whole.
std::string BaseName(std::string_view name) {
    const size_t slash = name.rfind('/');
    return std::string(slash == std::string_view::npos ? name : name.substr(slash + 1));
}

// The size test keeps the subtraction from wrapping and leaves a bare \".json\" as it is.
std::string StripJson(const std::string& path) {
    return path.size() > 5 && path.compare(path.size() - 5, 5, ".json") == 0 ? path.substr(0, path.size() - 5)
                                                                             : path;
}

// Writes every file or, at the first that fails, reports it; files are independent saves of one edit.
SaveOutcome WriteAll(const std::string& folder,
                     const std::vector<std::pair<std::string, std::string>>& files) {
    SaveOutcome outcome;
    for (const auto& [relative, bytes] : files) {
        const platform::WriteOutcome written = platform::WriteFileUnder(folder, relative, bytes);
        if (!written.ok) {
            // Files written before the failure stay on disk and are listed in outcome.written, so
            // a failed save can still have replaced the map.
            outcome.problems.push_back(written.error);
            return outcome;
        }
        outcome.written.push_back(platform::fs::Join(folder, relative));
    }
    outcome.ok = true;
    return outcome;
}

}  // namespace

std::string EditorFolder(const std::string& dataDir) {
    return platform::fs::Join(dataDir, "editor");
}

// Splits at the first slash. In \"a/b/c\" the second part still holds a slash and fails, and
// \"a/\" fails on its empty part.
bool IsEditorName(std::string_view name) {
    const size_t slash = name.find('/');
    if (slash == std::string_view::npos) return IsNamePart(name);
    return IsNamePart(name.substr(0, slash)) && IsNamePart(name.substr(slash + 1));
}

// Accepts chapters 1 to 999 without leading zeros and exactly two level digits:
// \"Chapter12/Level05\" passes, while \"Chapter012/Level05\" and \"Chapter1/Level5\" do not.
bool IsChapterShape(std::string_view shape) {
    constexpr std::string_view kChapter = "Chapter";
    constexpr std::string_view kLevel = "/Level";
    if (shape.substr(0, kChapter.size()) != kChapter) return false;
    const size_t slash = shape.find('/');
    if (slash == std::string_view::npos) return false;
    // The matched prefix has no slash in it, so slash is at least kChapter.size() and the length
    // cannot wrap. \"Chapter/Level01\" leaves an empty number, which AllDigits refuses.
    const std::string_view chapter = shape.substr(kChapter.size(), slash - kChapter.size());
    if (!AllDigits(chapter) || chapter.size() > 3 || chapter[0] == '0') return false;
    if (shape.substr(slash, kLevel.size()) != kLevel) return false;
    const std::string_view level = shape.substr(slash + kLevel.size());
    return level.size() == 2 && AllDigits(level);
}

SaveOutcome SaveLevel(const std::string& folder, std::string_view name, const LevelEdit& edit,
                      const std::optional<SolutionRecord>& solution) {
    SaveOutcome outcome;
    if (!IsEditorName(name)) {
        outcome.problems.push_back("\"" + std::string(name) +
                                   "\" is not a level name (letters, digits, _ and -, at most one /)");
        return outcome;
    }
    const std::string file = std::string(name) + ".json";
    // The same string is checked and later written, so what was validated is what lands on disk.
    const std::string text = edit.MapText();
    // What the game will read: the text goes through its reader and checker before anything is written.
    auto parsed = ReadLevelData::ParseLevelMapRecord(text, file);
    if (!parsed) {
        outcome.problems.push_back(parsed.error());
        return outcome;
    }
    // Text can parse and still have lost something; comparing with the edited map catches that.
    if (!(parsed.value() == edit.Map()))
        outcome.problems.push_back(file + ": the written map does not read back as the edited one");
    // A failed comparison does not return at once, so its message and the document's own problems
    // are reported together.
    for (std::string& line : edit.Problems(file))
        outcome.problems.push_back(std::move(line));
    if (!outcome.problems.empty()) return outcome;

    std::vector<std::pair<std::string, std::string>> files{
        {file, text},
        {std::string(name) + ".level.json", WriteLevelSettings({edit.RailNum(), edit.StarRating()})}};
    if (solution) {
        // Works on a copy because the caller's record is const. The key, name and budget are
        // overwritten so that the solution agrees with the map and settings saved beside it.
        SolutionRecord record = *solution;
        record.levelKey = "map";
        record.levelName = BaseName(name) + ".json";
        record.railNum = edit.RailNum();
        record.starRating = edit.StarRating();
        files.emplace_back(std::string(name) + ".solution.json", WriteSolutionText(record));
    }
    return WriteAll(folder, files);
}

// Follows the same steps as SaveLevel but writes a single file, with no settings or solution.
SaveOutcome SaveScenery(const std::string& folder, std::string_view name, const SceneEdit& edit) {
    SaveOutcome outcome;
    if (!IsEditorName(name)) {
        outcome.problems.push_back("\"" + std::string(name) +
                                   "\" is not a scenery name (letters, digits, _ and -, at most one /)");
        return outcome;
    }
    const std::string file = std::string(name) + ".json";
    const std::string text = edit.SceneText();
    auto parsed = ReadLevelData::ParseSceneRecord(text, file);
    if (!parsed) {
        outcome.problems.push_back(parsed.error());
        return outcome;
    }
    if (!(parsed.value() == edit.Scene()))
        outcome.problems.push_back(file + ": the written scenery does not read back as the edited one");
    for (std::string& line : edit.Problems(file))
        outcome.problems.push_back(std::move(line));
    if (!outcome.problems.empty()) return outcome;
    return WriteAll(folder, {{file, text}});
}

// Settings of 12 and {8, 10, 12} become {\"RailNum\": 12, \"StarRating\": [8, 10, 12]}. No limits
// are checked here, while ReadLevelSettings insists on three stars.
std::string WriteLevelSettings(const LevelSettings& settings) {
    std::string stars;
    for (size_t i = 0; i < settings.starRating.size(); ++i)
        stars += (i ? ", " : "") + std::to_string(settings.starRating[i]);
    return "{\"RailNum\": " + std::to_string(settings.railNum) + ", \"StarRating\": [" + stars + "]}\n";
}

// On failure it sets why and returns nothing; on success why is left untouched. Other keys in the
// object are ignored.
std::optional<LevelSettings> ReadLevelSettings(std::string_view text, std::string& why) {
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        why = "not a JSON object";
        return std::nullopt;
    }
    LevelSettings settings;
    auto rail = j.find("RailNum");
    // The type is tested before the value is read, and the range is checked in 64 bits, so the
    // later narrowing fits. 0 and 10000 pass; 10001 does not.
    if (rail == j.end() || !rail->is_number_integer() || rail->get<std::int64_t>() < 0 ||
        rail->get<std::int64_t>() > 10000) {
        why = "\"RailNum\" must be a count of pieces";
        return std::nullopt;
    }
    settings.railNum = rail->get<std::int32_t>();
    auto stars = j.find("StarRating");
    if (stars == j.end() || !stars->is_array() || stars->size() != 3) {
        why = "\"StarRating\" must be three counts";
        return std::nullopt;
    }
    for (const auto& s : *stars) {
        // Each count has the same limits as RailNum; their order relative to one another is not
        // checked.
        if (!s.is_number_integer() || s.get<std::int64_t>() < 0 || s.get<std::int64_t>() > 10000) {
            why = "\"StarRating\" must be three counts";
            return std::nullopt;
        }
        settings.starRating.push_back(s.get<std::int32_t>());
    }
    return settings;
}

// \"a/b.json\" and \"a/b\" both give \"a/b.level.json\", the suffix SaveLevel uses.
std::string SettingsPathFor(const std::string& mapPath) {
    return StripJson(mapPath) + ".level.json";
}
std::string SolutionPathFor(const std::string& mapPath) {
    return StripJson(mapPath) + ".solution.json";
}

}  // namespace quillo::editor
