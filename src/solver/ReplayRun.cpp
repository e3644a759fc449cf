/*
 * Plays a script's actions on a level in a headless game of its own and turns the resulting board
 * into a report, written as JSON or as text. Begin builds the context, loads the level and feeds
 * the actions; Advance steps the game until the cars stand still or the time limit is met; Finish
 * collects the report and destroys the game. RunReplay does all this in one call, while ReplayJob
 * spreads it over calls of Step. Both writers read the report alone, so they work after the game
 * is gone.
 */
#include "solver/ReplayRun.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>

#include "datacenter/PlayerPrefsOperator.h"
#include "economy/ConfigManager.h"
#include "gameplay/core/EnumNames.h"
#include "gameplay/core/GameManager.h"
#include "gameplay/core/GameScope.h"
#include "gameplay/core/GameServices.h"
#include "gameplay/core/Level.h"
#include "gameplay/core/NodeObstacle.h"
#include "gameplay/core/NodeTrack.h"
#include "gameplay/core/NodeTrain.h"
#include "gameplay/core/ReadLevelData.h"
#include "gameplay/input/BoardGesture.h"
#include "gameplay/input/PlayerAction.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/prefs/PrefsStore.h"
#include "progression/LevelManager.h"
#include "screens/GameSceneSetup.h"
#include "util/GameContext.h"

namespace quillo::tools {

namespace {

// Level selection through the game's own, with the current level kept in the tool's records too.
struct Selection : ILevelSelection {
    // Not owned: points at the records of the Replay that holds this object, and must be set
    // before the first GetLevelInfo call.
    IPlayerRecords* records = nullptr;
    std::optional<cfgLevelData> GetLevelInfo(std::int32_t level, bool isFixed) override {
        records->SetCurLv(level);
        return LevelManager::Instance().GetLevelInfo(level, isFixed);
    }
    std::int32_t GetUnlockStarNumberInEndlessLevel(std::int32_t level) override {
        return LevelManager::Instance().GetUnlockStarNumberInEndlessLevel(level);
    }
};

// A plain scenery frame around a board read from a map file: the scenery does not take part in play.
SceneInfo SceneAround(const MapInfo& map) {
    // The frame is six cells larger in both directions: a 10 by 8 map gets a 16 by 14 scene with
    // mapIndex {8, 7}.
    SceneInfo scene;
    scene.MapX = map.MapX + 6;
    scene.MapY = map.MapY + 6;
    scene.mapIndex = {scene.MapX / 2, scene.MapY / 2};
    return scene;
}

std::string CellText(Vec2i cell) {
    return "(" + std::to_string(cell.x) + ", " + std::to_string(cell.y) + ")";
}

// Names an action in a refusal message. Drags and taps read their first cell, so they must hold at
// least one.
std::string Describe(const PlayerAction& action) {
    switch (action.kind) {
        case PlayerAction::Kind::Mode:
            return "mode";
        case PlayerAction::Kind::Drag:
            return "drag from " + CellText(action.cells.front());
        case PlayerAction::Kind::Tap:
            return "tap on " + CellText(action.cells.front());
        case PlayerAction::Kind::Start:
            return "start";
        case PlayerAction::Kind::Undo:
            return "undo";
    }
    return "action";
}

bool AnyCarMoving(const Level& level) {
    for (const auto& car : level.TrainBoxs())
        if (car && car->TrainBoxState == TrainBoxState::Moving) return true;
    return false;
}

// Copies what the report needs out of the live game, so it has to run before the game is cleared.
// The caller adds the level's label, the refusals and the times.
ReplayReport Collect(const GameManager& game, const Level& level) {
    ReplayReport report;
    report.started = game.IsMoveing();
    report.won = game.Status() == OperatingStatus::Win;
    // Stars count for a won run alone; otherwise the report says 0, whatever the level holds.
    report.stars = report.won ? level.StarNum() : 0;
    report.targetNumber = level.TargetNumber();
    report.trackNumber = level.TrackNumber();
    report.propTrackUsing = level.PropTrackUsing();
    report.useSteps = level.UseSteps();
    report.addTrackTimes = level.AddTrackTimes();
    report.piecesUsed = level.UsedTrackNumber();
    report.mapSize = level.MapSize();
    report.exit = level.Destination();
    for (const auto& car : level.TrainBoxs())
        report.cars.push_back({car->Number, car->TrainBoxState, car->Index, car->Direction});
    // Sorted by number, so the report's order does not depend on how the level stores its cars.
    std::sort(report.cars.begin(), report.cars.end(),
              [](const ReplayCar& a, const ReplayCar& b) { return a.number < b.number; });
    // Walks the board column by column, (0, 0), (0, 1) and so on, which fixes the order of the
    // pieces in both report forms. Nodes that are neither track nor obstacle are passed over.
    for (std::int32_t x = 0; x < level.MapSize().x; ++x) {
        for (std::int32_t y = 0; y < level.MapSize().y; ++y) {
            const NodeBase* node = level.GetNodeByIndex({x, y});
            if (const auto* piece = dynamic_cast<const NodeTrack*>(node)) {
                report.pieces.push_back({piece->Index, piece->TrackType, piece->FunctionType,
                                         piece->TrackColor, piece->IsFixed, piece->IsPropTrack,
                                         piece->IsRailingOpen});
            } else if (dynamic_cast<const NodeObstacle*>(node) != nullptr) {
                report.stones.push_back({x, y});
            }
        }
    }
    return report;
}

// One replay from start to end. Begin comes first and must succeed before Advance or Finish is
// called; Finish comes last and once, since it destroys the context the others work in.
class Replay {
public:
    Replay(const ReplayScript& script, const ReplayOptions& options) : _script(script), _options(options) {}

