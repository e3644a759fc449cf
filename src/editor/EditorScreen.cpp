/*
 * Runs the level editor's screen: it turns pointer events and key chords into edits of a level and
 * a scenery, and shows the result through the game's own board. The current mode decides who gets
 * the input: the level, the scenery grid, a test-play, or a prompt that keeps a callback until it
 * is answered. Edits go through Report, which sets the message and calls Rebuild to load the board
 * again and refresh the texts. A test-play records the player's actions, and a win is replayed
 * from that record before it may be kept as the reference solution. Open has to succeed before
 * input is passed in, because it builds the nodes and connects the gesture logic.
 */
#include "editor/EditorScreen.h"

#include <algorithm>
#include <map>

#include "economy/ConfigManager.h"
#include "editor/EditorFiles.h"
#include "gameplay/core/BoardSpace.h"
#include "gameplay/core/EnumNames.h"
#include "gameplay/core/GameManager.h"
#include "gameplay/core/GameScope.h"
#include "gameplay/core/Level.h"
#include "gameplay/core/ReadLevelData.h"
#include "gameplay/core/Routing.h"
#include "gameplay/core/ShareCode.h"
#include "gameplay/input/BoardGesture.h"
#include "gameplay/input/MouseTouchListening.h"
#include "gameplay/input/ReplayScript.h"
#include "platform/Component.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/render/Camera.h"
#include "platform/ui/PointerInput.h"
#include "platform/ui/UIRoot.h"
#include "screens/GameSceneSetup.h"
#include "ui/SceneMgr.h"
#include "ui/UIKit.h"

