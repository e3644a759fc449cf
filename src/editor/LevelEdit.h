#pragma once
// One level map being edited: stones, fixed and ordinary pieces, cars and the exit, with the budget and
// star thresholds it is played with. Every operation either changes the map and leaves one undo step, or
// is refused with its reason and changes nothing. The refusals keep the map's cells sound (one stone or
// one piece per cell, cars only on pieces, one exit, tunnels in pairs); what only the checker can judge
// (an exit the engine cannot reach, a tunnel still missing its partner) is listed by Problems().

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/EditHistory.h"
#include "editor/EditResult.h"
#include "gameplay/core/MapInfo.h"

namespace quillo::editor {

// The properties a placed piece takes from the palette.
struct PieceProps {
    TrackType shape = TrackType::HorizontalTrack;
    TrackFunctionType function = TrackFunctionType::Normal;
    TrackColor color = TrackColor::Color_1;  // NotFixed: an ordinary piece the player may change
    Direction tunnel = Direction::None;      // a tunnel's mouth
    bool railingOpen = false;
};

class LevelEdit {
public:
    static constexpr std::int32_t kMinSide = 3;
    static constexpr std::int32_t kMaxSide = 16;
    static constexpr std::int32_t kDefaultSide = 6;

    enum class What { Any, Car, Piece, Stone };

    struct State {
        MapInfo map;
        bool hasExit = false;
        std::int32_t railNum = 0;
        std::vector<std::int32_t> starRating;
    };

    // An empty 6 x 6 board without an exit.
    LevelEdit();

    // Starts a new empty board of that size (3 to 16 cells a side), nothing to undo and nothing unsaved
    // until the first edit; refused otherwise.
    EditResult New(std::int32_t width, std::int32_t height);
    // Starts over on a map read from a file: its cars keep their file order and numbers. Nothing to undo,
    // nothing unsaved.
    void Load(MapInfo map, std::int32_t railNum, std::vector<std::int32_t> starRating);

    const MapInfo& Map() const { return _history.Current().map; }
    bool HasExit() const { return _history.Current().hasExit; }
    std::int32_t RailNum() const { return _history.Current().railNum; }
    const std::vector<std::int32_t>& StarRating() const { return _history.Current().starRating; }

    EditResult PlaceStone(Vec2i cell);
    // Lays or replaces the piece of a cell (a car on it stays).
    EditResult PlacePiece(Vec2i cell, const PieceProps& props);
    // Lays pieces along a path of neighbouring cells, each shaped to join its neighbours on the path, as
    // a drag lays them in play; the ends run straight on. One undo step.
    EditResult LayPath(const std::vector<Vec2i>& cells, const PieceProps& props);
    // Places a car; without a number it takes the next free one.
    EditResult PlaceCar(Vec2i cell, Direction direction, std::optional<std::int32_t> number = std::nullopt);
    EditResult SetCar(Vec2i cell, Direction direction, std::int32_t number);
    // Any: the car, else the piece, else the stone of the cell. A piece a car stands on is not erased.
    EditResult Erase(Vec2i cell, What what = What::Any);
    EditResult MarkExit(Vec2i cell);
    EditResult CancelExit();
    EditResult SetBudget(std::int32_t railNum, std::vector<std::int32_t> starRating);
    // Takes everything off the board and cancels the exit; one undo step.
    EditResult ClearBoard();

    bool CanUndo() const { return _history.CanUndo(); }
    bool CanRedo() const { return _history.CanRedo(); }
    bool Undo() { return _history.Undo(); }
    bool Redo() { return _history.Redo(); }
    bool Dirty() const { return _history.Dirty(); }
    void MarkSaved() { _history.MarkSaved(); }

    // The checker's lines for the map (each prefixed with file), and the budget's; empty when it plays.
    std::vector<std::string> Problems(std::string_view file) const;

    // The text of the map file.
    std::string MapText() const;

    // What stands on a cell.
    const TrainsInMap* CarAt(Vec2i cell) const;
    const TracksInMap* PieceAt(Vec2i cell) const;
    bool StoneAt(Vec2i cell) const;

private:
    bool OnBoard(Vec2i cell) const;
    EditResult CheckPiece(const State& state, Vec2i cell, const PieceProps& props) const;
    static void PutPiece(State& state, Vec2i cell, const PieceProps& props);

    EditHistory<State> _history;
};

std::string CellText(Vec2i cell);

}  // namespace quillo::editor
