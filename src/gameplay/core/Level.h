#pragma once
// The board of one level while it is played: the cell map with its stones and track pieces, the cars,
// the exit cell, the track budget and the counters behind stars and analytics. Rebuilt from scratch
// for every start or restart.

#include <cstdint>
#include <memory>
#include <vector>

#include "economy/cfgLevelData.h"
#include "events/IEventSender.h"
#include "gameplay/core/MapInfo.h"
#include "gameplay/core/SceneInfo.h"
#include "gameplay/core/TrackType.h"
#include "gameplay/core/Vectors.h"

namespace quillo {

class ILevelHost;
class ITrainMotion;
class NodeBase;
class NodeTrack;
class NodeTrain;

class Level : public IEventSender {
public:
    // Largest board accepted by Init, in cells.
    static constexpr std::int64_t kMaxCells = 1 << 20;

    Level();
    ~Level();
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;

    // The game around the board: tool mode and sound. Not owned; may be null.
    void SetHost(ILevelHost* host) { _host = host; }
    ILevelHost* GetHost() const { return _host; }
    // How cars run when the run starts. Not owned; may be null.
    void SetTrainMotion(ITrainMotion* motion) { _trainMotion = motion; }
    ITrainMotion* GetTrainMotion() const { return _trainMotion; }

    // Stores the configuration and scenery, sizes an empty cell map and resets the counters; the budget
    // is the configuration's RailNum. A board already set up is cleaned up first. Throws
    // std::invalid_argument naming "MapX"/"MapY" for a negative size or one above kMaxCells.
    void Init(const cfgLevelData& config, const MapInfo& map, const quillo::SceneInfo& scene,
              std::int32_t levelDataIndex);

    // Takes the stones and pieces: appends them to Nodes and puts each into the cell map at its index
    // (a later node at the same index replaces an earlier one in the map only; a node off the board
    // stays out of the map). Attaches the cars already in TrainBoxs, then rebuilds SceneItems from the
    // scenery's decorations.
    void Setup(std::vector<std::unique_ptr<NodeBase>> nodes);

    bool CheckIndexValid(Vec2i index) const;
    // The stone or piece in a cell, or nullptr (empty cell or off the board).
    NodeBase* GetNodeByIndex(Vec2i index) const;
    // The track piece in a cell, or nullptr.
    NodeTrack* GetTrackNodeByIndex(Vec2i index) const;

    // Lays a new piece (Normal, tunnel mouth Down, Color_1, railing closed) in an empty cell and charges
    // it to the prop supply when the tool mode is UsingProp, otherwise to the budget; raises
    // TrackNumberChangeEvent, then TrackLaidEvent. Returns nullptr, changing nothing, for a cell off
    // the board or one that already holds something. This is the bare step: it weighs neither the
    // budget nor the tool mode. Play lays through BoardCommands, whose lay command checks both first.
    NodeTrack* AddTrack(Vec2i index, TrackType defaultType, bool isFixed);
    // The same, charged to the prop supply (isProp) or the budget whatever the tool mode.
    NodeTrack* AddTrack(Vec2i index, TrackType defaultType, bool isFixed, bool isProp);

    // Takes a piece off the board, refunds it to the prop supply or the budget, and dispatches
    // TrackDeletedEvent with it just before it is destroyed. Returns false, changing nothing, for a
    // piece that is not on this board. The bare step, like AddTrack; play removes through
    // BoardCommands.
    bool RemoveTrack(NodeTrack* piece);

    // Puts a piece that was removed back on the board at its cell and at `position` among Nodes (the
    // end, when beyond it), as an undo does: charged again to the counter it was refunded to, counted
    // as a piece laid, then TrackNumberChangeEvent and TrackLaidEvent. Returns nullptr, changing
    // nothing, for a cell off the board or one that holds something.
    NodeTrack* RestoreTrack(std::unique_ptr<NodeTrack> piece, std::size_t position);
    // Where a node stands among Nodes (Nodes().size() when it is not there).
    std::size_t NodePosition(const NodeBase* node) const;

    // Counts a car into the engine and dispatches PutTrainBoxInRailwayEngineEvent; true when every car
    // is in. A car that is not one of this level's, or that was already counted, changes nothing.
    bool ReachTargetPoint(NodeTrain* car);

    // Stars the current pieces in use earn (RailNum - TrackNumber against StarRating).
    std::int32_t CalculateStarNumber() const;
    void SetStarNumber(std::int32_t stars) { _starNum = stars; }

    // Destroys every stone, piece and car and empties the cell map; SceneItems stays until the next
    // Setup.
    void CleanUp();

    std::int32_t LevelDataIndex() const { return _levelDataIndex; }
    const std::vector<std::unique_ptr<NodeBase>>& SceneItems() const { return _sceneItems; }
    const std::vector<std::unique_ptr<NodeBase>>& Nodes() const { return _nodes; }
    // The cars in number order. The level map reader fills this list before Setup.
    std::vector<std::unique_ptr<NodeTrain>>& TrainBoxs() { return _trainBoxs; }
    const std::vector<std::unique_ptr<NodeTrain>>& TrainBoxs() const { return _trainBoxs; }
    std::int32_t TargetNumber() const { return _targetNumber; }
    std::int32_t PropTrackUsing() const { return _propTrackUsing; }
    std::int32_t TrackNumber() const { return _trackNumber; }
    Vec2i MapSize() const { return _mapSize; }
    Vec2i Destination() const { return _destination; }
    const quillo::SceneInfo& SceneInfo() const { return _sceneInfo; }
    const cfgLevelData& LevelData() const { return _levelData; }
    const std::vector<std::int32_t>& StarRating() const { return _levelData.StarRating; }
    std::int32_t StarNum() const { return _starNum; }
    std::int32_t UseSteps() const { return _useSteps; }
    std::int32_t AddTrackTimes() const { return _addTrackTimes; }
    // Ordinary pieces in use: RailNum - TrackNumber (prop pieces do not count).
    std::int32_t UsedTrackNumber() const { return _levelData.RailNum - _trackNumber; }

private:
    NodeBase*& Cell(Vec2i index);
    void PlaySound(const char* clip) const;
    // The counters, sound and events of a piece that has just come onto the board.
    NodeTrack* NoteLaid(NodeTrack* laid);

    ILevelHost* _host = nullptr;
    ITrainMotion* _trainMotion = nullptr;

    std::int32_t _levelDataIndex = 0;
    std::vector<std::unique_ptr<NodeBase>> _sceneItems;
    std::vector<std::unique_ptr<NodeBase>> _nodes;
    std::vector<std::unique_ptr<NodeTrain>> _trainBoxs;
    std::vector<const NodeTrain*> _arrived;
    std::int32_t _targetNumber = 0;
    std::int32_t _propTrackUsing = 0;
    std::int32_t _trackNumber = 0;
    std::vector<NodeBase*> _nodeMap;  // column-major: x * MapY + y
    Vec2i _mapSize{0, 0};
    Vec2i _destination{0, 0};
    quillo::SceneInfo _sceneInfo;
    cfgLevelData _levelData;
    std::int32_t _starNum = 0;
    std::int32_t _useSteps = 0;
    std::int32_t _addTrackTimes = 0;
};

}  // namespace quillo