    // A fresh game of its own: the level loaded and the actions fed. The context that was current
    // before stays current afterwards. False, with the reason in error(), when the level does not load.
    bool Begin() {
        // Its destructor puts the caller's context back in front on both the successful and the
        // failing return. Without a context beforehand there is nothing to put back.
        std::optional<GameContext::Switch> back;
        if (GameContext::HasCurrent()) back.emplace(GameContext::Current());
        platform::RuntimeOptions runtimeOptions;
        if (!_options.assetsDir.empty()) runtimeOptions.assetsDir = _options.assetsDir;
        _context = std::make_unique<GameContext>(platform::Runtime::CreateHeadless(runtimeOptions));
        GameContext& context = *_context;
        // The tool reports what went wrong itself.
        context.Runtime().log().SetConsole(false);
        // Nothing the run does is kept: the player's records live in memory only.
        PlayerPrefsOperator::UseStore(platform::PrefsStore::OpenInMemory());
        platform::Runtime& runtime = context.Runtime();

        _records.bagTrackNumber = _script.propTracks;
        // The selection and the services get the addresses of members of this object, so a Replay
        // must not be moved while its context lives. They are filled in before the game is
        // initialised and the level is loaded.
        _selection.records = &_records;
        GameServices& services = GameScope::Current().Services();
        services.records = &_records;
        services.levels = &_selection;
        InstallBoardPlay(context);

        GameManager& game = GameScope::Current().Game();
        const GameRoots roots = CreateGameSceneRoots(runtime.scene());
        game.Init(roots);

        if (std::optional<std::string> error = Load(game, _level)) {
            _error = *error;
            return false;
        }
        BoardGesture gesture(&game);
        // A refused action does not end the replay: it is noted and the next one is still applied,
        // on a board that lacks its effect. A note reads like "actions[2] (tap on (3, 4)): "
        // followed by the reason.
        for (size_t i = 0; i < _script.actions.size(); ++i) {
            const ActionResult result = ApplyPlayerAction(_script.actions[i], gesture, game);
            if (!result.applied)
                _refused.push_back("actions[" + std::to_string(i) + "] (" + Describe(_script.actions[i]) +
                                   "): " + result.why);
        }
        return true;
    }

