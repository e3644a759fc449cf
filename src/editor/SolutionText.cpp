/*
 * Writes a solution record as JSON by hand, which keeps the key order and the one-action-a-line
 * layout. WriteSolutionText emits the header fields in turn and calls ActionText for each action;
 * the JSON library is used only to quote free text.
 */
#include "editor/SolutionText.h"

#include <nlohmann/json.hpp>

namespace quillo::editor {
namespace {

std::string Cell(Vec2i c) {
    return "[" + std::to_string(c.x) + ", " + std::to_string(c.y) + "]";
}

// Each action becomes an object on one line, with the key telling its kind: a drag over two cells
// gives {"drag": [[1, 2], [1, 3]]}.
std::string ActionText(const PlayerAction& action) {
    switch (action.kind) {
        case PlayerAction::Kind::Mode: {
            // Any mode other than Delete and UsingProp is written as Laying.
            const char* mode = action.mode == OperatingStatus::Delete      ? "Delete"
                               : action.mode == OperatingStatus::UsingProp ? "UsingProp"
                                                                           : "Laying";
            return std::string("{\"mode\": \"") + mode + "\"}";
        }
        case PlayerAction::Kind::Drag: {
            std::string text = "{\"drag\": [";
            for (size_t i = 0; i < action.cells.size(); ++i)
                text += (i ? ", " : "") + Cell(action.cells[i]);
            return text + "]}";
        }
        case PlayerAction::Kind::Tap:
            // A tap without cells is written as [0, 0], since front() on an empty list is
            // undefined.
            return "{\"tap\": " + Cell(action.cells.empty() ? Vec2i{0, 0} : action.cells.front()) + "}";
        case PlayerAction::Kind::Undo:
            return "{\"undo\": true}";
        case PlayerAction::Kind::Start:
            // Start leaves the switch for the return below, which also gives every path a result.
            break;
    }
    return "{\"start\": true}";
}

}  // namespace

std::string WriteSolutionText(const SolutionRecord& solution) {
    std::string text = "{\n";
    // dump() adds the quotes and escapes; it throws on text that is not valid UTF-8. levelKey on
    // the next line goes in unescaped.
    text += "  \"note\": " + nlohmann::json(solution.note).dump() + ",\n";
    text += "  \"" + solution.levelKey + "\": " + nlohmann::json(solution.levelName).dump() + ",\n";
    text += "  \"railNum\": " + std::to_string(solution.railNum) + ",\n";
    text += "  \"starRating\": [";
    for (size_t i = 0; i < solution.starRating.size(); ++i)
        text += (i ? ", " : "") + std::to_string(solution.starRating[i]);
    text += "],\n";
    text += "  \"piecesUsed\": " + std::to_string(solution.piecesUsed) + ",\n";
    text += "  \"actions\": [\n";
    for (size_t i = 0; i < solution.actions.size(); ++i)
        text += "    " + ActionText(solution.actions[i]) + (i + 1 < solution.actions.size() ? ",\n" : "\n");
    text += "  ]\n}\n";
    return text;
}

}  // namespace quillo::editor
