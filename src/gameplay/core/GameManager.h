#pragma once
// The one object that runs a level: it loads a level into a board and its view, keeps the player's
// tool mode, turns taps and drag paths into board commands (lay, link, remove, switch), starts the run
// of the cars, and settles a victory in the player's records. Everything it calls outside the board
// model goes through the seams of GameServices.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "economy/LoadResult.h"
#include "economy/cfgLevelData.h"
#include "events/IEventSender.h"
#include "gameplay/core/BoardCommands.h"
#include "gameplay/core/GameServices.h"
#include "gameplay/core/IBoardInputTarget.h"
#include "gameplay/core/ILevelHost.h"
#include "gameplay/core/MapInfo.h"
#include "gameplay/core/OperatingStatus.h"
#include "gameplay/core/SceneInfo.h"
#include "gameplay/core/ShareCode.h"
#include "gameplay/core/Vectors.h"

namespace quillo {

class GameContext;
class GameScope;
class Level;
class NodeBase;

// A level a player shared by code, played apart from the chapters and the endless levels: it costs
// no start energy, and its stars go to keepStars, never to the player's level records.
struct SharedPlay {
    SharedLevel level;
    std::string code;  // the code it came as
    std::function<void(std::int32_t stars)> keepStars;
};

class GameManager : public IEventSender,
                    public IBoardInputTarget,
                    public ILevelHost,
                    public IBoardCommandHost {
public:
    // Endless levels skipped by one victory at most. Beyond the last loop stage the star gates repeat,
    // so with every stage of the last group gated above the player's stars the skipping would never
    // end; the victory stops there and the player lands on a star-locked level.
    static constexpr std::int32_t kMaxEndlessSkipsPerVictory = 1000;

    // The game context builds its instance with the scope of that context.
    explicit GameManager(GameContext& context);
    explicit GameManager(GameScope& scope);
    ~GameManager() override;
    GameManager(const GameManager&) = delete;
    GameManager& operator=(const GameManager&) = delete;

    // Stores the roots of the game scene that board views are built under.
    void Init(const GameRoots& roots);
    const GameRoots& Roots() const { return _roots; }

    // Loads and shows a level: the configuration from level selection, the train show and its
    // scenery, the level map. Empty when the level is loaded, otherwise what is wrong; a level that
    // cannot be loaded changes nothing (the board in play stays, and so does the current level).
    std::optional<std::string> InitGame(std::int32_t level, bool isFixed, bool isRestart);
    // Loads a board from a configuration, map and scenery given directly (tools, tests), with the
    // steps of InitGame that follow reading the files. The train show is left as it is.
    std::optional<std::string> InitGameWithMap(const cfgLevelData& config, const MapInfo& map,
                                               const quillo::SceneInfo& scene, bool isFixed, bool isRestart);
    // Loads a shared level on the first chapter's train show and scenery. Its map is checked as a map
    // file's would be; a level that cannot be loaded changes nothing.
    std::optional<std::string> InitShared(SharedPlay play, bool isRestart);
    // Restarts the current level; a restart outside the victory dialog counts in ResetTime.
    std::optional<std::string> ResetGame(bool isInVictory);
    // Starts the level to continue with: the next fixed level, or the endless one after the chapters.
    std::optional<std::string> Next();
    // Nothing: the pause dialog's continue.
    void Continue() {}
    // Ends the level's bookkeeping when the player leaves; the board stays until the next load.
    void QuitGame();
    // Unloads the current level, its view and the tutorial state.
    void Clear();

    // Switches the tool mode; raises GameStatueChangeEvent only when the mode changes. The bare step:
    // the tool buttons go through the mode command, which weighs the prop supply first.
    void ChangeOperatingMode(OperatingStatus mode);
    // Starts the run: from now on board input is ignored until the next level load. Ignored without a
    // level and once the run has started.
    void TrainBoxMove();

    // The board's commands; Execute and Check are short for Commands().Execute and .Check.
    BoardCommands& Commands() { return _commands; }
    CommandResult Execute(const BoardCommand& command) { return _commands.Execute(command); }
    CommandResult Check(const BoardCommand& command) { return _commands.Check(command); }

    // A tap and a drag path from the board input, turned into board commands: a tap switches (or, in
    // Delete mode, removes); each step of a drag lays into an empty cell and links the two pieces of
    // the step towards each other (or, in Delete mode, removes).
    void OnNodeClick(Vec2i cell) override;
    void OnNodeDrag(const std::vector<Vec2i>& path) override;
    // Everything one gesture changed is one step that an undo takes back.
    void OnGestureEnd() override { _commands.EndGesture(); }

    // Settles the victory: stars, maximum level with star-locked levels skipped, the prop charge,
    // then GameWinEvent. Called once when the last car reaches the engine; later calls are ignored.
    void Win();

    // Whether a new piece may be laid in the current mode.
    bool CanLayTrack() const;

    // IBoardCommandHost: the play state the board commands read and change.
    quillo::Level* Board() const override { return _level.get(); }
    OperatingStatus Mode() const override { return _status; }
    bool RunStarted() const override { return _isMoveing; }
    std::int32_t PropSupply() const override;
    void SetMode(OperatingStatus mode) override { ChangeOperatingMode(mode); }
    void StartRun() override { TrainBoxMove(); }

    // What the controller works with: its seams, the track lookup, the train show, the tables.
    GameScope& Scope() const { return *_scope; }
    GameServices& Services() const;

    bool IsFixed() const { return _isFixed; }
    // The shared level in play, or null while a level of the tables is.
    const SharedPlay* Shared() const { return _shared ? &*_shared : nullptr; }
    bool IsShared() const { return _shared.has_value(); }
    quillo::Level* Level() const { return _level.get(); }
    OperatingStatus Status() const { return _status; }
    ILevelView* LevelView() const { return _levelView.get(); }
    bool IsMoveing() const { return _isMoveing; }
    std::int32_t ResetTime() const { return _resetTime; }

    // ILevelHost: the board model asks for the tool mode and plays its sounds through the game.
    OperatingStatus CurrentOperatingStatus() const override { return _status; }
    void PlaySound(std::string_view clip) override;

private:
    struct PreparedLevel;

    std::optional<std::string> LoadPrepared(PreparedLevel prepared, bool isFixed, bool isRestart);
    // The scenery of the train show a level plays in; name says which level in an error.
    LoadResult<quillo::SceneInfo> SceneryOf(std::int32_t level, bool isFixed, const std::string& name) const;
    IGameGuidance* Guidance() const;

    void UpdateStarInfo(IPlayerRecords& records);
    void UpdateLevelInfo(IPlayerRecords& records);
    void UpdateMaxLevel(IPlayerRecords& records);
    void UpdateEndlessMaxLevel(IPlayerRecords& records);

    GameScope* _scope;
    GameRoots _roots;
    bool _isFixed = true;
    std::optional<SharedPlay> _shared;
    std::unique_ptr<quillo::Level> _level;
    OperatingStatus _status = OperatingStatus::Laying;
    std::unique_ptr<ILevelView> _levelView;
    bool _isMoveing = false;
    std::int32_t _resetTime = 0;
    BoardCommands _commands{*this};
};

}  // namespace quillo