    // Runs the game on for at most maxFrames frames (whole drawn frames of stepsPerFrame steps); true
    // once no car moves or the time limit is reached.
    bool Advance(int maxFrames) {
        // Makes the replay's own context current for this call, since GameScope::Current() below
        // must find this game and not the caller's.
        GameContext::Switch in(*_context);
        GameManager& game = GameScope::Current().Game();
        const Level& board = *game.Level();
        // The limit is counted in steps, at 60 to the second: a limit of 10 seconds would be 600.
        const int limit = static_cast<int>(kReplayTimeLimit * 60.0);
        const int steps = std::max(_options.stepsPerFrame, 1);
        // A script that never starts the run ends here, and its report then describes the board as
        // laid.
        if (!game.IsMoveing()) return true;
        for (int frame = 0; frame < maxFrames; ++frame) {
            // Checked before the step, so a run that is already over gets no further frame. The
            // limit is tested between drawn frames, so the last one may pass it by up to steps -
            // 1.
            if (_frames >= limit || !AnyCarMoving(board)) return true;
            _context->Runtime().StepFrame(platform::Runtime::kFixedStep, steps);
            // Despite its name _frames counts steps: ten drawn frames at four steps each add 40.
            // This keeps the simulated time right for any stepsPerFrame.
            _frames += steps;
        }
        // Tested again after the last frame, so a run that ends exactly there is reported now and
        // not one call later.
        return _frames >= limit || !AnyCarMoving(board);
    }

    // The report of the run so far; the game of its own goes.
    ReplayResult Finish() {
        ReplayResult result;
        {
            GameContext::Switch in(*_context);
            GameManager& game = GameScope::Current().Game();
            ReplayReport report = Collect(game, *game.Level());
            report.level = _level;
            report.refused = std::move(_refused);
            // Rounded to whole milliseconds: with a step of 1/60 s, 100 steps give 1.667.
            report.seconds = std::round(_frames * platform::Runtime::kFixedStep * 1000.0) / 1000.0;
            game.Clear();
            report.wallMilliseconds = _wallSeconds * 1000.0;
            result.report = std::move(report);
        }
        // The inner block has ended the switch by now, so the context is no longer in use by it
        // when it is destroyed.
        _context.reset();
        return result;
    }

    const std::string& error() const { return _error; }
    // Wall time spent in this replay's slices.
    void AddWall(double seconds) { _wallSeconds += seconds; }

private:
    // Picks the level: a configuration in the options goes first, then a map in the options, and
    // the script's own source last. Returns none on success and otherwise the reason; level gets
    // its label before anything can fail.
    std::optional<std::string> Load(GameManager& game, std::string& level) {
        if (_options.configuration) {
            const cfgLevelData& config = *_options.configuration;
            level = "configuration " + std::to_string(config.Id) + " (" + config.LevelShape + ")";
            // The configuration is passed in whole, so no table lookup is needed to find it; its
            // shape leads to the map file.
            const std::string path = ReadLevelData::LevelMapPath(config.LevelShape);
            const std::optional<std::string> text =
                ReadLevelData::LoadText(GameContext::Current().Runtime().resources(), path);
            if (!text) return path + ": cannot read the level map";
            return LoadMap(game, config, *text, path, _options.configurationIsFixed);
        }
        if (_options.map) {
            level = "the map given";
            cfgLevelData config;
            config.RailNum = _script.railNum;
            config.StarRating = _script.starRating;
            ConfigManager::Initialize();
            return game.InitGameWithMap(config, *_options.map, SceneAround(*_options.map), true, false);
        }
        switch (_script.source) {
            case ReplayScript::Source::FixedLevel:
            case ReplayScript::Source::EndlessLevel: {
                const bool isFixed = _script.source == ReplayScript::Source::FixedLevel;
                level =
                    std::string(isFixed ? "fixed level " : "endless level ") + std::to_string(_script.level);
                // A numbered level is looked up in the tables, so a failed load ends the replay
                // here with the first problem found. The map and shape sources go on without them.
                if (!ConfigManager::Initialize()) {
                    const auto& problems = ConfigManager::Problems();
                    return problems.empty() ? std::string("the configuration tables do not load")
                                            : problems.front();
                }
                // Set before InitGame so that the records already name this level while the game
                // sets it up.
                _records.curLv = _script.level;
                return game.InitGame(_script.level, isFixed, false);
            }
            case ReplayScript::Source::Map: {
                level = "map " + _script.mapPath;
                // Read straight from the file system, whereas a shape is resolved to a path and
                // read through the runtime's resources.
                const std::optional<std::string> text = platform::fs::ReadText(_script.mapFile);
                if (!text) return _script.mapFile + ": cannot read the level map";
                cfgLevelData config;
                config.LevelShape = _script.mapPath;
                config.RailNum = _script.railNum;
                config.StarRating = _script.starRating;
                // The train shows dress the board; without the tables it keeps the models' looks.
                ConfigManager::Initialize();
                return LoadMap(game, config, *text, _script.mapFile, true);
            }
            case ReplayScript::Source::Shape: {
                level = "shape " + _script.shape;
                const std::string path = ReadLevelData::LevelMapPath(_script.shape);
                const std::optional<std::string> text =
                    ReadLevelData::LoadText(GameContext::Current().Runtime().resources(), path);
                if (!text) return path + ": cannot read the level map";
                cfgLevelData config;
                config.LevelShape = _script.shape;
                config.RailNum = _script.railNum;
                config.StarRating = _script.starRating;
                ConfigManager::Initialize();
                return LoadMap(game, config, *text, path, true);
            }
        }
        // Reached when source holds a value outside the cases above.
        return std::string("no level");
    }

