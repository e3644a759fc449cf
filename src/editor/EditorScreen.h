#pragma once
// The level editor and the scenery editor as a screen of the game's window. The board is the game's own
// board view, rebuilt from the edited map after every change; the scenery editor draws its grid with
// the board's footprint over it. Mouse and keys become document operations (LevelEdit, SceneEdit), so
// the screen holds only what the designer is in the middle of: the tool, a drag, a prompt, a test-play.
// Test-play runs the real game controller on the edited map with the records in memory; nothing the
// player keeps (energy, stars, progress) is touched.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "editor/LevelEdit.h"
#include "editor/SceneEdit.h"
#include "editor/SolutionText.h"
#include "gameplay/input/PlayerAction.h"
#include "platform/app/AppHost.h"
#include "platform/ui/PointerEvents.h"

namespace quillo {
class GameScope;
}

namespace quillo::editor {

// What a headless replay of test-play actions found.
struct PlayCheck {
    bool won = false;
    std::int32_t stars = 0;
    std::int32_t piecesUsed = 0;
    std::string error;
};

// What the screen asks of the level tools (the app fills them).
struct EditorHooks {
    std::function<PlayCheck(const MapInfo& map, std::int32_t railNum, const std::vector<std::int32_t>& stars,
                            const std::vector<PlayerAction>& actions)>
        replay;
    // The par line for the status ("4 pieces" or why there is none).
    std::function<std::string(const MapInfo& map, std::int32_t railNum,
                              const std::vector<std::int32_t>& stars)>
        par;
    // Puts a level's share code on the system clipboard.
    std::function<void(const std::string& text)> copyText;
};

class EditorScreen {
public:
    enum class Mode { Level, Scenery, TestPlay, Prompt };

    EditorScreen(GameScope& scope, std::string dataDir, EditorHooks hooks);
    ~EditorScreen();
    EditorScreen(const EditorScreen&) = delete;
    EditorScreen& operator=(const EditorScreen&) = delete;

    // Builds the screen and opens target: empty for a new board, a map file, an editor save or the
    // shape of a shipped level. What is wrong when it cannot be opened.
    std::optional<std::string> Open(const std::string& target);

    bool OnChord(const platform::KeyChord& chord);
    void OnRightClick(glm::vec2 screen);
    void OnPointer(platform::ui::PointerEventType type, const platform::ui::PointerEventData& data);
    // Once a frame: watches a test-play for its win.
    void Update();

    bool QuitRequested() const { return _quit; }
    Mode CurrentMode() const { return _mode; }
    const LevelEdit& Level() const { return _level; }
    const SceneEdit& Scenery() const { return _scenery; }
    const std::string& Message() const { return _message; }

private:
    struct Ui;
    enum class PromptKind { NewSize, Open, SaveAs, Discard };

    std::optional<std::string> Load(const std::string& target);
    void LoadScenery(const std::string& sceneName);
    void Rebuild();
    void ShowBoard(const MapInfo& map);
    void Refresh();
    void RefreshScenery();
    void BuildSceneryGrid();
    void ShowSceneryGrid(bool shown);
    void Report(const EditResult& result);

    bool LevelKey(const platform::KeyChord& chord);
    bool SceneryKey(const platform::KeyChord& chord);
    bool TestPlayKey(const platform::KeyChord& chord);
    bool PromptKey(const platform::KeyChord& chord);
    void Ask(PromptKind kind, std::string text, std::function<void(const std::string&)> then);
    void AskDiscard(std::function<void()> then);

    void LevelPress(Vec2i cell);
    std::optional<Vec2i> BoardCell(glm::vec2 screen) const;
    std::optional<Vec2i> SceneryCell(glm::vec2 screen) const;

    // Ctrl+C: the share code of the board as edited, the same code quillo-level encode prints.
    void CopyCode();
    void StartTestPlay();
    void EndTestPlay();
    void Save(bool askName);

    GameScope& _scope;
    std::string _dataDir;
    EditorHooks _hooks;
    std::unique_ptr<Ui> _ui;

    LevelEdit _level;
    SceneEdit _scenery;
    std::string _name;         // the save name; empty until asked
    std::string _sceneryName;  // the scenery's save name
    Mode _mode = Mode::Level;
    Mode _promptReturn = Mode::Level;
    bool _quit = false;
    std::string _message;
    std::string _par = "(P works it out)";

    // The palette.
    int _tool = 2;
    PieceProps _props{TrackType::VerticalTrack, TrackFunctionType::Normal, TrackColor::Color_1, Direction::Up,
                      false};
    Direction _carDirection = Direction::Up;
    std::int32_t _carNumber = -1;  // below 0: the next free number
    int _sceneTool = 1;
    std::optional<Vec2i> _selected;  // the decoration the arrow keys move

    // A drag with the piece tool.
    std::vector<Vec2i> _drag;

    // The prompt.
    PromptKind _promptKind = PromptKind::NewSize;
    std::string _promptText;
    std::string _promptBuffer;
    std::function<void(const std::string&)> _promptThen;

    // Test-play: the actions so far, a win waiting to be kept, and the solution kept for the map.
    std::vector<PlayerAction> _actions;
    std::vector<Vec2i> _playPath;
    bool _playPressed = false;
    bool _winSeen = false;
    std::optional<SolutionRecord> _candidate;
    std::optional<SolutionRecord> _kept;
    std::optional<LevelEdit::State> _keptFor;
};

}  // namespace quillo::editor
