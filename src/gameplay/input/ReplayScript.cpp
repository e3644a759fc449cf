/*
 * Turns the JSON text of a replay script into a checked ReplayScript or a single error line.
 * ReadReplayScript loads the text and passes the file's folder on to ParseReplayScript, which
 * parses the JSON and hands its root to Read. Read and its helpers check types, ranges and allowed
 * keys as they go, and leave by throwing ScriptError at the first problem. ParseReplayScript turns
 * that into the error text, so the exception does not reach callers.
 */
#include "gameplay/input/ReplayScript.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/FileSystem.h"
#include "res/JsonRead.h"

namespace quillo {

namespace {

using nlohmann::json;

// A failure in the script: the message says where.
struct ScriptError {
    // Holds the place inside the script only; ParseReplayScript puts the script's name in front.
    std::string message;
};

// Being noreturn lets callers use a value right after their check, and lets ReadAction end without
// a return statement.
[[noreturn]] void Fail(std::string message) {
    throw ScriptError{std::move(message)};
}

// Reads a whole number from min up to the 32-bit maximum. A number written as 2.0 is refused,
// because the JSON library stores it as floating point.
std::int32_t ReadInt(const json& value, const std::string& where, std::int64_t min) {
    if (!value.is_number_integer()) Fail(where + " must be a whole number");
    // Above the 64-bit signed range the value would wrap to a negative number.
    const bool tooLarge =
        value.is_number_unsigned() &&
        value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
    // 18446744073709551615 becomes -1 here, which would pass as a cell coordinate; tooLarge was
    // worked out from the unsigned value and still refuses it.
    const auto number = value.get<std::int64_t>();
    if (tooLarge || number < min || number > std::numeric_limits<std::int32_t>::max())
        Fail(where + " must be a whole number from " + std::to_string(min) + " up");
    return static_cast<std::int32_t>(number);
}

// Negative coordinates are accepted, since whether a cell lies on the board is not decided while
// reading.
Vec2i ReadCell(const json& value, const std::string& where) {
    if (!value.is_array() || value.size() != 2) Fail(where + " must be a cell [x, y]");
    return {ReadInt(value[0], where + "[0]", std::numeric_limits<std::int32_t>::min()),
            ReadInt(value[1], where + "[1]", std::numeric_limits<std::int32_t>::min())};
}

// Makes a misspelt optional key an error; otherwise "propTrack" would leave the supply at 0
// without a word.
void OnlyKeys(const json& object, const std::set<std::string>& allowed, const std::string& where) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!allowed.count(it.key())) Fail(where + ": unknown key \"" + it.key() + "\"");
    }
}

// An action is an object with exactly one key, so the first entry is the whole action. An object
// with both "drag" and "tap" is refused, as their order would be undefined.
PlayerAction ReadAction(const json& value, const std::string& where) {
    if (!value.is_object() || value.size() != 1)
        Fail(where + " must be an object with one of \"mode\", \"drag\", \"tap\", \"start\", \"undo\"");
    const std::string key = value.begin().key();
    const json& body = value.begin().value();
    if (key == "mode") {
        if (!body.is_string()) Fail(where + ".mode must be \"Laying\", \"Delete\" or \"UsingProp\"");
        const std::string mode = body.get<std::string>();
        if (mode == "Laying") return PlayerAction::ModeChange(OperatingStatus::Laying);
        if (mode == "Delete") return PlayerAction::ModeChange(OperatingStatus::Delete);
        if (mode == "UsingProp") return PlayerAction::ModeChange(OperatingStatus::UsingProp);
        Fail(where + ".mode \"" + mode + "\" is not \"Laying\", \"Delete\" or \"UsingProp\"");
    }
    if (key == "drag") {
        if (!body.is_array() || body.empty()) Fail(where + ".drag must be a non-empty list of cells");
        std::vector<Vec2i> path;
        for (size_t i = 0; i < body.size(); ++i)
            path.push_back(ReadCell(body[i], where + ".drag[" + std::to_string(i) + "]"));
        return PlayerAction::DragPath(std::move(path));
    }
    if (key == "tap") return PlayerAction::TapAt(ReadCell(body, where + ".tap"));
    if (key == "start") {
        // False is refused rather than read as an action that does nothing.
        if (!body.is_boolean() || !body.get<bool>()) Fail(where + ".start must be true");
        return PlayerAction::StartRun();
    }
    if (key == "undo") {
        if (!body.is_boolean() || !body.get<bool>()) Fail(where + ".undo must be true");
        return PlayerAction::UndoStep();
    }
    Fail(where + ": unknown action \"" + key + "\"");
}

