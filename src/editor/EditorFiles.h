#pragma once
// Where the editors keep their work and how they save it. Saves go below the player's data folder in
// "editor/", beside the per-version folder, so an edited map can never shadow a shipped one; putting a
// level into an assets folder is the level tool's "import". A save re-reads what it is about to write
// with the game's own reader and checks it: with any problem nothing at all is written. Every file is
// written atomically (a fresh temporary name, synced, renamed).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/LevelEdit.h"
#include "editor/SceneEdit.h"
#include "editor/SolutionText.h"

namespace quillo::editor {

// dataDir/editor.
std::string EditorFolder(const std::string& dataDir);

// A name the editor saves under: one or two parts of letters, digits, '_' and '-' joined by '/'
// ("Chapter1/Level01", "Bridges").
bool IsEditorName(std::string_view name);

// The shape of a shipped chapter level: "ChapterN/LevelMM".
bool IsChapterShape(std::string_view shape);

struct SaveOutcome {
    bool ok = false;
    std::vector<std::string> problems;  // why nothing was written
    std::vector<std::string> written;   // paths, when ok
};

// Saves name.json (the map), name.level.json (budget and thresholds) and, when given, name.solution.json
// (the reference solution, naming the map beside it).
SaveOutcome SaveLevel(const std::string& folder, std::string_view name, const LevelEdit& edit,
                      const std::optional<SolutionRecord>& solution);
// Saves name.json, a scenery file.
SaveOutcome SaveScenery(const std::string& folder, std::string_view name, const SceneEdit& edit);

struct LevelSettings {
    std::int32_t railNum = 0;
    std::vector<std::int32_t> starRating;
};
std::string WriteLevelSettings(const LevelSettings& settings);
// Nothing, with why filled, for a text that is not such a file.
std::optional<LevelSettings> ReadLevelSettings(std::string_view text, std::string& why);

// The settings file and solution file that go with a saved map file ("X.json" -> "X.level.json").
std::string SettingsPathFor(const std::string& mapPath);
std::string SolutionPathFor(const std::string& mapPath);

}  // namespace quillo::editor
