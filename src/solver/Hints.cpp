#include "solver/Hints.h"

#include <algorithm>

#include "gameplay/core/Level.h"
#include "gameplay/core/NodeTrack.h"
#include "gameplay/core/ReadLevelData.h"
#include "gameplay/core/Routing.h"
#include "platform/Resources.h"

namespace quillo {

namespace {

std::string CellText(Vec2i cell) {
    return "(" + std::to_string(cell.x) + ", " + std::to_string(cell.y) + ")";
}

// The loose pieces on the board, in the order they came onto it.
std::vector<const NodeTrack*> LoosePieces(const Level& board) {
    std::vector<const NodeTrack*> pieces;
    for (const auto& node : board.Nodes())
        if (const auto* piece = dynamic_cast<const NodeTrack*>(node.get()); piece && !piece->IsFixed)
            pieces.push_back(piece);
    return pieces;
}

const tools::SolvePiece* Find(const tools::SolveLayout& layout, Vec2i cell) {
    for (const tools::SolvePiece& piece : layout.laid)
        if (piece.cell == cell) return &piece;
    return nullptr;
}

bool Deletes(const tools::SolveLayout& layout, Vec2i cell) {
    return std::find(layout.deleted.begin(), layout.deleted.end(), cell) != layout.deleted.end();
}

}  // namespace

std::string Hint::Text() const {
    switch (kind) {
        case Kind::Lay:
            if (onPiece && step && step->kind == PlayerAction::Kind::Tap)
                return "Hint: switch the junction at " + CellText(cell);
            if (onPiece) return "Hint: turn the piece at " + CellText(cell) + " into the one shown";
            return "Hint: lay the piece shown at " + CellText(cell);
        case Kind::Remove:
            return "Hint: remove the piece at " + CellText(cell);
        case Kind::Start:
            return "Hint: start the run";
        case Kind::Unsolved:
            return "Hint: no solution within the budget";
    }
    return {};
}

Hint HintFinder::For(const Level& board) const {
    const tools::SolveResult& solved = _job.Result();
    Hint hint;
    if (!solved.solved || solved.winners.empty()) return hint;
    const std::vector<const NodeTrack*> pieces = LoosePieces(board);

    // A layout agrees with the board when every loose piece stands where the layout has one, and the
    // layout keeps none of the map pieces that are gone. Map pieces the player took away are gone from
    // the board, so a layout that keeps one names it as missing below.
    const tools::SolveLayout* agreeing = nullptr;
    const tools::SolveLayout* closest = nullptr;
    std::size_t closestShared = 0;
    for (const tools::SolveLayout& layout : solved.winners) {
        std::size_t shared = 0;
        for (const NodeTrack* piece : pieces)
            shared += Find(layout, piece->Index) != nullptr ? 1 : 0;
        if (shared == pieces.size()) {
            agreeing = &layout;
            break;
        }
        if (!closest || shared > closestShared) {
            closest = &layout;
            closestShared = shared;
        }
    }

    if (!agreeing) {
        // The piece laid last of those the closest layout has no use for.
        for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) {
            if (Find(*closest, (*it)->Index) != nullptr) continue;
            hint.kind = Hint::Kind::Remove;
            hint.cell = (*it)->Index;
            hint.type = (*it)->TrackType;
            hint.mode = OperatingStatus::Delete;
            hint.step = PlayerAction::TapAt(hint.cell);
            return hint;
        }
        return hint;
    }

    // The first action of the layout whose work is not on the board yet. A drag's piece counts as done
    // when it stands with the wanted exits (a later tap picks the junction's setting) or when a later
    // action of the layout reshapes it anyway (a second route joining it).
    const std::vector<PlayerAction>& actions = agreeing->actions;
    auto touchedLater = [&actions](std::size_t after, Vec2i cell) {
        for (std::size_t i = after + 1; i < actions.size(); ++i)
            if (std::find(actions[i].cells.begin(), actions[i].cells.end(), cell) != actions[i].cells.end())
                return true;
        return false;
    };
    auto sameExits = [](TrackType a, TrackType b) {
        return a == b || (routing::IsJunction(a) && routing::SwitchedType(a) == b);
    };
    OperatingStatus mode = OperatingStatus::Laying;
    for (std::size_t index = 0; index < actions.size(); ++index) {
        const PlayerAction& action = actions[index];
        switch (action.kind) {
            case PlayerAction::Kind::Mode:
                mode = action.mode;
                break;
            case PlayerAction::Kind::Tap: {
                const Vec2i cell = action.cells.front();
                const NodeTrack* piece = board.GetTrackNodeByIndex(cell);
                if (mode == OperatingStatus::Delete) {
                    if (piece == nullptr || !Deletes(*agreeing, cell)) break;
                    hint.kind = Hint::Kind::Remove;
                    hint.cell = cell;
                    hint.type = piece->TrackType;
                } else {
                    const tools::SolvePiece* wanted = Find(*agreeing, cell);
                    if (!wanted || (piece != nullptr && piece->TrackType == wanted->type)) break;
                    hint.kind = Hint::Kind::Lay;
                    hint.cell = cell;
                    hint.type = wanted->type;
                    hint.onPiece = piece != nullptr;
                }
                hint.mode = mode;
                hint.step = action;
                return hint;
            }
            case PlayerAction::Kind::Drag:
                for (const Vec2i cell : action.cells) {
                    const tools::SolvePiece* wanted = Find(*agreeing, cell);
                    if (!wanted) continue;  // a fixed piece the drag runs through or starts from
                    const NodeTrack* piece = board.GetTrackNodeByIndex(cell);
                    if (piece != nullptr &&
                        (sameExits(piece->TrackType, wanted->type) || touchedLater(index, cell)))
                        continue;
                    hint.kind = Hint::Kind::Lay;
                    hint.cell = cell;
                    hint.type = wanted->type;
                    hint.onPiece = piece != nullptr;
                    hint.mode = mode;
                    hint.step = action;
                    return hint;
                }
                break;
            case PlayerAction::Kind::Start:
            case PlayerAction::Kind::Undo:
                break;
        }
    }
    hint.kind = Hint::Kind::Start;
    hint.step = PlayerAction::StartRun();
    return hint;
}

std::optional<tools::SolveProblem> HintProblem(const platform::Resources& resources,
                                               const cfgLevelData& config, bool isFixed, std::string& error) {
    const std::string path = ReadLevelData::LevelMapPath(config.LevelShape);
    const std::optional<std::string> text = ReadLevelData::LoadText(resources, path);
    if (!text) {
        error = path + ": cannot read the level map";
        return std::nullopt;
    }
    LoadResult<MapInfo> map = ReadLevelData::ParseLevelMap(*text, path);
    if (!map) {
        error = map.error();
        return std::nullopt;
    }
    tools::SolveProblem problem;
    problem.map = map.value();
    problem.configuration = config;
    problem.configurationIsFixed = isFixed;
    problem.mapFile = path;
    problem.assetsDir = resources.assetsDir();
    problem.budget = config.RailNum;
    problem.starRating = config.StarRating;
    // A hint needs the minimum only, not the next winning count above it.
    problem.findNextWinning = false;
    return problem;
}

tools::SolveProblem SharedHintProblem(const SharedLevel& level, const std::string& assetsDir) {
    tools::SolveProblem problem;
    problem.map = level.map;
    problem.assetsDir = assetsDir;
    problem.budget = level.railNum;
    problem.starRating = level.starRating;
    problem.findNextWinning = false;
    return problem;
}

}  // namespace quillo