// Checks the keys and the choice of level before reading values. Indexing a const json object
// requires the key to exist, so each lookup below follows a contains test.
ReplayScript Read(const json& root, const std::string& folder) {
    if (!root.is_object()) Fail("the script must be a JSON object");
    OnlyKeys(root,
             {"level", "endless", "map", "shape", "railNum", "starRating", "propTracks", "actions", "note",
              "piecesUsed"},
             "the script");
    ReplayScript script;
    // Counts the level sources present: "level" together with "map" gives 2 and is refused, and a
    // script with none gives 0.
    const int sources = static_cast<int>(root.contains("level")) +
                        static_cast<int>(root.contains("endless")) + static_cast<int>(root.contains("map")) +
                        static_cast<int>(root.contains("shape"));
    if (sources != 1) Fail("the script needs exactly one of \"level\", \"endless\", \"map\" and \"shape\"");
    const bool isMap = root.contains("map") || root.contains("shape");
    if (!isMap && (root.contains("railNum") || root.contains("starRating")))
        Fail("\"railNum\" and \"starRating\" go with \"map\" or \"shape\" only");
    if (root.contains("level")) {
        script.source = ReplayScript::Source::FixedLevel;
        script.level = ReadInt(root["level"], "\"level\"", 1);
    } else if (root.contains("endless")) {
        script.source = ReplayScript::Source::EndlessLevel;
        script.level = ReadInt(root["endless"], "\"endless\"", 1);
    } else {
        // Exactly one source is present and it is neither "level" nor "endless", so a missing
        // "shape" means "map".
        const bool isShape = root.contains("shape");
        const char* key = isShape ? "shape" : "map";
        const std::string quoted = std::string("\"") + key + "\"";
        const json& map = root[key];
        if (!map.is_string() || map.get<std::string>().empty())
            Fail(quoted + (isShape ? " must be a level shape" : " must be a file name"));
        // A script names a map beside it or below it (or a shipped one), never elsewhere on the machine.
        if (!platform::fs::IsInsidePath(map.get<std::string>()))
            Fail(quoted + " must be a path inside the " + (isShape ? "level maps" : "script's") +
                 " folder, without \"..\" or a leading \"/\"");
        if (isShape) {
            script.source = ReplayScript::Source::Shape;
            script.shape = map.get<std::string>();
        } else {
            script.source = ReplayScript::Source::Map;
            script.mapPath = map.get<std::string>();
            // With folder "a/b" and map "c.json" the file is c.json inside a/b, while mapPath
            // keeps the text as written. Without a folder the path is used unchanged.
            script.mapFile = folder.empty() ? script.mapPath : platform::fs::Join(folder, script.mapPath);
        }
        // A map or shape script has to bring its own budget and ratings, so neither has a default
        // here; a budget of 0 is allowed.
        if (!root.contains("railNum")) Fail("a " + quoted + " script needs \"railNum\"");
        script.railNum = ReadInt(root["railNum"], "\"railNum\"", 0);
        if (!root.contains("starRating")) Fail("a " + quoted + " script needs \"starRating\"");
        const json& rating = root["starRating"];
        // Entries after the third are checked and kept too.
        if (!rating.is_array() || rating.size() < 3)
            Fail("\"starRating\" must be a list of at least three numbers");
        for (size_t i = 0; i < rating.size(); ++i)
            script.starRating.push_back(ReadInt(rating[i], "\"starRating\"[" + std::to_string(i) + "]", 0));
    }
    if (root.contains("propTracks")) script.propTracks = ReadInt(root["propTracks"], "\"propTracks\"", 0);
    // Stays empty when the key is missing, so a recorded 0 can be told from no record.
    if (root.contains("piecesUsed")) script.piecesUsed = ReadInt(root["piecesUsed"], "\"piecesUsed\"", 0);
    if (root.contains("note")) {
        if (!root["note"].is_string()) Fail("\"note\" must be a text");
        script.note = root["note"].get<std::string>();
    }
    if (!root.contains("actions")) Fail("the script needs \"actions\"");
    const json& actions = root["actions"];
    if (!actions.is_array()) Fail("\"actions\" must be a list");
    // The index becomes part of the error place: a bad x in the second cell of the third action, a
    // drag, is reported at actions[2].drag[1][0].
    for (size_t i = 0; i < actions.size(); ++i)
        script.actions.push_back(ReadAction(actions[i], "actions[" + std::to_string(i) + "]"));
    return script;
}

}  // namespace

// Yields either a script or an error that begins with name. The parsed JSON stays alive in this
// function while Read works on references into it.
ScriptResult ParseReplayScript(std::string_view text, std::string_view name, const std::string& folder) {
    ScriptResult result;
    auto parsed = ParseJsonText(text);
    if (!parsed.value) {
        result.error = std::string(name) + ": " + parsed.error;
        return result;
    }
    // ScriptError is caught inside the callback, which leaves CatchJsonErrors to deal with errors
    // from the JSON access itself.
    const auto error = CatchJsonErrors([&] {
        try {
            result.script = Read(*parsed.value, folder);
        } catch (const ScriptError& failure) {
            result.error = std::string(name) + ": " + failure.message;
        }
    });
    // Clearing the script keeps the rule that a result with an error carries none.
    if (error) {
        result.script.reset();
        result.error = std::string(name) + ": " + *error;
    }
    return result;
}

// The script's own folder becomes the base for a "map" path, so the current directory does not
// change which map is named relative to the script.
ScriptResult ReadReplayScript(const std::string& path) {
    const std::optional<std::string> text = platform::fs::ReadText(path);
    if (!text) return {std::nullopt, path + ": cannot read the script"};
    return ParseReplayScript(*text, path, platform::fs::Parent(path));
}

}  // namespace quillo
