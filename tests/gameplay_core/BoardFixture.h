#pragma once
// A level on a headless game context, with a fake host (tool mode, sounds), a fake piece view and a log
// of the events the board raises.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "events/EventSubscriber.h"
#include "gameplay/core/BoardEvents.h"
#include "gameplay/core/ILevelHost.h"
#include "gameplay/core/Level.h"
#include "gameplay/core/NodeObstacle.h"
#include "gameplay/core/NodeTrack.h"
#include "gameplay/core/NodeTrain.h"
#include "platform/Runtime.h"
#include "util/GameContext.h"

namespace quillo::test {

struct FakeHost : ILevelHost {
    OperatingStatus mode = OperatingStatus::Laying;
    std::vector<std::string> sounds;

    OperatingStatus CurrentOperatingStatus() const override { return mode; }
    void PlaySound(std::string_view clip) override { sounds.emplace_back(clip); }
};

// Stands in for the view of one piece: records what the piece's events ask of a view, as the board
// view carries them out (a new model for every reshape and switch, the function look again for a
// signal's switch and for a railing).
struct FakeTrackView {
    std::vector<TrackType> shapes;  // every model rebuild
    int functionUpdates = 0;
    std::vector<bool> fixedChangeAtFunctionUpdate;
    EventSubscriber subscriber;

    void Follow(const NodeTrack* piece) {
        subscriber.Dispose();
        subscriber.Subscribe<TrackReshapedEvent>([this, piece](TrackReshapedEvent& e) {
            if (e.Piece() == piece) shapes.push_back(e.Piece()->TrackType);
        });
        subscriber.Subscribe<TrackSwitchedEvent>([this, piece](TrackSwitchedEvent& e) {
            if (e.Piece() != piece) return;
            shapes.push_back(e.Piece()->TrackType);
            if (e.BySignal()) FunctionUpdate(*e.Piece());
        });
        subscriber.Subscribe<TrackRailingChangedEvent>([this, piece](TrackRailingChangedEvent& e) {
            if (e.Piece() == piece) FunctionUpdate(*e.Piece());
        });
    }
    void FunctionUpdate(const NodeTrack& node) {
        ++functionUpdates;
        fixedChangeAtFunctionUpdate.push_back(node.IsFixedChange());
    }
};

struct EventLog {
    int trackNumberChanges = 0;
    int trainBoxMoves = 0;
    std::vector<NodeBase*> deleted;
    std::vector<bool> deletedStillInNodes;
    std::vector<NodeTrain*> arrived;
    EventSubscriber subscriber;

    explicit EventLog(const Level& level) {
        subscriber.Subscribe<TrackNumberChangeEvent>(
            [this](TrackNumberChangeEvent&) { ++trackNumberChanges; });
        subscriber.Subscribe<TrainBoxMoveEvent>([this](TrainBoxMoveEvent&) { ++trainBoxMoves; });
        subscriber.Subscribe<TrackDeletedEvent>([this, &level](TrackDeletedEvent& evt) {
            deleted.push_back(evt.Node());
            bool inNodes = false;
            for (const auto& node : level.Nodes())
                inNodes = inNodes || node.get() == evt.Node();
            deletedStillInNodes.push_back(inNodes);
        });
        subscriber.Subscribe<PutTrainBoxInRailwayEngineEvent>(
            [this](PutTrainBoxInRailwayEngineEvent& evt) { arrived.push_back(evt.NodeTrain()); });
    }
};

inline std::unique_ptr<NodeTrack> Piece(Vec2i cell, TrackType type,
                                        TrackFunctionType function = TrackFunctionType::Normal,
                                        TrackColor color = TrackColor::NotFixed, bool fixed = false,
                                        bool railingOpen = false) {
    return std::make_unique<NodeTrack>(cell, type, function, Direction::Down, color, railingOpen, fixed);
}

inline std::unique_ptr<NodeObstacle> Stone(Vec2i cell) {
    return std::make_unique<NodeObstacle>(cell, ObstacleType::Stone);
}

class BoardFixture : public testing::Test {
protected:
    BoardFixture() : context(platform::Runtime::CreateHeadless()) {}

    // An empty mapX x mapY board with the given budget and star thresholds, its host set.
    void InitLevel(int mapX, int mapY, int railNum = 10, std::vector<std::int32_t> starRating = {10, 6, 4}) {
        cfgLevelData config;
        config.Id = 42;
        config.RailNum = railNum;
        config.StarRating = std::move(starRating);
        MapInfo map;
        map.MapX = mapX;
        map.MapY = mapY;
        map.ExitX = mapX - 1;
        map.ExitY = mapY - 1;
        level.Init(config, map, SceneInfo{}, config.Id);
        level.SetHost(&host);
    }

    // Sets the board up with the given nodes (ownership moves to the level).
    template <class... N>
    void Setup(std::unique_ptr<N>... nodes) {
        std::vector<std::unique_ptr<NodeBase>> list;
        (list.push_back(std::move(nodes)), ...);
        level.Setup(std::move(list));
    }

    NodeTrack* TrackAt(Vec2i cell) { return level.GetTrackNodeByIndex(cell); }

    GameContext context;
    FakeHost host;
    Level level;
};

}  // namespace quillo::test
