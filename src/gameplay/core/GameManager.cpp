/*
 * Runs a level from loading to victory and owns the level, its view and the play state around
 * them. The Init methods read and check everything into a PreparedLevel first, and LoadPrepared
 * alone then clears the old board and puts up the new one, so a level that cannot be read leaves
 * the old board standing. Taps and drags become commands for BoardCommands, which reads the tool
 * mode and run state kept here. Win fixes the stars, updates the player's records and opens
 * further levels; ResetGame and Next lead back to loading.
 */
#include "gameplay/core/GameManager.h"

#include <utility>

#include "economy/ConfigManager.h"
#include "economy/ConstManager.h"
#include "gameplay/core/BoardEvents.h"
#include "gameplay/core/GameEvents.h"
#include "gameplay/core/GameScope.h"
#include "gameplay/core/GameTextureManager.h"
#include "gameplay/core/Level.h"
#include "gameplay/core/NodeBase.h"
#include "gameplay/core/NodeTrack.h"
#include "gameplay/core/NodeTrain.h"
#include "gameplay/core/ReadLevelData.h"
#include "gameplay/core/Routing.h"
#include "gameplay/core/TrackManager.h"
#include "platform/Log.h"
#include "platform/Runtime.h"

namespace quillo {

namespace {

// Gives the prefix for load errors, such as "endless level 7".
std::string LevelName(std::int32_t level, bool isFixed) {
    return std::string(isFixed ? "fixed level " : "endless level ") + std::to_string(level);
}

// Puts all problems on one line, so two of them read "first; second"; an empty list gives an empty
// text.
std::string JoinProblems(const std::vector<std::string>& problems) {
    std::string text;
    for (const std::string& line : problems) {
        if (!text.empty()) text += "; ";
        text += line;
    }
    return text;
}

}  // namespace

// A level read and checked, not yet put on the board.
struct GameManager::PreparedLevel {
    cfgLevelData config;
    MapInfo map;
    quillo::SceneInfo scene;
    // Comes from the reader for a level of the tables and from config.Id for a map passed in; a
    // shared level keeps 0.
    std::int32_t levelDataIndex = 0;
    std::vector<std::unique_ptr<NodeBase>> nodes;
    std::vector<std::unique_ptr<NodeTrain>> trains;
    std::int32_t level = 0;        // the level number reported by analytics
    bool chooseTrainShow = false;  // pick the train show of `level` once the old board is gone
    // Set only for a shared level. LoadPrepared takes its presence as the sign to report no level
    // events.
    std::optional<SharedPlay> shared;
};

GameManager::GameManager(GameContext& context) : GameManager(GameScope::Of(context)) {}

GameManager::GameManager(GameScope& scope) : _scope(&scope) {}

GameManager::~GameManager() {
    // The view was built from the level, so it goes first.
    _levelView.reset();
    if (_level) {
        // FindTracks may give null, and the binding is cleared only if it still points at this
        // level, so another manager's binding is left alone.
        if (auto* tracks = _scope->FindTracks(); tracks && tracks->BoundLevel() == _level.get())
            tracks->BindLevel(nullptr);
        _level.reset();
    }
}

GameServices& GameManager::Services() const {
    return _scope->Services();
}

void GameManager::Init(const GameRoots& roots) {
    _roots = roots;
}

IGameGuidance* GameManager::Guidance() const {
    return Services().guidance;
}

std::optional<std::string> GameManager::InitGame(std::int32_t level, bool isFixed, bool isRestart) {
    GameServices& services = Services();
    IPlayerRecords* records = services.records;
    const std::string name = LevelName(level, isFixed);
    if (services.levels == nullptr) return name + ": no level selection is set up";

    // Level selection records the level as the current one; a level that fails to load must not
    // leave the player there.
    const std::optional<std::int32_t> previousLevel =
        records != nullptr ? std::optional<std::int32_t>(records->CurLv()) : std::nullopt;
    // Each failure after the selection goes through here, so the player's current level is put
    // back before the error is returned.
    auto fail = [&](std::string error) -> std::optional<std::string> {
        if (records != nullptr && previousLevel) records->SetCurLv(*previousLevel);
        platform::Log::Error(error);
        return error;
    };

    std::optional<cfgLevelData> config = services.levels->GetLevelInfo(level, isFixed);
    if (!config) return fail(name + ": no level configuration");

    // Scenery and nodes are both read before LoadPrepared is called, while the old board is still
    // untouched.
    LoadResult<quillo::SceneInfo> scene = SceneryOf(level, isFixed, name);
    if (!scene) return fail(scene.error());

    PreparedLevel prepared;
    prepared.config = *config;
    // The reader returns the nodes and fills the map, the data index and the trains through its
    // reference arguments.
    auto nodes = ReadLevelData::ReadLevelDataFromJson(_scope->Runtime().resources(), *config, prepared.map,
                                                      prepared.levelDataIndex, prepared.trains);
    if (!nodes) return fail(nodes.error());
    prepared.nodes = std::move(nodes.value());
    prepared.scene = std::move(scene.value());
    prepared.level = level;
    prepared.chooseTrainShow = true;
    return LoadPrepared(std::move(prepared), isFixed, isRestart);
}

// Plays a map handed in directly, without level selection, so there is no current level to put
// back on failure. Problems of the map and of the scenery are gathered together and reported in
// one error.
std::optional<std::string> GameManager::InitGameWithMap(const cfgLevelData& config, const MapInfo& map,
                                                        const quillo::SceneInfo& scene, bool isFixed,
                                                        bool isRestart) {
    std::vector<std::string> problems = ReadLevelData::FindMapProblems(map, "level map");
    for (std::string& line : ReadLevelData::FindSceneProblems(scene, "scenery"))
        problems.push_back(std::move(line));
    if (!problems.empty()) {
        std::string error = JoinProblems(problems);
        platform::Log::Error(error);
        return error;
    }
    PreparedLevel prepared;
    prepared.config = config;
    prepared.map = map;
    prepared.scene = scene;
    prepared.levelDataIndex = config.Id;
    prepared.nodes = ReadLevelData::BuildNodes(map, prepared.trains);
    const IPlayerRecords* records = Services().records;
    // The current level of the records stands in for a level number, or 0 without records.
    // chooseTrainShow stays false, so the textures chosen earlier remain.
    prepared.level = records != nullptr ? records->CurLv() : 0;
    return LoadPrepared(std::move(prepared), isFixed, isRestart);
}

std::optional<std::string> GameManager::InitShared(SharedPlay play, bool isRestart) {
    const std::string name = "the shared level";
    auto fail = [](std::string error) -> std::optional<std::string> {
        platform::Log::Error(error);
        return error;
    };
    const std::vector<std::string> problems = ReadLevelData::FindMapProblems(play.level.map, name);
    if (!problems.empty()) return fail(JoinProblems(problems));
    // Needs a positive budget and exactly three star thresholds before anything is built.
    if (play.level.railNum <= 0 || play.level.starRating.size() != 3)
        return fail(name + " has no budget to play with");

    // The first chapter's look: a shared level has no place in the chapters to take one from.
    constexpr std::int32_t kLookOfLevel = 1;
    LoadResult<quillo::SceneInfo> scene = SceneryOf(kLookOfLevel, true, name);
    if (!scene) return fail(scene.error());

    PreparedLevel prepared;
    prepared.config.RailNum = play.level.railNum;
    prepared.config.StarRating = play.level.starRating;
    prepared.map = play.level.map;
    prepared.scene = std::move(scene.value());
    prepared.nodes = ReadLevelData::BuildNodes(prepared.map, prepared.trains);
    prepared.level = kLookOfLevel;
    prepared.chooseTrainShow = true;
    // Moved last, because the budget, the thresholds and the map above are still read from play.
    prepared.shared = std::move(play);
    return LoadPrepared(std::move(prepared), true, isRestart);
}

// Finds the scenery through the train show chosen for the level: level to show id, id to show,
// show to its MapScene.
LoadResult<quillo::SceneInfo> GameManager::SceneryOf(std::int32_t level, bool isFixed,
                                                     const std::string& name) const {
    const std::optional<std::int32_t> showId = GameTextureManager::ChooseTrainShowId(
        level, isFixed, ConfigManager::cfgLevelFixed(), _scope->Constants().EndlessLevelTexture);
    // A missing id and an id without a show both end as null and give the same failure.
    const cfgTrainShow* show =
        showId ? GameTextureManager::GetTrainShowById(*showId, ConfigManager::cfgTrainShow()) : nullptr;
    if (show == nullptr) return LoadResult<quillo::SceneInfo>::Failure(name + ": no train show");
    return ReadLevelData::ReadSceneDataFromJson(_scope->Runtime().resources(), show->MapScene);
}

std::optional<std::string> GameManager::LoadPrepared(PreparedLevel prepared, bool isFixed, bool isRestart) {
    GameServices& services = Services();
    // The level events describe the levels of the tables; a shared level reports none of them.
    const bool reported = !prepared.shared;
    // The reset is reported while the old board still exists: it reports the old board's counters.
    if (isRestart && reported) CallHook(services.logLevelReset, isFixed, prepared.level);
    CallHook(services.playMusic, "Gamebgm");
    // From here on the old board is gone, and nothing below returns an error.
    Clear();
    _isFixed = isFixed;
    // Must follow Clear, which resets _shared.
    _shared = std::move(prepared.shared);
    if (prepared.chooseTrainShow) {
        _scope->Textures().UpdateTextrueId(prepared.level, isFixed, ConfigManager::cfgLevelFixed(),
                                           _scope->Constants().EndlessLevelTexture);
    }

    auto level = std::make_unique<quillo::Level>();
    level->Init(prepared.config, prepared.map, prepared.scene, prepared.levelDataIndex);
    level->SetHost(this);
    level->SetTrainMotion(services.trainMotion);
    // The trains are handed over before Setup receives the nodes, so the level already has them
    // when it is set up.
    level->TrainBoxs() = std::move(prepared.trains);
    level->Setup(std::move(prepared.nodes));
    _level = std::move(level);
    // Clear returns early when there was no board, so the history is emptied here too. Records
    // name cells, and old ones would be applied to whatever stands in those cells on the new
    // board.
    _commands.ForgetHistory();
    // Bound before the view is built and GameStartEvent is raised, so both find the new level in
    // place.
    _scope->Tracks().BindLevel(_level.get());

    if (services.viewBuilder != nullptr) {
        _levelView = services.viewBuilder->CreateLevelView(*_level);
        if (_levelView) _levelView->LoadView(_roots);
    }

    if (reported) CallHook(services.logLevelGenerate, isRestart);
    DispatchEvent<GameStartEvent>(isRestart);
    CallHook(services.hideBlackCut);
    if (IGameGuidance* guidance = Guidance()) guidance->UpdateGuidanceInfo();
    CallHook(services.showBanner);
    return std::nullopt;
}

std::optional<std::string> GameManager::ResetGame(bool isInVictory) {
    IPlayerRecords* records = Services().records;
    if (records == nullptr) return std::string("restart: no player records are set up");
    // Counted before loading, so code called during the load already sees the new number; a failed
    // load takes it back below. A replay from the victory is not counted as a restart.
    if (!isInVictory) ++_resetTime;
    // The shared play is passed as a copy, which matters because Clear resets _shared in the
    // middle of the load.
    auto error = _shared ? InitShared(*_shared, true) : InitGame(records->CurLv(), _isFixed, true);
    if (error && !isInVictory) --_resetTime;
    return error;
}

// Continues at the furthest level opened, not at the one after the current level.
std::optional<std::string> GameManager::Next() {
    GameServices& services = Services();
    IPlayerRecords* records = services.records;
    if (records == nullptr) return std::string("next level: no player records are set up");
    const auto fixedCount = static_cast<std::int64_t>(ConfigManager::cfgLevelFixed().size());
    // Fixed levels count from 1, so with 40 of them a maximum of 41 means that all are done and
    // the endless levels take over.
    const bool chaptersDone = records->MaxLv() > fixedCount;
    const std::int32_t level = chaptersDone ? records->MaxEndlessLv() : records->MaxLv();
    auto error = InitGame(level, !chaptersDone, false);
    if (!error) CallHook(services.logLevelStart, !chaptersDone, level);
    return error;
}

// Only reports the end and clears the tutorial and the restart count; the board itself stays until
// Clear or the destructor.
void GameManager::QuitGame() {
    GameServices& services = Services();
    if (!_shared) CallHook(services.logLevelQuit);
    CallHook(services.hideBanner);
    if (IGameGuidance* guidance = Guidance()) guidance->ClearInfo();
    _resetTime = 0;
}

// Takes the board down from the outside in: the view is unloaded, the level cleaned up and
// unbound, and only then are the two destroyed, view first. With neither a level nor a view it
// changes nothing.
void GameManager::Clear() {
    if (!_level && !_levelView) return;
    // Set directly, without GameStatueChangeEvent.
    _status = OperatingStatus::Laying;
    if (_levelView) _levelView->UnloadView();
    if (_level) {
        _level->CleanUp();
        auto& tracks = _scope->Tracks();
        if (tracks.BoundLevel() == _level.get()) tracks.BindLevel(nullptr);
    }
    _levelView.reset();
    _level.reset();
    _commands.ForgetHistory();
    _isMoveing = false;
    _shared.reset();
    if (IGameGuidance* guidance = Guidance()) guidance->ClearInfo();
}

void GameManager::ChangeOperatingMode(OperatingStatus mode) {
    // Pressing the active tool again raises no event.
    if (mode == _status) return;
    _status = mode;
    DispatchEvent<GameStatueChangeEvent>();
}

void GameManager::TrainBoxMove() {
    if (!_level || _isMoveing) return;
    // Set before the event, so a handler that asks already finds the run started, and a second
    // call cannot start it twice. Clear resets it.
    _isMoveing = true;
    DispatchEvent<StartMoveEvent>();
}

std::int32_t GameManager::PropSupply() const {
    const IPlayerRecords* records = Services().records;
    // Without records there are no props, so the prop tool is refused.
    return records != nullptr ? records->BagTrackNumber() : 0;
}

bool GameManager::CanLayTrack() const {
    return _commands.LayAllowance() == CommandRefusal::None;
}

void GameManager::OnNodeClick(Vec2i cell) {
    if (!_level) return;
    const IGameGuidance* guidance = Guidance();
    // While the tutorial is giving guidance, taps do nothing.
    if (guidance != nullptr && guidance->HasGuidance()) return;
    if (_status == OperatingStatus::Delete) {
        Execute(BoardCommand::Remove(cell));
    } else {
        Execute(BoardCommand::Switch(cell));
    }
}

// Called with the whole path each time, but only its last one or two cells are acted on; earlier
// steps were handled by earlier calls.
void GameManager::OnNodeDrag(const std::vector<Vec2i>& path) {
    if (!_level || path.empty()) return;
    // Opened ahead of the checks below, so that the first cell and the steps after it form one
    // undo step.
    if (path.size() == 1) _commands.BeginGesture();
    IGameGuidance* guidance = Guidance();
    if (guidance != nullptr && guidance->IsInPropGuidance()) return;
    const Vec2i last = path.back();
    // The tutorial check below also advances the tutorial, so it runs only for a step that could
    // change the board: a board that still takes changes and a cell on it.
    if (_isMoveing || !_level->CheckIndexValid(last)) return;
    if (guidance != nullptr && guidance->IsGuidingGesture() && !guidance->CheckPointIsInList(path)) return;

    const bool deleting = _status == OperatingStatus::Delete;
    const bool occupied = _level->GetNodeByIndex(last) != nullptr;

    // A finger just went down on `last`.
    if (path.size() == 1) {
        if (deleting) {
            Execute(BoardCommand::Remove(last));
        } else if (!occupied) {
            // With a single cell there is no direction yet, so the piece starts vertical; the
            // links made as the finger moves on reshape it.
            Execute(BoardCommand::Lay(last, TrackType::VerticalTrack));
        }
        return;
    }

    // The path grew by one step, prev -> last.
    const Vec2i prev = path[path.size() - 2];
    // The side of prev that faces last. If it is Right and last is empty, a horizontal piece is
    // laid in last and prev is linked to the right; if last holds a loose piece, that piece gets
    // an exit to the left instead.
    const Direction d = routing::StepSide(prev, last);
    if (deleting) {
        Execute(BoardCommand::Remove(last));
        return;
    }
    if (occupied) {
        // Point back at prev; a stone or a fixed piece stays as it is.
        Execute(BoardCommand::Link(last, routing::Opposite(d)));
    } else {
        const TrackType along = (d == Direction::Left || d == Direction::Right) ? TrackType::HorizontalTrack
                                                                                : TrackType::VerticalTrack;
        // Where nothing can be laid, prev is not turned either.
        if (Execute(BoardCommand::Lay(last, along)).Refused()) return;
    }
    // Turn prev towards last, also when last holds a stone or a fixed piece.
    Execute(BoardCommand::Link(prev, d));
}

void GameManager::Win() {
    // The Win status serves as the guard that keeps a second call from counting stars and props
    // twice.
    if (!_level || _status == OperatingStatus::Win) return;
    GameServices& services = Services();
    IPlayerRecords* records = services.records;

    // Set before the dialog hook and the events, so anything they trigger already sees the level
    // as won.
    _status = OperatingStatus::Win;
    CallHook(services.createVictoryDialog);
    if (_shared) {
        // The shared level keeps its own stars; the props laid on it are spent as anywhere.
        const std::int32_t stars = _level->CalculateStarNumber();
        _level->SetStarNumber(stars);
        if (_shared->keepStars) _shared->keepStars(stars);
        if (records != nullptr && _level->PropTrackUsing() > 0)
            records->ModifyBagTrack(-_level->PropTrackUsing(), true, "SuperRail");
        _resetTime = 0;
        CallHook(services.hideBanner);
        DispatchEvent<GameWinEvent>();
        return;
    }
    if (records != nullptr) {
        // The level's stars, the star total, the levels opened and the props spent are one change:
        // stored together, so no crash or full disk leaves the total short of the level stars.
        RecordChange change(*records);
        // Must come before UpdateLevelInfo, which compares the new star total with the stars that
        // further levels ask for.
        UpdateStarInfo(*records);
        UpdateLevelInfo(*records);
        records->ModifyBagTrack(-_level->PropTrackUsing(), true, "SuperRail");
    } else {
        // Without records the level still shows its stars, but nothing is stored.
        _level->SetStarNumber(_level->CalculateStarNumber());
    }
    // The victory reports the restarts it took; the count starts again for the next level.
    CallHook(services.logLevelVictory);
    _resetTime = 0;
    CallHook(services.hideBanner);
    DispatchEvent<GameWinEvent>();
}

// Keeps the star total equal to what the level entries add: a first result counts in full, a
// better one only by its gain. With 1 star held and 3 won, the total rises by 2; an equal or lower
// result changes nothing.
void GameManager::UpdateStarInfo(IPlayerRecords& records) {
    const std::int32_t stars = _level->CalculateStarNumber();
    _level->SetStarNumber(stars);
    const std::int32_t key = records.CurLv();
    const std::optional<std::int32_t> held = records.GetLevelStars(_isFixed, key);
    if (!held) {
        records.SetLevelStars(_isFixed, key, stars);
        records.SetStarNumber(records.StarNumber() + stars);
    } else if (*held < stars) {
        records.SetStarNumber(records.StarNumber() + (stars - *held));
        records.SetLevelStars(_isFixed, key, stars);
    }
}

void GameManager::UpdateLevelInfo(IPlayerRecords& records) {
    const std::int32_t current = records.CurLv();
    if (_isFixed) {
        // Only winning the furthest level opens another; replaying an earlier one leaves the
        // maximum alone.
        if (current != records.MaxLv()) return;
        records.SetMaxLv(records.MaxLv() + 1);
        UpdateMaxLevel(records);
    } else {
        if (current != records.MaxEndlessLv()) return;
        records.SetMaxEndlessLv(records.MaxEndlessLv() + 1);
        UpdateEndlessMaxLevel(records);
    }
}

// Moves the maximum past levels whose star gate the player cannot meet yet and lists them as hard
// levels. With 12 stars and a level 6 that asks for 20, level 6 is listed, the maximum becomes 7
// and level 7 is weighed next.
void GameManager::UpdateMaxLevel(IPlayerRecords& records) {
    const std::vector<cfgLevelFixed>& fixed = ConfigManager::cfgLevelFixed();
    // Keeps the index inside the table. When the maximum passes the last entry the loop ends, and
    // Next then turns to the endless levels.
    while (records.MaxLv() >= 1 && static_cast<std::size_t>(records.MaxLv()) <= fixed.size()) {
        // Level numbers start at 1 and the table at 0, hence the minus one.
        const std::int32_t gate = fixed[static_cast<std::size_t>(records.MaxLv()) - 1].UnlockStars;
        // A gate of 0 asks for no stars.
        if (gate == 0 || records.StarNumber() >= gate) return;
        records.AddHardLevel(true, records.MaxLv());
        records.SetMaxLv(records.MaxLv() + 1);
        // An entry the level already has keeps its stars.
        if (!records.GetLevelStars(true, records.MaxLv())) records.SetLevelStars(true, records.MaxLv(), 0);
    }
}

void GameManager::UpdateEndlessMaxLevel(IPlayerRecords& records) {
    ILevelSelection* levels = Services().levels;
    if (levels == nullptr) return;
    // Endless levels have no table whose end would stop the loop, so the number of skips is
    // capped; reaching the cap logs the warning below.
    for (std::int32_t skipped = 0; skipped < kMaxEndlessSkipsPerVictory; ++skipped) {
        const std::int32_t gate = levels->GetUnlockStarNumberInEndlessLevel(records.MaxEndlessLv());
        if (gate == 0 || records.StarNumber() >= gate) return;
        records.AddHardLevel(false, records.MaxEndlessLv());
        records.SetMaxEndlessLv(records.MaxEndlessLv() + 1);
        if (!records.GetLevelStars(false, records.MaxEndlessLv()))
            records.SetLevelStars(false, records.MaxEndlessLv(), 0);
    }
    platform::Log::Warning("endless level " + std::to_string(records.MaxEndlessLv()) +
                           " is still star-locked after skipping " +
                           std::to_string(kMaxEndlessSkipsPerVictory) + " levels; skipping stops here");
}

void GameManager::PlaySound(std::string_view clip) {
    CallHook(Services().playSound, clip);
}

}  // namespace quillo