namespace quillo::editor {
namespace {

using platform::KeyChord;
using SceneNode = platform::SceneObject;
using platform::ui::PointerEventData;
using platform::ui::PointerEventType;
namespace uk = uikit;

// The screen is registered under this name and its 3D half under the same name with "3D" added, so
// both templates follow a change made here.
constexpr const char* kScreen = "EditorScene";
// The two bands frame the free area for the board. ShowBoard scales them by screen height / 1920,
// and the position of the scenery grid in Open is worked out from them too.
constexpr float kTopBand = 330.0f;  // canvas units of the 1080 x 1920 reference screen
constexpr float kBottomBand = 420.0f;

// Takes the board's pointer events for the editor (the game's board input is not on this screen).
class EditorBoardInput : public platform::Component {
public:
    // The callback made in Open captures the EditorScreen by pointer, so the screen object has to
    // stay alive for as long as this component can receive events.
    explicit EditorBoardInput(platform::ui::PointerInput::BoardCallback callback)
        : _callback(std::move(callback)) {}
    void Awake() override { platform::ui::UIRoot::Get(scene()).pointer().SetBoardArea(this, _callback); }
    // Looks the UI root up with Find and tests the result, because during teardown there may be no
    // root left to give the area back to.
    void OnDestroy() override {
        if (auto* ui = platform::ui::UIRoot::Find(scene())) ui->pointer().ClearBoardArea(this);
    }

private:
    platform::ui::PointerInput::BoardCallback _callback;
};

// The drag and tap records of a test-play, fed through the same gesture logic as the game's board.
class RecordingTarget : public IBoardInputTarget {
public:
    // Keeps no record itself: it passes finished gestures on to the game, while OnPointer builds
    // the list of actions beside it. The game is held by reference and must outlive this object.
    explicit RecordingTarget(GameManager& game) : _game(game) {}
    void OnNodeDrag(const std::vector<Vec2i>& path) override { _game.OnNodeDrag(path); }
    void OnNodeClick(Vec2i cell) override { _game.OnNodeClick(cell); }

private:
    GameManager& _game;
};

SceneNode* BuildScreen(platform::Scene& scene, SceneNode* parent) {
    return &uk::AddFill(scene, parent, kScreen)->sceneObject();
}

// The node names and their nesting are a contract with Open, which looks the roots up by paths
// such as "MapRoot/TrackRoot". Renaming or moving a node here means changing the path there as
// well.
SceneNode* BuildScreen3D(platform::Scene& scene, SceneNode* parent) {
    SceneNode* half = scene.CreateObject(std::string(kScreen) + "3D", parent);
    SceneNode* map = scene.CreateObject("MapRoot", half);
    scene.CreateObject("ControlAreaRoot", map);
    scene.CreateObject("ElementRoot", map);
    scene.CreateObject("TrackRoot", map);
    scene.CreateObject("SceneElementRoot", half);
    scene.CreateObject("ScenePriceRoot", half);
    return half;
}

// Tools are numbered like their keys, from 1, so entry 0 is only a filler. The range test comes
// before the array access and gives "?" for other numbers.
const char* ToolName(int tool) {
    static constexpr const char* kNames[] = {"", "stone", "piece", "car", "exit", "erase"};
    return tool >= 1 && tool <= 5 ? kNames[tool] : "?";
}

const char* SceneToolName(int tool) {
    static constexpr const char* kNames[] = {"",      "tree 1", "tree 2",        "water",
                                             "stone", "erase",  "board position"};
    return tool >= 1 && tool <= 6 ? kNames[tool] : "?";
}

// The type's numeric value is the index, so the names have to stay in the order of TrackType. A
// negative value becomes a huge size_t in the cast and ends up as "?" as well.
const char* ShapeName(TrackType type) {
    static constexpr const char* kNames[] = {
        "HorizontalTrack", "VerticalTrack", "RotateR_U", "RotateR_D", "RotateL_D", "RotateL_U", "L_R_U_1",
        "L_R_U_2",         "L_R_D_1",       "L_R_D_2",   "U_D_L_1",   "U_D_L_2",   "U_D_R_1",   "U_D_R_2"};
    const auto i = static_cast<size_t>(type);
    return i < std::size(kNames) ? kNames[i] : "?";
}

// Cycles Left, Right, Up, Down and back to Left. The default branch also takes a direction outside
// these four, so such a value re-enters the cycle at Left.
Direction NextSide(Direction d) {
    switch (d) {
        case Direction::Left:
            return Direction::Right;
        case Direction::Right:
            return Direction::Up;
        case Direction::Up:
            return Direction::Down;
        default:
            return Direction::Left;
    }
}

std::string ColourText(TrackColor color) {
    return color == TrackColor::NotFixed ? "ordinary"
                                         : "fixed colour " + std::to_string(static_cast<int>(color));
}

// A map the board view can always show: whatever the reader refuses is left out of the picture (the
// status line names it), and an exit without a piece stands on a shown one.
MapInfo DisplayMap(const LevelEdit& edit) {
    // Works on a copy, so the repairs below change the picture and leave the edited level with its
    // problems. A map the reader accepts is returned as it is.
    MapInfo map = edit.Map();
    if (ReadLevelData::FindMapProblems(map, "").empty()) return map;
    std::map<TrackColor, int> tunnels;
    for (const auto& piece : map.TracksInMap)
        if (piece.FunctionType == TrackFunctionType::Tunnel) ++tunnels[piece.TrackColor];
    // A tunnel is drawn as a normal piece when its colour does not occur on exactly two tunnels,
    // or when its mouth is not an exit of its shape. With three tunnels of one colour, for
    // example, all three are shown as normal pieces.
    for (auto& piece : map.TracksInMap)
        if (piece.FunctionType == TrackFunctionType::Tunnel &&
            (tunnels[piece.TrackColor] != 2 || !routing::HasExit(piece.TrackType, piece.TunnelDirection)))
            piece.FunctionType = TrackFunctionType::Normal;
    // Captures the map by reference, so it sees the pieces as they are at the moment of each call.
    const auto hasPiece = [&](Vec2i c) {
        return std::any_of(map.TracksInMap.begin(), map.TracksInMap.end(),
                           [&](const TracksInMap& p) { return p.Position == c; });
    };
    // A car is dropped from the picture when no piece lies on its cell.
    std::erase_if(map.TrainsInMap, [&](const TrainsInMap& car) { return !hasPiece(car.Position); });
    const Vec2i exit = edit.HasExit() ? Vec2i{map.ExitX, map.ExitY} : Vec2i{0, 0};
    map.ExitX = exit.x;
    map.ExitY = exit.y;
    if (!hasPiece(exit)) {
        // A stone on the exit cell has to go first, or the cell would hold both the stone and the
        // piece added next.
        std::erase_if(map.ObstaclesInMap, [&](const ObstaclesInMap& s) { return s.Position == exit; });
        map.TracksInMap.push_back({exit, TrackType::VerticalTrack, TrackFunctionType::Normal, Direction::None,
                                   TrackColor::NotFixed, false});
    }
    return map;
}

// The scenery cells the board (and the engine's rows) cover.
bool UnderBoard(Vec2i cell, Vec2i mapIndex, const MapInfo& map) {
    // Integer division rounds the half size up, so sizes 5 and 6 both reach 3 cells to each side;
    // the rows get one more at both ends. A 6 x 6 map marked at (6, 6) covers columns 3 to 9 and
    // rows 2 to 10, borders included.
    const int left = mapIndex.x - (map.MapX + 1) / 2, right = mapIndex.x + (map.MapX + 1) / 2;
    const int bottom = mapIndex.y - (map.MapY + 1) / 2 - 1, top = mapIndex.y + (map.MapY + 1) / 2 + 1;
    return cell.x >= left && cell.x <= right && cell.y >= bottom && cell.y <= top;
}

std::string StripJson(std::string name) {
    // The length test makes the subtraction valid and also leaves a bare ".json" alone, so a name
    // is never cut down to nothing. "Level01.json" becomes "Level01".
    if (name.size() > 5 && name.compare(name.size() - 5, 5, ".json") == 0) name.resize(name.size() - 5);
    return name;
}

}  // namespace

// The screen's nodes and what belongs to them. cells and marks run in parallel, row by row from y
// = 0, so cell (x, y) is at y * gridSize.x + x in both. gridSize is the size the tiles were built
// for, which may lag behind the scenery until BuildSceneryGrid runs. gesture is given a plain
// pointer to the object that target owns.
struct EditorScreen::Ui {
    platform::Ref<SceneNode> screen;
    platform::Ref<SceneNode> grid;
    platform::Ref<platform::ui::Text> title, palette, status, message;
    std::vector<platform::Ref<platform::ui::Image>> cells;
    std::vector<platform::Ref<platform::ui::Text>> marks;
    Vec2i gridSize{0, 0};
    GameRoots roots;
    BoardGesture gesture;
    std::unique_ptr<RecordingTarget> target;
};

EditorScreen::EditorScreen(GameScope& scope, std::string dataDir, EditorHooks hooks)
    : _scope(scope), _dataDir(std::move(dataDir)), _hooks(std::move(hooks)), _ui(std::make_unique<Ui>()) {}

// Defined here, where Ui is a complete type: the unique_ptr has to be able to delete it, which a
// header with just the forward declaration could not do.
EditorScreen::~EditorScreen() = default;

// Builds the screen, hands its roots to the game, connects the input and loads the target. Returns
// an error text, or nothing on success. The order matters: Load and Rebuild need the game's roots
// and the text nodes to exist already.
std::optional<std::string> EditorScreen::Open(const std::string& target) {
    platform::Runtime& runtime = _scope.Runtime();
    platform::Scene& scene = runtime.scene();
    // Registers both templates once per resource store, so a second Open does not register them
    // again.
    if (!runtime.resources().HasTemplate(kScreen)) {
        runtime.resources().RegisterTemplate(kScreen, BuildScreen);
        runtime.resources().RegisterTemplate(std::string(kScreen) + "3D", BuildScreen3D);
    }
    SceneNode* screen = SceneMgr::LoadScene3D(kScreen);
    SceneNode* half = SceneMgr::GetCur3DScene();
    if (!screen || !half) return std::string("the editor screen cannot be built");
    _ui->screen = screen;
    GameRoots& roots = _ui->roots;
    roots.mapRoot = half->Find("MapRoot");
    roots.controlAreaRoot = half->Find("MapRoot/ControlAreaRoot");
    roots.elementRoot = half->Find("MapRoot/ElementRoot");
    roots.trackRoot = half->Find("MapRoot/TrackRoot");
    roots.sceneElementRoot = half->Find("SceneElementRoot");
    roots.scenePriceRoot = half->Find("ScenePriceRoot");
    GameManager& game = _scope.Game();
    game.Init(roots);
    GameCamera(scene);
    roots.controlAreaRoot.Get()->AddComponent<EditorBoardInput>(
        [this](PointerEventType type, const PointerEventData& data) { OnPointer(type, data); });
    // The new target is created before the gesture logic gets its address. Replacing target later
    // without calling SetTarget again would leave the gesture with a dangling pointer.
    _ui->target = std::make_unique<RecordingTarget>(game);
    _ui->gesture.SetTarget(_ui->target.get());

    // The bands: title and palette on top, status and message below.
    SceneNode& top = uk::AddRect(scene, screen, "TopBand", {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f},
                                 {0.0f, kTopBand}, {0.0f, 0.0f})
                         ->sceneObject();
    uk::AddImage(top, {0.12f, 0.10f, 0.08f, 0.85f}, false);
    SceneNode& title = uk::AddRect(scene, &top, "Title", {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f},
                                   {-40.0f, 80.0f}, {0.0f, -10.0f})
                           ->sceneObject();
    _ui->title =
        uk::AddText(title, "", uk::font::kSmall, uk::palette::kWhite, platform::ui::TextAnchor::MiddleLeft);
    SceneNode& palette = uk::AddRect(scene, &top, "Palette", {0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.0f},
                                     {-40.0f, -100.0f}, {0.0f, 10.0f})
                             ->sceneObject();
    _ui->palette =
        uk::AddText(palette, "", 34, {1.0f, 0.9f, 0.7f, 1.0f}, platform::ui::TextAnchor::UpperLeft);
    SceneNode& bottom = uk::AddRect(scene, screen, "BottomBand", {0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f},
                                    {0.0f, kBottomBand}, {0.0f, 0.0f})
                            ->sceneObject();
    uk::AddImage(bottom, {0.12f, 0.10f, 0.08f, 0.85f}, false);
    SceneNode& status = uk::AddRect(scene, &bottom, "Status", {0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 1.0f},
                                    {-40.0f, -120.0f}, {0.0f, -10.0f})
                            ->sceneObject();
    _ui->status = uk::AddText(status, "", 32, uk::palette::kWhite, platform::ui::TextAnchor::UpperLeft);
    SceneNode& message = uk::AddRect(scene, &bottom, "Message", {0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f},
                                     {-40.0f, 100.0f}, {0.0f, 10.0f})
                             ->sceneObject();
    _ui->message =
        uk::AddText(message, "", 32, {1.0f, 0.8f, 0.45f, 1.0f}, platform::ui::TextAnchor::MiddleLeft);
    // The grid fits between the bands: 1920 - 330 - 420 leaves 1170 units of height, of which it
    // takes 1100. The free area's middle lies (420 - 330) / 2 = 45 units above the screen's
    // middle, hence the offset. BuildSceneryGrid repeats the 1000 x 1100, so both places have to
    // change together.
    _ui->grid = &uk::AddRect(scene, screen, "SceneryGrid", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                             {1000.0f, 1100.0f}, {0.0f, 45.0f})
                     ->sceneObject();
    uk::AddImage(*_ui->grid.Get(), {0.10f, 0.16f, 0.10f, 1.0f}, false);
    _ui->grid.Get()->SetActive(false);

    // A target that cannot be loaded ends Open here, before a board is shown.
    if (auto error = Load(target)) return error;
    Rebuild();
    return std::nullopt;
}

// Replaces the level, its name, its solution and its scenery by what the target names. The new
// data is gathered in local variables first; the error returns come before the first member is
// changed, so a failed Ctrl+O leaves the open level as it was.
std::optional<std::string> EditorScreen::Load(const std::string& target) {
    const std::string folder = EditorFolder(_dataDir);
    std::optional<std::string> text;
    std::string file, name;
    std::optional<LevelSettings> settings;
    std::string sceneName;
    bool shipped = false;
    // An empty target means a fresh, unnamed level. The kept solution and the scenery are dropped
    // with the old level, since they belong to it.
    if (target.empty()) {
        _level = LevelEdit();
        _name.clear();
        _kept.reset();
        _keptFor.reset();
        _scenery = SceneEdit();
        _sceneryName.clear();
        return std::nullopt;
    }
    // The order decides what a target means: an existing file wins, then a save in the editor
    // folder, then a shipped level. "Chapter1/Level01" therefore opens the edited copy once there
    // is one, and the shipped map before that.
    if (platform::fs::Exists(target) && !platform::fs::IsDirectory(target)) {
        // A map file given by its path: saved in the editor folder under its own name.
        file = target;
        text = platform::fs::ReadText(target);
        const size_t slash = target.rfind('/');
        name = StripJson(slash == std::string::npos ? target : target.substr(slash + 1));
    } else if (IsEditorName(target) && platform::fs::Exists(platform::fs::Join(folder, target + ".json"))) {
        file = platform::fs::Join(folder, target + ".json");
        text = platform::fs::ReadText(file);
        name = target;
    } else if (IsEditorName(target)) {
        file = ReadLevelData::LevelMapPath(target);
        text = ReadLevelData::LoadText(_scope.Runtime().resources(), file);
        name = target;
        shipped = true;
        // A shipped level: its budget, thresholds and scenery come from the tables.
        for (const cfgLevelData& row : ConfigManager::cfgLevelData()) {
            if (row.LevelShape != target) continue;
            settings = LevelSettings{row.RailNum, row.StarRating};
            // ResourcesId counts from 1, so the scenery is at ResourcesId - 1; the tests keep 0,
            // negative values and values past the table out. An id of 1 reads shows[0]. When
            // several rows match, the last valid one decides.
            for (const cfgLevelFixed& fixed : ConfigManager::cfgLevelFixed()) {
                const auto& shows = ConfigManager::cfgTrainShow();
                if (fixed.LevelId == row.Id && fixed.ResourcesId >= 1 &&
                    static_cast<size_t>(fixed.ResourcesId) <= shows.size())
                    sceneName = shows[static_cast<size_t>(fixed.ResourcesId) - 1].MapScene;
            }
            break;
        }
    } else {
        return "\"" + target + "\" is neither a map file nor a level name";
    }
    if (!text) return file + ": cannot read the level map";
    auto parsed = ReadLevelData::ParseLevelMapRecord(*text, file);
    if (!parsed) return parsed.error();
    // A map file or an editor save keeps its budget and its reference solution beside it.
    std::optional<SolutionRecord> solution;
    if (!shipped) {
        // A missing settings file is fine and falls back to the defaults below, but one that is
        // there and cannot be understood stops the load. Otherwise the next save could replace it
        // with zeros.
        if (auto beside = platform::fs::ReadText(SettingsPathFor(file))) {
            std::string why;
            settings = ReadLevelSettings(*beside, why);
            if (!settings) return SettingsPathFor(file) + ": " + why;
        }
        // Existence is tested first to tell "no solution" from "a solution that cannot be read":
        // the first loads normally, the second is reported as an error.
        if (platform::fs::Exists(SolutionPathFor(file))) {
            const ScriptResult script = ReadReplayScript(SolutionPathFor(file));
            if (!script.script) return script.error;
            solution =
                SolutionRecord{script.script->note,   "map", "", 0, {}, script.script->piecesUsed.value_or(0),
                               script.script->actions};
        }
    }
    if (!settings) settings = LevelSettings{0, {0, 0, 0}};
    _level.Load(std::move(parsed.value()), settings->railNum, settings->starRating);
    _name = name;
    _kept = solution;
    _keptFor.reset();
    // Remembers the exact level the solution belongs to. This has to come after _level.Load,
    // because the snapshot is taken from the loaded level. Save compares it with the level at that
    // time, so an edit sets the solution aside and undoing the edit makes it count again.
    if (solution) _keptFor = LevelEdit::State{_level.Map(), true, _level.RailNum(), _level.StarRating()};
    _scenery = SceneEdit();
    _sceneryName.clear();
    if (!sceneName.empty()) LoadScenery(sceneName);
    _message = "opened " + file;
    return std::nullopt;
}

// Fills the scenery from a saved copy or the shipped file. When neither can be read, or the text
// does not parse, the scenery stays as the caller left it, which after Load is an empty one.
void EditorScreen::LoadScenery(const std::string& sceneName) {
    // An edited copy in the editor folder comes before the shipped file.
    const std::string saved = platform::fs::Join(EditorFolder(_dataDir), "Scene/" + sceneName + ".json");
    std::optional<std::string> text = platform::fs::ReadText(saved);
    const std::string file = text ? saved : ReadLevelData::ScenePath(sceneName);
    if (!text) text = ReadLevelData::LoadText(_scope.Runtime().resources(), file);
    if (!text) return;
    auto parsed = ReadLevelData::ParseSceneRecord(*text, file);
    if (!parsed) {
        _message = parsed.error();
        return;
    }
    _scenery.Load(std::move(parsed.value()), *text);
    _sceneryName = sceneName;
}

// Loads the given map into the game and points the camera at it. The caller chooses the map:
// Rebuild passes the repaired DisplayMap, a test-play the real one. A refusal by the game goes
// into _message and the camera is left alone.
void EditorScreen::ShowBoard(const MapInfo& map) {
    cfgLevelData config;
    config.LevelShape = _name.empty() ? "new" : _name;
    config.RailNum = _level.RailNum();
    config.StarRating = _level.StarRating();
    SceneInfo scene;
    // An unmarked or faulty scenery is replaced by an empty one with room around the board. A 6 x
    // 6 map gets a 12 x 12 grid with the board at (6, 6), which holds the columns 3 to 9 and rows
    // 2 to 10 that UnderBoard gives.
    if (_scenery.HasBoard() && _scenery.Problems("").empty()) {
        scene = _scenery.Scene();
    } else {
        scene.MapX = map.MapX + 6;
        scene.MapY = map.MapY + 6;
        scene.mapIndex = {scene.MapX / 2, scene.MapY / 2};
    }
    GameManager& game = _scope.Game();
    if (auto error = game.InitGameWithMap(config, map, scene, true, false)) {
        _message = "the board cannot be shown: " + *error;
        return;
    }
    platform::Scene& s = _scope.Runtime().scene();
    const glm::vec2 size = platform::ui::UIRoot::Get(s).screenSize();
    // Turns canvas units into pixels. On a screen 960 pixels high the unit is 0.5, so the board's
    // area starts at 165 and is 960 - 375 = 585 pixels high.
    const float unit = size.y / 1920.0f;
    const platform::ui::Rect area{0.0f, kTopBand * unit, size.x, size.y - (kTopBand + kBottomBand) * unit};
    if (game.Level()) FrameBoard(GameCamera(s), _ui->roots, *game.Level(), size, area);
}

// Brings the picture in line with the data after a change. During a test-play the board is not
// loaded again, because that would throw away the pieces the player has laid; the texts are still
// refreshed.
void EditorScreen::Rebuild() {
    if (_mode != Mode::TestPlay) ShowBoard(DisplayMap(_level));
    Refresh();
}

// The common end of an edit. An accepted edit clears the old message and also the par, which was
// worked out for the level before the edit. The message is set before Rebuild so that a failure to
// show the board can still replace it.
void EditorScreen::Report(const EditResult& result) {
    _message = result.ok ? std::string() : result.message;
    if (result.ok) _par = "(P works it out)";
    Rebuild();
}

// Writes the texts anew from the current state and changes nothing in the level or the scenery, so
// it can be called at any time after Open has built the nodes.
void EditorScreen::Refresh() {
    // A prompt opened from the scenery still counts as scenery; otherwise the title and palette
    // would switch to the level while a name is being typed.
    const bool scenery = _mode == Mode::Scenery || (_mode == Mode::Prompt && _promptReturn == Mode::Scenery);
    const bool unsaved = _level.Dirty() || _scenery.Dirty();
    std::string title = scenery
                            ? "Scenery " + (_sceneryName.empty() ? std::string("(unnamed)") : _sceneryName)
                            : "Level " + (_name.empty() ? std::string("(unnamed)") : _name);
    title += std::string(unsaved ? "  * unsaved" : "") + (_mode == Mode::TestPlay ? "  TEST-PLAY" : "");
    if (_ui->title) _ui->title.Get()->SetText(title);

    std::string palette;
    if (_mode == Mode::TestPlay) {
        palette =
            "Space starts, drag lays, tap switches, X laying/deleting, R restarts (free), Escape back\n"
            "energy, stars and progress are not touched";
    } else if (scenery) {
        palette = std::string("tool ") + SceneToolName(_sceneTool) +
                  "  (1-4 tree/tree/water/stone, 5 erase, 6 board)  Tab level\n";
        // The selected cell is remembered by position, so its decoration may have been erased or
        // undone since. It is looked up again here and the line is left out when nothing is there.
        if (_selected)
            if (const SceneObject* item = _scenery.DecorationAt(*_selected))
                palette += "selected " + CellText(*_selected) + " offset " +
                           FloatText(item->OffSetPosition.x) + ", " + FloatText(item->OffSetPosition.y) +
                           " turn " + FloatText(item->OffSetRotation.z) + "  (arrows nudge, , . turn)";
    } else {
        palette = std::string("tool ") + ToolName(_tool) +
                  "  (1 stone 2 piece 3 car 4 exit 5 erase)  Tab scenery\n";
        palette += std::string("S shape ") + ShapeName(_props.shape) + "  F " +
                   TrackFunctionTypeName(_props.function) + "  C " + ColourText(_props.color) + "\n";
        palette += std::string("M mouth ") + DirectionName(_props.tunnel) + "  O railing " +
                   (_props.railingOpen ? "open" : "closed") + "  D car " + DirectionName(_carDirection) +
                   "  N number " + (_carNumber < 0 ? std::string("next") : std::to_string(_carNumber));
    }
    if (_ui->palette) _ui->palette.Get()->SetText(palette);

    std::string status;
    const std::string file = (_name.empty() ? std::string("new") : _name) + ".json";
    if (scenery) {
        const auto problems =
            _scenery.Problems((_sceneryName.empty() ? std::string("scenery") : _sceneryName) + ".json");
        status = "grid " + std::to_string(_scenery.Scene().MapX) + " x " +
                 std::to_string(_scenery.Scene().MapY) + ", board at " +
                 (_scenery.HasBoard() ? CellText(_scenery.Scene().mapIndex) : std::string("(unmarked)")) +
                 ", " + std::to_string(_scenery.Scene().SceneObjects.size()) + " decorations\n";
        for (size_t i = 0; i < problems.size() && i < 4; ++i)
            status += problems[i] + "\n";
        if (problems.empty()) status += "no problems\n";
    } else {
        const auto& stars = _level.StarRating();
        status = "budget " + std::to_string(_level.RailNum()) + "  stars";
        for (auto s : stars)
            status += " " + std::to_string(s);
        status += "  par " + _par +
                  (_kept && _keptFor && _keptFor->map == _level.Map() ? "  solution kept" : "") + "\n";
        const auto problems = _level.Problems(file);
        // Lists four problems at most, to keep the status within its band; with six problems the
        // last line reads "(2 more)".
        for (size_t i = 0; i < problems.size() && i < 4; ++i)
            status += problems[i] + "\n";
        if (problems.size() > 4) status += "(" + std::to_string(problems.size() - 4) + " more)\n";
        if (problems.empty()) status += "no problems\n";
    }
    if (_ui->status) _ui->status.Get()->SetText(status);
    // An open prompt takes the place of the message. The discard question is answered by a single
    // key, so it is shown without the typed text and the cursor mark.
    std::string line = _message;
    if (_mode == Mode::Prompt)
        line = _promptKind == PromptKind::Discard ? _promptText : _promptText + " " + _promptBuffer + "_";
    if (_ui->message) _ui->message.Get()->SetText(line);
    if (scenery) RefreshScenery();
}

void EditorScreen::ShowSceneryGrid(bool shown) {
    // The scenery grid stands alone: the board behind it would only show through the gaps.
    if (SceneNode* grid = _ui->grid.Get()) grid->SetActive(shown);
    for (SceneNode* root : {_ui->roots.mapRoot.Get(), _ui->roots.sceneElementRoot.Get()})
        if (root) root->SetActive(!shown);
}

// Makes one tile per scenery cell, and does so again only when the size has changed; colours and
// marks are left to RefreshScenery. That keeps a mere click from destroying and creating the whole
// grid.
void EditorScreen::BuildSceneryGrid() {
    SceneNode* grid = _ui->grid.Get();
    if (!grid) return;
    const Vec2i size{_scenery.Scene().MapX, _scenery.Scene().MapY};
    if (size == _ui->gridSize) return;
    // Takes the first child until none is left. The destruction has to be immediate: with a
    // delayed one the child count would not fall and the loop would not end.
    while (grid->ChildCount() > 0)
        _scope.Runtime().scene().DestroyImmediate(grid->Child(0));
    _ui->cells.clear();
    _ui->marks.clear();
    // Stored before the test for an empty size, so that an empty grid is remembered as built and
    // RefreshScenery's loops run over nothing.
    _ui->gridSize = size;
    if (size.x <= 0 || size.y <= 0) return;
    // The tighter side decides, which keeps the cells square. A 10 x 10 grid gets min(100, 110) =
    // 100 units per cell, with centres from -450 to 450 along each axis.
    const float cell = std::min(1000.0f / static_cast<float>(size.x), 1100.0f / static_cast<float>(size.y));
    platform::Scene& scene = _scope.Runtime().scene();
    for (int y = 0; y < size.y; ++y) {
        for (int x = 0; x < size.x; ++x) {
            const glm::vec2 centre{(static_cast<float>(x) - static_cast<float>(size.x - 1) * 0.5f) * cell,
                                   (static_cast<float>(y) - static_cast<float>(size.y - 1) * 0.5f) * cell};
            SceneNode& tile =
                uk::AddCentred(scene, grid, "(" + std::to_string(x) + "," + std::to_string(y) + ")",
                               {cell - 3.0f, cell - 3.0f}, centre)
                    ->sceneObject();
            _ui->cells.emplace_back(uk::AddImage(tile, {0.3f, 0.5f, 0.3f, 1.0f}, false));
            SceneNode& mark = uk::AddFill(scene, &tile, "Mark")->sceneObject();
            _ui->marks.emplace_back(uk::AddText(mark, "", 26, uk::palette::kWhite));
        }
    }
}

// Colours are laid over each other in a fixed order, the later one winning: grass, the board's
// footprint, the marked cell, the decoration. The selection comes last and only lightens what is
// there, so the kind of cell can still be told.
void EditorScreen::RefreshScenery() {
    BuildSceneryGrid();
    const SceneInfo& info = _scenery.Scene();
    for (int y = 0; y < _ui->gridSize.y; ++y) {
        for (int x = 0; x < _ui->gridSize.x; ++x) {
            const size_t i = static_cast<size_t>(y * _ui->gridSize.x + x);
            if (i >= _ui->cells.size()) return;
            const Vec2i c{x, y};
            glm::vec4 colour{0.30f, 0.50f, 0.28f, 1.0f};  // grass
            if (_scenery.HasBoard() && UnderBoard(c, info.mapIndex, _level.Map()))
                colour = {0.72f, 0.62f, 0.44f, 1.0f};  // the board's footprint
            if (_scenery.HasBoard() && c == info.mapIndex) colour = {0.85f, 0.30f, 0.25f, 1.0f};
            std::string mark;
            if (const SceneObject* item = _scenery.DecorationAt(c)) {
                static constexpr const char* kMarks[] = {"T1", "T2", "W", "S"};
                const auto t = static_cast<size_t>(item->SceneType);
                mark = t < std::size(kMarks) ? kMarks[t] : "?";
                if (item->SceneType == SceneType::Water)
                    colour = {0.25f, 0.45f, 0.75f, 1.0f};
                else if (item->SceneType == SceneType::Stone_1)
                    colour = {0.50f, 0.50f, 0.52f, 1.0f};
                else
                    colour = {0.15f, 0.38f, 0.18f, 1.0f};
            }
            // Moves the colour 35% towards white: grass with a green of 0.50 becomes 0.50 * 0.65 +
            // 0.35 = 0.675.
            if (_selected && *_selected == c) colour = glm::mix(colour, glm::vec4(1.0f), 0.35f);
            if (auto* image = _ui->cells[i].Get()) image->SetColor(colour);
            if (auto* text = _ui->marks[i].Get()) text->SetText(mark);
        }
    }
}

// Finds the board cell under a screen point, or nothing when no level is loaded or the point is
// off the board. The geometry comes from the level the game is showing, while the limits come from
// the edited map, so a returned cell is always inside the latter.
std::optional<Vec2i> EditorScreen::BoardCell(glm::vec2 screen) const {
    const GameManager& game = _scope.Game();
    if (!game.Level()) return std::nullopt;
    BoardScreen board;
    platform::Scene& scene = _scope.Runtime().scene();
    board.camera = platform::Camera::Main(scene);
    board.viewport = platform::ui::UIRoot::Get(scene).screenSize();
    board.plane = _ui->roots.controlAreaRoot.Get();
    board.elementRoot = _ui->roots.elementRoot.Get();
    board.space = BoardSpace::ForMap(game.Level()->MapSize().x, game.Level()->MapSize().y);
    auto cell = board.CellAt(screen);
    if (!cell || cell->x < 0 || cell->y < 0 || cell->x >= _level.Map().MapX || cell->y >= _level.Map().MapY)
        return std::nullopt;
    return cell;
}

std::optional<Vec2i> EditorScreen::SceneryCell(glm::vec2 screen) const {
    SceneNode* grid = _ui->grid.Get();
    auto* rect = grid ? grid->GetComponent<platform::ui::RectTransform>() : nullptr;
    if (!rect || _ui->gridSize.x <= 0) return std::nullopt;
    const platform::ui::Rect area = rect->ScreenRect();
    // Repeats the layout of BuildSceneryGrid in screen pixels: square cells, centred in the
    // rectangle. If one of the two changes without the other, clicks land on the wrong tile.
    const float cell = std::min(area.width / static_cast<float>(_ui->gridSize.x),
                                area.height / static_cast<float>(_ui->gridSize.y));
    const glm::vec2 used{cell * static_cast<float>(_ui->gridSize.x),
                         cell * static_cast<float>(_ui->gridSize.y)};
    const glm::vec2 origin = area.center() - used * 0.5f;  // top-left of the cells, y down
    const glm::vec2 local = (screen - origin) / cell;
    if (local.x < 0 || local.y < 0 || local.x >= static_cast<float>(_ui->gridSize.x) ||
        local.y >= static_cast<float>(_ui->gridSize.y))
        return std::nullopt;
    // Screen y runs downwards and scenery y upwards, so the row is turned round. In a grid of 12
    // rows a local y of 0.4 is the top row, 12 - 1 - 0 = 11. The limits were tested before, so the
    // casts cannot round a negative value up to 0.
    return Vec2i{static_cast<int>(local.x), _ui->gridSize.y - 1 - static_cast<int>(local.y)};
}

// Routes a pointer event by mode. A test-play feeds the gesture logic and the record, the scenery
// acts on presses, the level acts on a press or, with the piece tool, at the end of a drag. While
// a prompt is open nothing happens.
void EditorScreen::OnPointer(PointerEventType type, const PointerEventData& data) {
    if (_mode == Mode::TestPlay) {
        // A point off the board becomes the NoCell marker instead of being dropped, so that the
        // gesture logic also hears of a drag leaving the board.
        const Vec2i cell = BoardCell(data.position).value_or(MouseTouchListening::NoCell());
        GameManager& game = _scope.Game();
        if (type == PointerEventType::Down) {
            _playPath = {cell};
            _playPressed = true;
            if (!game.IsMoveing()) _ui->gesture.Down(data.pointerId, cell);
        } else if (type == PointerEventType::Drag && _playPressed) {
            // The path takes on-board cells when they differ from the last entry, so resting on a
            // cell adds nothing. back() is valid here because the press put one entry into the
            // path.
            if (cell != MouseTouchListening::NoCell() && cell != _playPath.back()) _playPath.push_back(cell);
            if (!game.IsMoveing()) _ui->gesture.Drag(data.pointerId, cell);
        } else if ((type == PointerEventType::Up || type == PointerEventType::Cancel) && _playPressed) {
            _playPressed = false;
            // A release while the run is moving is not passed on and not recorded, so the record
            // does not claim an action the game was not given.
            if (game.IsMoveing()) return;
            _ui->gesture.Up(data.pointerId, cell);
            // A press that began off the board left the marker as the first entry; it is removed
            // before counting. One remaining cell is recorded as a tap, several as a drag, none
            // not at all. Pressing (1, 1) and moving over (1, 2) to (1, 3) gives a drag of three
            // cells.
            std::erase(_playPath, MouseTouchListening::NoCell());
            if (_playPath.size() == 1)
                _actions.push_back(PlayerAction::TapAt(_playPath.front()));
            else if (_playPath.size() > 1)
                _actions.push_back(PlayerAction::DragPath(_playPath));
        }
        return;
    }
    if (_mode == Mode::Scenery) {
        if (type != PointerEventType::Down) return;
        const auto cell = SceneryCell(data.position);
        if (!cell) return;
        EditResult result;
        switch (_sceneTool) {
            case 5:
                result = _scenery.Erase(*cell);
                break;
            case 6:
                // Clicking the marked cell again takes the mark away; another cell moves it there.
                result = _scenery.HasBoard() && _scenery.Scene().mapIndex == *cell
                             ? _scenery.CancelBoard(*cell)
                             : _scenery.MarkBoard(*cell);
                break;
            default:
                if (_scenery.DecorationAt(*cell)) {
                    _selected = cell;  // a click on a decoration picks it for the arrow keys
                    Refresh();
                    return;
                }
                // Tools 1 to 4 become scenery types 0 to 3, the same order RefreshScenery uses for
                // its marks. A new type placed in between has to be added in both places.
                result = _scenery.PlaceDecoration(*cell, static_cast<SceneType>(_sceneTool - 1));
                if (result.ok) _selected = cell;
                break;
        }
        Report(result);
        return;
    }
    if (_mode != Mode::Level) return;
    const auto cell = BoardCell(data.position);
    if (type == PointerEventType::Down) {
        _drag.clear();
        if (!cell) return;
        // The piece tool waits for the release, because a press may still grow into a drag; the
        // other tools act at once.
        if (_tool == 2) {
            _drag.push_back(*cell);
            return;
        }
        LevelPress(*cell);
    } else if (type == PointerEventType::Drag && !_drag.empty()) {
        if (cell && *cell != _drag.back()) {
            const Vec2i d = *cell - _drag.back();
            // Accepts only a direct neighbour that is not yet on the path, which keeps it
            // connected and free of loops. After (2, 3) a jump to (4, 3) has distance 2 and is
            // ignored; the path goes on once the pointer is beside (2, 3) again.
            if (std::abs(d.x) + std::abs(d.y) == 1 &&
                std::find(_drag.begin(), _drag.end(), *cell) == _drag.end())
                _drag.push_back(*cell);
        }
    } else if ((type == PointerEventType::Up || type == PointerEventType::Cancel) && !_drag.empty()) {
        // A moved-from vector has no promised content, and the drag tests rely on an empty _drag
        // meaning "no drag", hence the explicit clear.
        const std::vector<Vec2i> path = std::move(_drag);
        _drag.clear();
        Report(path.size() == 1 ? _level.PlacePiece(path.front(), _props) : _level.LayPath(path, _props));
    }
}

// Applies the tools that need a single press. The piece tool never gets here, since OnPointer
// collects its path.
void EditorScreen::LevelPress(Vec2i cell) {
    switch (_tool) {
        case 1:
            Report(_level.PlaceStone(cell));
            break;
        case 3: {
            // A negative _carNumber stands for "choose the number". A new car is then placed
            // without one, while a car already on the cell keeps its own: clicking car 3 in this
            // state turns it but leaves it car 3.
            const std::optional<std::int32_t> number =
                _carNumber < 0 ? std::nullopt : std::optional<std::int32_t>(_carNumber);
            Report(_level.CarAt(cell)
                       ? _level.SetCar(cell, _carDirection, number.value_or(_level.CarAt(cell)->Index))
                       : _level.PlaceCar(cell, _carDirection, number));
            break;
        }
        case 4:
            Report(_level.HasExit() && Vec2i{_level.Map().ExitX, _level.Map().ExitY} == cell
                       ? _level.CancelExit()
                       : _level.MarkExit(cell));
            break;
        case 5:
            Report(_level.Erase(cell));
            break;
        default:
            break;
    }
}

void EditorScreen::OnRightClick(glm::vec2 screen) {
    if (_mode == Mode::Level) {
        if (auto cell = BoardCell(screen)) Report(_level.Erase(*cell));
    } else if (_mode == Mode::Scenery) {
        if (auto cell = SceneryCell(screen)) {
            // A decoration on the marked cell goes first: one right click erases it, and the next
            // one, finding no decoration, takes the board's mark away.
            Report(_scenery.HasBoard() && _scenery.Scene().mapIndex == *cell && !_scenery.DecorationAt(*cell)
                       ? _scenery.CancelBoard(*cell)
                       : _scenery.Erase(*cell));
        }
    }
}

// Encodes the real map rather than the repaired picture. An empty code means failure and brings
// its reason along. The code is also logged and shown, so it can be read even when no copy hook is
// set.
void EditorScreen::CopyCode() {
    const ShareCodeEncoding code = EncodeShareCode({_level.Map(), _level.RailNum(), _level.StarRating()});
    if (code.code.empty()) {
        _message = "no share code: " + code.error;
        return;
    }
    if (_hooks.copyText) _hooks.copyText(code.code);
    platform::Log::Info("copy code: " + code.code);
    _message = "code copied: " + code.code;
}

bool EditorScreen::OnChord(const KeyChord& chord) {
    bool taken = false;
    // The mode is read once, so a key that changes it is not handled a second time by the new
    // mode. The refresh afterwards shows the change, also for keys that do not go through Report.
    switch (_mode) {
        case Mode::Level:
            taken = LevelKey(chord);
            break;
        case Mode::Scenery:
            taken = SceneryKey(chord);
            break;
        case Mode::TestPlay:
            taken = TestPlayKey(chord);
            break;
        case Mode::Prompt:
            taken = PromptKey(chord);
            break;
    }
    Refresh();
    return taken;
}

// Runs the action at once when level and scenery are both saved; otherwise it waits behind the
// question. The callback may therefore run before this returns or much later, or not at all when
// the answer is no.
void EditorScreen::AskDiscard(std::function<void()> then) {
    if (!_level.Dirty() && !_scenery.Dirty()) {
        then();
        return;
    }
    Ask(PromptKind::Discard, "Unsaved changes. Discard them? Y discards, N or Escape stays:",
        [then = std::move(then)](const std::string&) { then(); });
}

void EditorScreen::Ask(PromptKind kind, std::string text, std::function<void(const std::string&)> then) {
    // Remembers where to go back to, but not when a prompt is already open, or the prompt would
    // end up returning to itself.
    if (_mode != Mode::Prompt) _promptReturn = _mode;
    _mode = Mode::Prompt;
    _promptKind = kind;
    _promptText = std::move(text);
    _promptBuffer.clear();
    _promptThen = std::move(then);
}

bool EditorScreen::PromptKey(const KeyChord& chord) {
    // Closes the prompt before calling its callback, which may open the next one: Ctrl+N asks
    // about changes and then for the size. The callback is moved out first, because the nested Ask
    // stores a new one in _promptThen; clearing that member after the call would lose it.
    const auto finish = [&](bool confirmed) {
        _mode = _promptReturn;
        auto then = std::move(_promptThen);
        _promptThen = nullptr;
        if (confirmed && then) then(_promptBuffer);
        Rebuild();
    };
    // Keys other than the two answers are swallowed, so a stray key neither discards work nor
    // reaches the editor behind the question.
    if (_promptKind == PromptKind::Discard) {
        if (chord.name == "y")
            finish(true);
        else if (chord.name == "n" || chord.name == "escape")
            finish(false);
        return true;
    }
    if (chord.name == "escape") {
        _message = "cancelled";
        finish(false);
    } else if (chord.name == "return" || chord.name == "enter") {
        finish(true);
    } else if (chord.name == "backspace") {
        // Key names are those of the unshifted key, so Shift with "-" has to be turned into "_" by
        // hand, and letters into capitals further down. Names longer than one character, such as
        // "space" or "tab", add nothing to the text.
        if (!_promptBuffer.empty()) _promptBuffer.pop_back();
    } else if (chord.name == "-" && chord.shift) {
        _promptBuffer += '_';
    } else if (chord.name.size() == 1 && _promptBuffer.size() < 80) {
        char c = chord.name[0];
        if (chord.shift && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        _promptBuffer += c;
    }
    return true;
}

// Handles the keys of the level editor and returns false for a key it does not know. Changing a
// piece property also picks the piece tool, and changing a car property the car tool, so the next
// click uses the new setting.
bool EditorScreen::LevelKey(const KeyChord& chord) {
    const std::string& k = chord.name;
    if (chord.ctrl) {
        if (k == "z")
            Report(_level.Undo() ? EditResult::Done() : EditResult::Refused("nothing to undo"));
        else if (k == "y")
            Report(_level.Redo() ? EditResult::Done() : EditResult::Refused("nothing to redo"));
        else if (k == "s")
            Save(chord.shift);
        else if (k == "c")
            CopyCode();
        else if (k == "n")
            AskDiscard([this] {
                Ask(PromptKind::NewSize,
                    "New board, W x H (3-16, Enter for 6x6):", [this](const std::string& text) {
                        // An empty answer keeps the default size. Both numbers have to be read:
                        // "8x5" gives 8 by 5, while "8" matches one number and is refused.
                        int w = LevelEdit::kDefaultSide, h = LevelEdit::kDefaultSide;
                        if (!text.empty() && std::sscanf(text.c_str(), "%dx%d", &w, &h) != 2) {
                            _message = "a size is W x H, such as 6x6";
                            return;
                        }
                        // Builds the new level on the side, so a refused size leaves the open
                        // level untouched.
                        LevelEdit fresh;
                        const EditResult made = fresh.New(w, h);
                        if (!made.ok) {
                            _message = made.message;
                            return;
                        }
                        // Clears the names, the solution and the scenery. It also resets _level,
                        // so the new level must be put in after it.
                        Load("");
                        _level = std::move(fresh);
                        _message = "new " + std::to_string(w) + " x " + std::to_string(h) + " board";
                    });
            });
        else if (k == "o")
            AskDiscard([this] {
                Ask(PromptKind::Open,
                    "Open a shape or an editor save (Chapter1/Level01):", [this](const std::string& text) {
                        if (auto error = Load(text)) _message = *error;
                    });
            });
        else
            return false;
        return true;
    }
    if (k.size() == 1 && k[0] >= '1' && k[0] <= '5') {
        _tool = k[0] - '0';
        return true;
    }
    if (k == "s") {
        // Going back adds the count less one instead of subtracting one, because % of a negative
        // number is negative in C++. From shape 0 this gives count - 1, the last shape.
        const int n =
            (static_cast<int>(_props.shape) + (chord.shift ? kTrackTypeCount - 1 : 1)) % kTrackTypeCount;
        _props.shape = static_cast<TrackType>(n);
        // The new shape may lack the old mouth, so the mouth moves to the shape's first exit.
        // front() relies on a shape having at least one exit.
        if (!routing::HasExit(_props.shape, _props.tunnel))
            _props.tunnel = routing::Exits(_props.shape).front();
        _tool = 2;
    } else if (k == "f") {
        _props.function = static_cast<TrackFunctionType>((static_cast<int>(_props.function) + 1) % 5);
        if (_props.function == TrackFunctionType::Tunnel && !routing::HasExit(_props.shape, _props.tunnel))
            _props.tunnel = routing::Exits(_props.shape).front();
        _tool = 2;
    } else if (k == "c") {
        static constexpr TrackColor kOrder[] = {TrackColor::Color_1, TrackColor::Color_2, TrackColor::Color_3,
                                                TrackColor::NotFixed};
        size_t i = 0;
        while (i < std::size(kOrder) && kOrder[i] != _props.color)
            ++i;
        _props.color = kOrder[(i + 1) % std::size(kOrder)];
        _tool = 2;
    } else if (k == "m") {
        const auto exits = routing::Exits(_props.shape);
        size_t i = 0;
        while (i < exits.size() && exits[i] != _props.tunnel)
            ++i;
        _props.tunnel = exits[(i + 1) % exits.size()];
        _tool = 2;
    } else if (k == "o") {
        _props.railingOpen = !_props.railingOpen;
        _tool = 2;
    } else if (k == "d") {
        _carDirection = NextSide(_carDirection);
        _tool = 3;
    } else if (k == "n") {
        // The lowest value is -1, which means "the next free number"; Shift+N at -1 stays there.
        _carNumber = std::max(-1, _carNumber + (chord.shift ? -1 : 1));
        _tool = 3;
    } else if (k == "b" || k == "g" || k == "h" || k == "j") {
        std::int32_t rail = _level.RailNum();
        std::vector<std::int32_t> stars = _level.StarRating();
        // Guarantees three thresholds before one is picked by index; missing ones count as 0.
        // Neither the budget nor a threshold can go below 0.
        stars.resize(3, 0);
        const std::int32_t step = chord.shift ? -1 : 1;
        if (k == "b")
            rail = std::max(0, rail + step);
        else {
            const size_t i = k == "g" ? 0 : k == "h" ? 1 : 2;
            stars[i] = std::max(0, stars[i] + step);
        }
        Report(_level.SetBudget(rail, stars));
    } else if (k == "x") {
        Report(_level.CancelExit());
    } else if (k == "p") {
        // The par is worked out on request and only for a map without problems. The answer stays
        // in the status until the next accepted edit resets it.
        const auto problems = _level.Problems("map");
        if (!problems.empty())
            _par = "- (problems)";
        else if (_hooks.par)
            _par = _hooks.par(_level.Map(), _level.RailNum(), _level.StarRating());
    } else if (k == "t") {
        StartTestPlay();
    } else if (k == "tab") {
        _mode = Mode::Scenery;
        ShowSceneryGrid(true);
    } else if (k == "escape") {
        AskDiscard([this] { _quit = true; });
    } else {
        return false;
    }
    return true;
}

// Undo and redo act on the scenery's own history here, so Ctrl+Z after Tab does not touch the
// level. Arrows and turning need a selected cell; without one those keys count as unknown.
bool EditorScreen::SceneryKey(const KeyChord& chord) {
    const std::string& k = chord.name;
    if (chord.ctrl) {
        if (k == "z")
            Report(_scenery.Undo() ? EditResult::Done() : EditResult::Refused("nothing to undo"));
        else if (k == "y")
            Report(_scenery.Redo() ? EditResult::Done() : EditResult::Refused("nothing to redo"));
        else if (k == "s")
            Save(chord.shift);
        else
            return false;
        return true;
    }
    if (k.size() == 1 && k[0] >= '1' && k[0] <= '6') {
        _sceneTool = k[0] - '0';
    } else if (_selected && (k == "left" || k == "right" || k == "up" || k == "down")) {
        const float s = SceneEdit::kNudgeStep;
        const Vec3 by = k == "left"    ? Vec3(-s, 0, 0)
                        : k == "right" ? Vec3(s, 0, 0)
                        : k == "up"    ? Vec3(0, s, 0)
                                       : Vec3(0, -s, 0);
        Report(_scenery.Nudge(*_selected, by));
    } else if (_selected && (k == "," || k == ".")) {
        Report(_scenery.Turn(*_selected, k == "," ? SceneEdit::kTurnStep : -SceneEdit::kTurnStep));
    } else if (k == "tab") {
        _mode = Mode::Level;
        ShowSceneryGrid(false);
        Rebuild();
    } else if (k == "escape") {
        AskDiscard([this] { _quit = true; });
    } else {
        return false;
    }
    return true;
}

// Starts a play on the real map, or restarts one for the R key. The check for problems comes first
// because this path skips the repairs of DisplayMap. The record, the candidate solution and the
// win mark are cleared together: the game begins afresh, and old actions would spoil its replay.
void EditorScreen::StartTestPlay() {
    const auto problems = _level.Problems((_name.empty() ? std::string("new") : _name) + ".json");
    if (!problems.empty()) {
        _message = "test-play needs a map without problems: " + problems.front();
        return;
    }
    _mode = Mode::TestPlay;
    _actions.clear();
    _candidate.reset();
    _winSeen = false;
    ShowBoard(_level.Map());
    _message = "test-play: Space starts the run";
}

void EditorScreen::EndTestPlay() {
    // The mode has to change before Rebuild, which leaves the board alone in a test-play;
    // otherwise the played board would stay on the screen.
    _mode = Mode::Level;
    _playPressed = false;
    Rebuild();
}

bool EditorScreen::TestPlayKey(const KeyChord& chord) {
    const std::string& k = chord.name;
    GameManager& game = _scope.Game();
    if (k == "space") {
        // Only a press the game applied is recorded, here and for the tool change below; a refused
        // press would put a step into the replay that did not happen in the play.
        if (PressStartButton(game).applied) _actions.push_back(PlayerAction::StartRun());
    } else if (k == "x") {
        const OperatingStatus mode =
            game.Status() == OperatingStatus::Delete ? OperatingStatus::Laying : OperatingStatus::Delete;
        if (PressToolButton(mode, game).applied) _actions.push_back(PlayerAction::ModeChange(mode));
        _message = std::string("tool: ") + (mode == OperatingStatus::Delete ? "deleting" : "laying");
    } else if (k == "r") {
        StartTestPlay();  // free: the editor's records are not the player's
        _message = "restarted";
    } else if (k == "k") {
        if (!_candidate) {
            _message = "only a three-star win can be kept as the reference solution";
        } else {
            // The solution is stored with a snapshot of the level it solves. The test-play has no
            // editing keys, so the level is still the one that was played.
            _kept = _candidate;
            _keptFor =
                LevelEdit::State{_level.Map(), _level.HasExit(), _level.RailNum(), _level.StarRating()};
            _message = "kept as the reference solution; Ctrl+S saves it with the level";
        }
    } else if (k == "escape") {
        EndTestPlay();
    } else {
        return false;
    }
    return true;
}

// Watches a test-play for its win and judges it once; _winSeen stops the check from repeating on
// later calls until the next start resets it.
void EditorScreen::Update() {
    if (_mode != Mode::TestPlay || _winSeen) return;
    if (_scope.Game().Status() != OperatingStatus::Win) return;
    _winSeen = true;
    if (!_hooks.replay) return;
    // The verdict comes from replaying the recorded actions, not from the board on the screen, so
    // a solution becomes a candidate only when its record alone wins with three stars.
    const PlayCheck check = _hooks.replay(_level.Map(), _level.RailNum(), _level.StarRating(), _actions);
    const std::string pieces =
        std::to_string(check.piecesUsed) + " piece" + (check.piecesUsed == 1 ? "" : "s");
    if (!check.error.empty()) {
        _message = "won, but the run does not replay: " + check.error;
    } else if (!check.won) {
        _message = "won, but the replay of the run does not win";
    } else if (check.stars < 3) {
        _message = "won with " + pieces + ", " + std::to_string(check.stars) +
                   " stars; a reference solution needs three";
    } else {
        SolutionRecord record;
        record.note = "Kept from a test-play in the level editor.";
        record.piecesUsed = check.piecesUsed;
        record.actions = _actions;
        _candidate = record;
        _message = "won with " + pieces + ", three stars: K keeps it as the reference solution";
    }
    Refresh();
}

// Saves the level or the scenery, depending on the mode. Without a name, or when a new one is
// asked for, it opens a prompt and returns; the prompt's callback then calls it again with the
// name set.
void EditorScreen::Save(bool askName) {
    const bool scenery = _mode == Mode::Scenery;
    std::string& name = scenery ? _sceneryName : _name;
    if (askName || name.empty()) {
        Ask(PromptKind::SaveAs,
            scenery ? "Save the scenery as (Meadow):" : "Save the level as (Chapter1/Level01):",
            [this, scenery](const std::string& text) {
                if (!IsEditorName(text)) {
                    _message = "\"" + text + "\" is not a name (letters, digits, _ and -, at most one /)";
                    return;
                }
                (scenery ? _sceneryName : _name) = text;
                // Sets the mode the save was started in, because the second call reads it to
                // decide what to save.
                _mode = scenery ? Mode::Scenery : Mode::Level;
                Save(false);
            });
        return;
    }
    const std::string folder = EditorFolder(_dataDir);
    SaveOutcome saved;
    if (scenery) {
        saved = SaveScenery(platform::fs::Join(folder, "Scene"), name, _scenery);
        if (saved.ok) _scenery.MarkSaved();
    } else {
        // The solution goes along only when map, budget and thresholds are all equal to those it
        // was kept for. After a change of the budget alone the level is therefore saved without
        // it.
        const bool current = _kept && _keptFor && _keptFor->map == _level.Map() &&
                             _keptFor->railNum == _level.RailNum() &&
                             _keptFor->starRating == _level.StarRating();
        saved = SaveLevel(folder, name, _level, current ? _kept : std::nullopt);
        if (saved.ok) _level.MarkSaved();
        // A solution file already beside the map is not the one for this level, so the message
        // says so instead of reporting a plain save.
        if (saved.ok && !current &&
            platform::fs::Exists(SolutionPathFor(platform::fs::Join(folder, name + ".json")))) {
            _message =
                "saved; the reference solution beside it is from another version of the map: test-play and K "
                "to keep a new one";
            return;
        }
    }
    // Names the first path and counts the others: three written files read as the first one "and 2
    // more".
    if (saved.ok) {
        _message =
            "saved " + saved.written.front() +
            (saved.written.size() > 1 ? " and " + std::to_string(saved.written.size() - 1) + " more" : "");
    } else {
        _message = "not saved: " + (saved.problems.empty() ? std::string("?") : saved.problems.front());
    }
}

}  // namespace quillo::editor