    // Shared by the sources that start from map text. A parse error is handed back before the game
    // is touched.
    std::optional<std::string> LoadMap(GameManager& game, const cfgLevelData& config, const std::string& text,
                                       const std::string& file, bool isFixed) {
        LoadResult<MapInfo> map = ReadLevelData::ParseLevelMap(text, file);
        if (!map) return map.error();
        return game.InitGameWithMap(config, map.value(), SceneAround(map.value()), isFixed, false);
    }

    // Held by value, so the caller's own script and options objects need not outlive a job that is
    // stepped over many frames.
    ReplayScript _script;
    ReplayOptions _options;
    MemoryPlayerRecords _records;
    Selection _selection;
    // Declared after the records and the selection, so it is destroyed before them: the game's
    // services point at both.
    std::unique_ptr<GameContext> _context;
    std::string _level;
    std::vector<std::string> _refused;
    std::string _error;
    int _frames = 0;
    double _wallSeconds = 0.0;
};

// The names stand in the order of TrackType's values, as the glyphs below do. A new type must be
// added at the same place in both tables, or later entries shift; a value past the end gives "?".
const char* TrackTypeName(TrackType type) {
    static constexpr const char* kNames[] = {
        "HorizontalTrack", "VerticalTrack", "RotateR_U", "RotateR_D", "RotateL_D", "RotateL_U", "L_R_U_1",
        "L_R_U_2",         "L_R_D_1",       "L_R_D_2",   "U_D_L_1",   "U_D_L_2",   "U_D_R_1",   "U_D_R_2"};
    const auto index = static_cast<std::size_t>(type);
    return index < std::size(kNames) ? kNames[index] : "?";
}

// Box-drawing glyph of a shape: the lines of the cell's exits.
const char* Glyph(TrackType type) {
    // Types that differ only in a final _1 or _2 share a glyph, so the drawing does not tell them
    // apart; the piece list of the text report does, by name.
    static constexpr const char* kGlyphs[] = {"─", "│", "└", "┌", "┐", "┘", "┴",
                                              "┴", "┬", "┬", "┤", "┤", "├", "├"};
    const auto index = static_cast<std::size_t>(type);
    return index < std::size(kGlyphs) ? kGlyphs[index] : "?";
}

// A blank means no mark, which is what lets the board drawing put an E there at the exit.
char FunctionMark(const ReplayPiece& piece) {
    switch (piece.function) {
        case TrackFunctionType::Button:
            return 'B';
        case TrackFunctionType::Tunnel:
            return 'T';
        case TrackFunctionType::Railing:
            return piece.railingOpen ? 'r' : 'R';
        case TrackFunctionType::ChangeTrack:
            return 'S';
        default:
            return ' ';
    }
}

}  // namespace

ReplayResult RunReplay(const ReplayScript& script, const ReplayOptions& options) {
    platform::RealClock wall;
    Replay replay(script, options);
    if (!replay.Begin()) return {std::nullopt, replay.error()};
    // Returns true once the cars stand still or the limit is reached, so in practice one call does
    // the whole run.
    while (!replay.Advance(std::numeric_limits<int>::max())) {
    }
    // Added before Finish, which copies the total into the report.
    replay.AddWall(wall.RealtimeSinceStartup());
    return replay.Finish();
}

// What a job keeps between steps. It lives on the heap, so the Replay inside keeps its address
// even if the job's pointer to it is handed on.
struct ReplayJob::State {
    State(const ReplayScript& script, const ReplayOptions& options) : replay(script, options) {}
    Replay replay;
    bool begun = false;
    bool ran = false;
    std::optional<ReplayResult> result;
};

ReplayJob::ReplayJob(const ReplayScript& script, const ReplayOptions& options)
    : _state(std::make_unique<State>(script, options)) {}
// Defined here because the unique_ptr needs the complete State to delete it.
ReplayJob::~ReplayJob() = default;

// The first call loads the level and feeds the actions without running a frame; the next ones
// advance by at most frames drawn frames. Once there is a result, further calls change nothing and
// return true. With frames at 0 a moving run gets no further.
bool ReplayJob::Step(int frames) {
    if (_state->result) return true;
    platform::RealClock wall;
    if (!_state->begun) {
        _state->begun = true;
        if (!_state->replay.Begin()) _state->result = ReplayResult{std::nullopt, _state->replay.error()};
    } else if (!_state->ran) {
        _state->ran = _state->replay.Advance(frames);
    }
    // This slice's time has to be in before Finish reads the total on the next line.
    _state->replay.AddWall(wall.RealtimeSinceStartup());
    if (!_state->result && _state->ran) _state->result = _state->replay.Finish();
    return _state->result.has_value();
}

const ReplayResult& ReplayJob::Result() const {
    // Valid once Step has returned true; before that the optional is empty and must not be read.
    return *_state->result;
}

// The ordered type writes keys in the order they are set here, where the plain json type would
// sort them. The result is a single line. The level's label, the refusals, the stones and the wall
// time are left out and appear, if at all, in other uses of the report.
std::string ReportJson(const ReplayReport& report) {
    using nlohmann::ordered_json;
    ordered_json out;
    out["won"] = report.won;
    out["stars"] = report.stars;
    out["seconds"] = report.seconds;
    out["targetNumber"] = report.targetNumber;
    out["trackNumber"] = report.trackNumber;
    out["propTrackUsing"] = report.propTrackUsing;
    out["useSteps"] = report.useSteps;
    out["addTrackTimes"] = report.addTrackTimes;
    // Set even when there are no cars, so that the key is present with an empty array.
    out["cars"] = ordered_json::array();
    for (const ReplayCar& car : report.cars) {
        ordered_json c;
        c["number"] = car.number;
        c["state"] = TrainBoxStateName(car.state);
        // A braced pair of numbers becomes an array, so cell (3, 4) is written as [3,4].
        c["cell"] = {car.cell.x, car.cell.y};
        out["cars"].push_back(std::move(c));
    }
    out["pieces"] = ordered_json::array();
    for (const ReplayPiece& piece : report.pieces) {
        ordered_json p;
        p["cell"] = {piece.cell.x, piece.cell.y};
        p["trackType"] = TrackTypeName(piece.trackType);
        p["function"] = TrackFunctionTypeName(piece.function);
        p["color"] = TrackColorName(piece.color);
        p["fixed"] = piece.fixed;
        p["prop"] = piece.prop;
        p["railingOpen"] = piece.railingOpen;
        out["pieces"].push_back(std::move(p));
    }
    return out.dump();
}

// Writes the summary first, then the board as a drawing, then one line per car, piece and refusal.
std::string ReportText(const ReplayReport& report) {
    std::string out;
    auto line = [&out](const std::string& text) { out += text + "\n"; };
    // Formatted by hand for three decimals, where std::to_string would give six.
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.3f", report.seconds);
    line("level: " + report.level);
    if (!report.started) {
        line("run: not started");
    } else {
        line(std::string("run: ") +
             (report.won ? "won, " + std::to_string(report.stars) + " star" + (report.stars == 1 ? "" : "s")
                         : std::string("not won")) +
             ", " + seconds + " s simulated");
    }
    line("cars in: " + std::to_string(report.targetNumber) + " of " + std::to_string(report.cars.size()) +
         "; pieces used: " + std::to_string(report.piecesUsed) + ", budget left: " +
         std::to_string(report.trackNumber) + ", prop pieces: " + std::to_string(report.propTrackUsing) +
         "; steps: " + std::to_string(report.useSteps) +
         ", pieces laid: " + std::to_string(report.addTrackTimes));

    // The board, top row first. Each cell: a car number or a blank, the piece, and its function mark
    // (B button, T tunnel, R closed railing, r open railing, S switching junction) or E at the exit.
    line("");
    // Indexed by column, then row. A cell is three characters wide, " . " when empty, and a
    // negative map size counts as 0.
    std::vector<std::vector<std::string>> cells(
        static_cast<size_t>(std::max(report.mapSize.x, 0)),
        std::vector<std::string>(static_cast<size_t>(std::max(report.mapSize.y, 0)), " . "));
    // Gives null for a cell off the board. A car standing there is missing from the drawing but
    // still has its line in the list below.
    auto at = [&](Vec2i c) -> std::string* {
        if (c.x < 0 || c.y < 0 || c.x >= report.mapSize.x || c.y >= report.mapSize.y) return nullptr;
        return &cells[static_cast<size_t>(c.x)][static_cast<size_t>(c.y)];
    };
    // The drawing order matters: stones and pieces replace a whole cell, while a car replaces its
    // first character and so has to come last.
    for (const Vec2i& stone : report.stones)
        if (std::string* cell = at(stone)) *cell = " # ";
    for (const ReplayPiece& piece : report.pieces) {
        if (std::string* cell = at(piece.cell)) {
            // A function mark wins over the exit: a tunnel piece on the exit cell shows T, a plain
            // one E.
            const char mark =
                piece.cell == report.exit && FunctionMark(piece) == ' ' ? 'E' : FunctionMark(piece);
            *cell = std::string(" ") + Glyph(piece.trackType) + mark;
        }
    }
    for (const ReplayCar& car : report.cars) {
        if (std::string* cell = at(car.cell)) {
            // There is room for one character, so car 3 on " ─B" gives "3─B" and car 12 shows as
            // '*'. Cutting one byte is right because a cell starts with a plain blank, ahead of
            // the multi-byte glyph. Of two cars in one cell the later in the list shows.
            const char digit = car.number < 10 ? static_cast<char>('0' + car.number) : '*';
            *cell = digit + cell->substr(1);
        }
    }
    // Row 0 is at the bottom, so rows are written from the highest y down.
    for (std::int32_t y = report.mapSize.y - 1; y >= 0; --y) {
        char label[16];
        std::snprintf(label, sizeof label, "%3d ", y);
        std::string row = label;
        for (std::int32_t x = 0; x < report.mapSize.x; ++x)
            row += cells[static_cast<size_t>(x)][static_cast<size_t>(y)];
        line(row);
    }
    // Four blanks match the width of the row labels, and "%2d " matches a cell, so the numbers
    // line up under their columns up to 99.
    std::string axis = "    ";
    for (std::int32_t x = 0; x < report.mapSize.x; ++x) {
        char label[16];
        std::snprintf(label, sizeof label, "%2d ", x);
        axis += label;
    }
    line(axis);
    line("");
    for (const ReplayCar& car : report.cars)
        line("car " + std::to_string(car.number) + ": " + TrainBoxStateName(car.state) + " at " +
             CellText(car.cell));
    for (const ReplayPiece& piece : report.pieces) {
        std::string text = "piece " + CellText(piece.cell) + ": " + TrackTypeName(piece.trackType) + ", " +
                           TrackFunctionTypeName(piece.function) + ", " + TrackColorName(piece.color);
        if (piece.fixed) text += ", fixed";
        if (piece.prop) text += ", prop";
        // Open or closed is stated for railings alone, though the JSON form carries the flag for
        // all pieces.
        if (piece.function == TrackFunctionType::Railing) text += piece.railingOpen ? ", open" : ", closed";
        line(text);
    }
    for (const std::string& refusal : report.refused)
        line("refused: " + refusal);
    return out;
}

}  // namespace quillo::tools
