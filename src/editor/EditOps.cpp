/*
 * Turns the text of a JSON array into calls on a LevelEdit or a SceneEdit. Both entry points give
 * Run a lambda that matches the operation name, reads its members through the small helpers and
 * calls the document. The helpers throw BadOp on malformed input, and Run turns that into the same
 * kind of refusal the document itself returns. Run stops at the first refusal and rolls nothing
 * back, so the operations before it stay applied.
 */
#include "editor/EditOps.h"

#include <functional>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace quillo::editor {
namespace {

using nlohmann::json;

// A malformed operation; its text becomes the refusal.
struct BadOp : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Returns a reference into op, which is usable only while the parsed array in Run is alive. A
// member set to null counts as present and is left to the caller's type check.
const json& Member(const json& op, const char* name) {
    auto it = op.find(name);
    if (it == op.end()) throw BadOp(std::string("\"") + name + "\" is missing");
    return *it;
}

// Reading 64 bits before narrowing lets 2147483648 be refused instead of wrapping to a negative
// number. A value written as 2.0 is refused too, because it parses as a float.
std::int32_t Int(const json& value, const char* name) {
    if (!value.is_number_integer()) throw BadOp(std::string("\"") + name + "\" must be an integer");
    const auto v = value.get<std::int64_t>();
    if (v < INT32_MIN || v > INT32_MAX) throw BadOp(std::string("\"") + name + "\" is out of range");
    return static_cast<std::int32_t>(v);
}

// Only an absent member takes the fallback; one that is present but null or text still reaches Int
// and throws.
std::int32_t IntOr(const json& op, const char* name, std::int32_t fallback) {
    auto it = op.find(name);
    return it == op.end() ? fallback : Int(*it, name);
}

// The name serves the error text only, which lets \"cells\" and \"size\" share this reader. No
// board limits are applied here.
Vec2i Cell(const json& value, const char* name = "cell") {
    if (!value.is_array() || value.size() != 2) throw BadOp(std::string("\"") + name + "\" must be [x, y]");
    return Vec2i{Int(value[0], name), Int(value[1], name)};
}

// An absent member means a zero vector, so offsets and rotations are optional. Whole and
// fractional numbers both pass, as in [0, 1.5, 0].
Vec3 Triple(const json& op, const char* name) {
    auto it = op.find(name);
    if (it == op.end()) return Vec3(0.0f);
    if (!it->is_array() || it->size() != 3 || !(*it)[0].is_number() || !(*it)[1].is_number() ||
        !(*it)[2].is_number())
        throw BadOp(std::string("\"") + name + "\" must be [x, y, z]");
    return Vec3((*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>());
}

// Runs each operation of the array through apply, which answers for one operation.
OpsOutcome Run(std::string_view text,
               const std::function<EditResult(const std::string&, const json&)>& apply) {
    // The false argument turns off parse exceptions, so bad text comes back as a discarded value.
    // An empty array is valid and succeeds without calling apply.
    json ops = json::parse(text, nullptr, false);
    if (ops.is_discarded() || !ops.is_array()) return {false, "the operations are not a JSON array"};
    for (size_t i = 0; i < ops.size(); ++i) {
        const json& op = ops[i];
        // Stays \"?\" until the name has been read, so an entry that is not an object is reported
        // as \"op 1 (?): ...\".
        std::string name = "?";
        EditResult result;
        try {
            // The order matters: contains() is asked before op[\"op\"], because reading an absent
            // key from a const object is undefined.
            if (!op.is_object() || !op.contains("op") || !op["op"].is_string())
                throw BadOp("an operation is an object with a text \"op\"");
            name = op["op"].get<std::string>();
            result = apply(name, op);
        } catch (const BadOp& e) {
            result = EditResult::Refused(e.what());
        }
        // Positions are reported from 1, so a refused stone at i = 2 reads \"op 3 (stone): ...\".
        if (!result.ok) return {false, "op " + std::to_string(i + 1) + " (" + name + "): " + result.message};
    }
    return {};
}

// Maps the bool from Undo() or Redo() to a result, so an undo with nothing to undo ends the run
// like any other refusal.
EditResult History(bool done, const char* what) {
    return done ? EditResult::Done() : EditResult::Refused(std::string("nothing to ") + what);
}

}  // namespace

// Each branch reads its members before it calls the document, so a malformed operation throws
// while the document is still unchanged by it. A name that matches no branch reaches the final
// throw.
OpsOutcome ApplyLevelOps(LevelEdit& edit, std::string_view ops) {
    return Run(ops, [&](const std::string& name, const json& op) -> EditResult {
        if (name == "stone") return edit.PlaceStone(Cell(Member(op, "cell")));
        if (name == "track") {
            PieceProps props;
            props.shape = static_cast<TrackType>(Int(Member(op, "shape"), "shape"));
            // Shapes run from 0 up to but not including kTrackTypeCount.
            if (static_cast<std::int32_t>(props.shape) < 0 ||
                static_cast<std::int32_t>(props.shape) >= kTrackTypeCount)
                throw BadOp("\"shape\" is not a track shape");
            const std::int32_t function = IntOr(op, "function", 0);
            // ChangeTrack is the highest number let through, so a function numbered above it would
            // need this bound moved.
            if (function < 0 || function > static_cast<std::int32_t>(TrackFunctionType::ChangeTrack))
                throw BadOp("\"function\" is not a piece function");
            props.function = static_cast<TrackFunctionType>(function);
            const std::int32_t color = IntOr(op, "color", 0);
            // NotFixed lies outside 0 to 2 and has to be let through by name; 3 is refused.
            if ((color < 0 || color > 2) && color != static_cast<std::int32_t>(TrackColor::NotFixed))
                throw BadOp("\"color\" is 0, 1, 2 or 999999");
            props.color = static_cast<TrackColor>(color);
            props.tunnel = static_cast<Direction>(IntOr(op, "tunnel", 0));
            if (auto it = op.find("open"); it != op.end()) {
                if (!it->is_boolean()) throw BadOp("\"open\" must be true or false");
                props.railingOpen = it->get<bool>();
            }
            return edit.PlacePiece(Cell(Member(op, "cell")), props);
        }
        if (name == "drag") {
            const json& list = Member(op, "cells");
            if (!list.is_array()) throw BadOp("\"cells\" must be a list of [x, y]");
            std::vector<Vec2i> cells;
            for (const json& c : list)
                cells.push_back(Cell(c, "cells"));
            PieceProps props;
            // Only the colour can be chosen for a path, with Color_1 when it is absent; the other
            // props keep their PieceProps defaults.
            const std::int32_t color = IntOr(op, "color", static_cast<std::int32_t>(TrackColor::Color_1));
            if ((color < 0 || color > 2) && color != static_cast<std::int32_t>(TrackColor::NotFixed))
                throw BadOp("\"color\" is 0, 1, 2 or 999999");
            props.color = static_cast<TrackColor>(color);
            return edit.LayPath(cells, props);
        }
        if (name == "car") {
            // Stays empty when the operation gives no number, which lets PlaceCar tell \"not
            // given\" from any real number, 0 included.
            std::optional<std::int32_t> number;
            if (op.contains("number")) number = Int(op["number"], "number");
            return edit.PlaceCar(Cell(Member(op, "cell")),
                                 static_cast<Direction>(Int(Member(op, "direction"), "direction")), number);
        }
        if (name == "set-car")
            return edit.SetCar(Cell(Member(op, "cell")),
                               static_cast<Direction>(Int(Member(op, "direction"), "direction")),
                               Int(Member(op, "number"), "number"));
        if (name == "erase") {
            // Holds both for an absent \"what\" and for the word \"any\", which is why the chain
            // below only has to let that word pass.
            LevelEdit::What what = LevelEdit::What::Any;
            if (auto it = op.find("what"); it != op.end()) {
                const std::string w = it->is_string() ? it->get<std::string>() : "";
                if (w == "car")
                    what = LevelEdit::What::Car;
                else if (w == "piece")
                    what = LevelEdit::What::Piece;
                else if (w == "stone")
                    what = LevelEdit::What::Stone;
                else if (w != "any")
                    throw BadOp("\"what\" is any, car, piece or stone");
            }
            return edit.Erase(Cell(Member(op, "cell")), what);
        }
        if (name == "exit") return edit.MarkExit(Cell(Member(op, "cell")));
        if (name == "cancel-exit") return edit.CancelExit();
        if (name == "clear") return edit.ClearBoard();
        if (name == "new") {
            // The pair is read as a cell, x for width and y for height: [8, 6] becomes New(8, 6).
            const Vec2i size = Cell(Member(op, "size"), "size");
            return edit.New(size.x, size.y);
        }
        if (name == "budget") {
            const json& stars = Member(op, "starRating");
            if (!stars.is_array()) throw BadOp("\"starRating\" must be a list of counts");
            // The whole list is gathered first, so a bad entry throws before SetBudget changes
            // anything.
            std::vector<std::int32_t> rating;
            for (const json& s : stars)
                rating.push_back(Int(s, "starRating"));
            return edit.SetBudget(Int(Member(op, "railNum"), "railNum"), std::move(rating));
        }
        if (name == "undo") return History(edit.Undo(), "undo");
        if (name == "redo") return History(edit.Redo(), "redo");
        throw BadOp("no such level map operation");
    });
}

// Shares Run with the level operations, so order, stopping and message format are the same; only
// the names and the document differ.
OpsOutcome ApplySceneOps(SceneEdit& edit, std::string_view ops) {
    return Run(ops, [&](const std::string& name, const json& op) -> EditResult {
        if (name == "decor")
            return edit.PlaceDecoration(Cell(Member(op, "cell")),
                                        static_cast<SceneType>(Int(Member(op, "type"), "type")),
                                        Triple(op, "offset"), Triple(op, "rotation"));
        if (name == "erase") return edit.Erase(Cell(Member(op, "cell")));
        if (name == "nudge") return edit.Nudge(Cell(Member(op, "cell")), Triple(op, "by"));
        if (name == "turn") {
            // Read as a number rather than through Int, so 22.5 is accepted as well as 90.
            const json& degrees = Member(op, "degrees");
            if (!degrees.is_number()) throw BadOp("\"degrees\" must be a number");
            return edit.Turn(Cell(Member(op, "cell")), degrees.get<float>());
        }
        if (name == "board") return edit.MarkBoard(Cell(Member(op, "cell")));
        if (name == "cancel-board") return edit.CancelBoard(Cell(Member(op, "cell")));
        if (name == "undo") return History(edit.Undo(), "undo");
        if (name == "redo") return History(edit.Redo(), "redo");
        throw BadOp("no such scenery operation");
    });
}

}  // namespace quillo::editor
