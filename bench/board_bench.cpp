// Cost of reshaping one track piece (NodeTrack::AddExit) on a small board: the append, the neighbour
// lookups through the cell map, the shape derivation and the exit list rebuild.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "gameplay/core/Level.h"
#include "gameplay/core/NodeTrack.h"
#include "platform/Runtime.h"
#include "util/GameContext.h"

namespace quillo {
namespace {

// An 8 x 8 board whose centre piece has a neighbour pointing back on every side.
struct Board {
    GameContext context{platform::Runtime::CreateHeadless()};
    Level level;
    NodeTrack* centre = nullptr;

    explicit Board(TrackType centreType) {
        cfgLevelData config;
        config.RailNum = 20;
        MapInfo map;
        map.MapX = map.MapY = 8;
        level.Init(config, map, SceneInfo{}, 1);
        auto piece = [](Vec2i cell, TrackType type) {
            return std::make_unique<NodeTrack>(cell, type, TrackFunctionType::Normal, Direction::Down,
                                               TrackColor::NotFixed, false, false);
        };
        std::vector<std::unique_ptr<NodeBase>> nodes;
        nodes.push_back(piece({4, 4}, centreType));
        nodes.push_back(piece({3, 4}, TrackType::HorizontalTrack));
        nodes.push_back(piece({5, 4}, TrackType::HorizontalTrack));
        nodes.push_back(piece({4, 5}, TrackType::VerticalTrack));
        nodes.push_back(piece({4, 3}, TrackType::VerticalTrack));
        level.Setup(std::move(nodes));
        centre = level.GetTrackNodeByIndex({4, 4});
    }
};

void Reshape(benchmark::State& state, TrackType start, Direction added) {
    Board board(start);
    const std::vector<Direction> startExits = board.centre->Exits;
    for (auto _ : state) {
        board.centre->TrackType = start;
        board.centre->Exits = startExits;
        board.centre->AddExit(added);
        benchmark::DoNotOptimize(board.centre->TrackType);
    }
}

// Straight crossed by a drag: three exits meet pieces pointing back, the result is a junction.
void BM_AddExit_StraightToJunction(benchmark::State& state) {
    Reshape(state, TrackType::HorizontalTrack, Direction::Up);
}
BENCHMARK(BM_AddExit_StraightToJunction);

// Junction that would get four exits: one is dropped.
void BM_AddExit_FourExitsDropOne(benchmark::State& state) {
    Reshape(state, TrackType::U_D_R_1, Direction::Left);
}
BENCHMARK(BM_AddExit_FourExitsDropOne);

// The reset each iteration above does, alone, to subtract from them.
void BM_ResetOnly(benchmark::State& state) {
    Board board(TrackType::HorizontalTrack);
    const std::vector<Direction> startExits = board.centre->Exits;
    for (auto _ : state) {
        board.centre->TrackType = TrackType::HorizontalTrack;
        board.centre->Exits = startExits;
        benchmark::DoNotOptimize(board.centre->Exits.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ResetOnly);

}  // namespace
}  // namespace quillo
