/*
 * Turns maps and sceneries into JSON text line by line, so that key order, indents and number
 * spelling are fixed here and not left to a JSON library. WriteMapText and WriteSceneText feed a
 * TextOut through the same cell and list helpers, each told by its more flag whether a comma must
 * follow. For sceneries, ReadOffsetSpellings first runs a SAX pass over the source text and keeps
 * how each offset number was written. WriteSceneText later takes such a spelling only while it
 * still reads back as the current value, and otherwise falls back to FloatText.
 */
#include "editor/MapText.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "platform/FloatChars.h"

namespace quillo::editor {
namespace {

// Appends lines with the indent of their nesting depth.
class TextOut {
public:
    // Depth counts nesting levels, two spaces each: depth 3 gives six spaces. Every line ends in a
    // newline, so the finished text does too.
    void Line(int depth, std::string_view text) {
        _text.append(static_cast<size_t>(depth) * 2, ' ');
        _text += text;
        _text += '\n';
    }
    // Moves the buffer out, so call it once, as the last use of the object.
    std::string Take() { return std::move(_text); }

private:
    std::string _text;
};

// The key is not escaped; the callers here pass plain literal names.
std::string Key(std::string_view key) {
    return "\"" + std::string(key) + "\": ";
}

std::string Int(std::int32_t value) {
    return std::to_string(value);
}

// "key": { x, y } as the files write a cell, with the separator the caller needs after it.
void WriteCell(TextOut& out, int depth, std::string_view key, Vec2i cell, bool more) {
    out.Line(depth, Key(key) + "{");
    out.Line(depth + 1, Key("x") + Int(cell.x) + ",");
    out.Line(depth + 1, Key("y") + Int(cell.y));
    // JSON allows no comma after the last member, hence the choice.
    out.Line(depth, more ? "}," : "}");
}

// Writes a list of objects; item writes the members of one at depth + 2.
template <class T, class F>
void WriteList(TextOut& out, int depth, std::string_view key, const std::vector<T>& list, bool more, F item) {
    // An empty list stays on one line as [] instead of opening and closing brackets on two.
    if (list.empty()) {
        out.Line(depth, Key(key) + (more ? "[]," : "[]"));
        return;
    }
    out.Line(depth, Key(key) + "[");
    for (size_t i = 0; i < list.size(); ++i) {
        out.Line(depth + 1, "{");
        // The item writer must leave the comma off its own last member; the comma between objects
        // is added below. With depth 1 the braces stand at depth 2 and the members at 3, which is
        // why the callers pass 3.
        item(i, list[i]);
        out.Line(depth + 1, i + 1 < list.size() ? "}," : "}");
    }
    out.Line(depth, more ? "]," : "]");
}

// The spelling read from the file while it still means the value, else the usual text.
std::string Spelled(float value, const std::string& spelling) {
    if (!spelling.empty()) {
        float read = 0.0f;
        const char* end = spelling.data() + spelling.size();
        auto [ptr, ec] = fchars::FromChars(spelling.data(), end, read);
        // The whole spelling must be consumed and give exactly this float. "0.0" is kept for 0,
        // but once the value is 0.01 it no longer matches and FloatText writes "0.01". An edit
        // therefore need not clear the stored spelling.
        if (ec == std::errc() && ptr == end && read == value) return spelling;
    }
    return FloatText(value);
}

// spelled points at three consecutive strings, for x, y and z; empty ones are allowed.
void WriteVec3(TextOut& out, int depth, std::string_view key, Vec3 v, const std::string* spelled, bool more) {
    out.Line(depth, Key(key) + "{");
    out.Line(depth + 1, Key("x") + Spelled(v.x, spelled[0]) + ",");
    out.Line(depth + 1, Key("y") + Spelled(v.y, spelled[1]) + ",");
    out.Line(depth + 1, Key("z") + Spelled(v.z, spelled[2]));
    out.Line(depth, more ? "}," : "}");
}

// Collects the raw text of the numbers under SceneObjects[i].OffSetPosition / OffSetRotation.
class SpellingReader : public nlohmann::json_sax<nlohmann::json> {
public:
    std::vector<OffsetSpelling> spellings;

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    // The parser hands over no source text for integers, so it is rebuilt from the value;
    // number_float does get the original token, which is what keeps "0.0" apart from "0".
    bool number_integer(number_integer_t value) override { return Number(std::to_string(value)); }
    bool number_unsigned(number_unsigned_t value) override { return Number(std::to_string(value)); }
    bool number_float(number_float_t, const string_t& text) override { return Number(text); }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override {
        // Two open frames, the root object and the SceneObjects array, mean that this object is a
        // decoration. Its entry is added even if no numbers follow, so entries stay in step with
        // the array's objects.
        if (_frames.size() == 2 && _frames[1].array && _frames[0].key == "SceneObjects")
            spellings.emplace_back();
        _frames.push_back(Frame{false, {}});
        return true;
    }
    bool end_object() override {
        _frames.pop_back();
        return true;
    }
    bool start_array(std::size_t) override {
        _frames.push_back(Frame{true, {}});
        return true;
    }
    bool end_array() override {
        _frames.pop_back();
        return true;
    }
    bool key(string_t& name) override {
        // Overwrites the previous key of the same object, so each frame names the member now being
        // read.
        _frames.back().key = name;
        return true;
    }
    // Returning false stops the parse, and ReadOffsetSpellings then returns an empty list.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

private:
    // One open object or array; key stays empty for an array.
    struct Frame {
        bool array = false;
        std::string key;
    };

    bool Number(const std::string& text) {
        // An axis number sits exactly four frames deep: root, SceneObjects array, decoration,
        // offset object. The empty check protects back() below when SceneObjects is an object
        // instead of an array and no entry was ever added.
        if (_frames.size() != 4 || _frames[0].key != "SceneObjects" || spellings.empty()) return true;
        const std::string& section = _frames[2].key;
        const std::string& axis = _frames[3].key;
        // Position fills slots 0 to 2 and rotation 3 to 5, so y of OffSetRotation lands in 3 + 1 =
        // 4. Other sections or axes give -1 and are ignored.
        int base = section == "OffSetPosition" ? 0 : section == "OffSetRotation" ? 3 : -1;
        int index = axis == "x" ? 0 : axis == "y" ? 1 : axis == "z" ? 2 : -1;
        if (base >= 0 && index >= 0) spellings.back()[static_cast<size_t>(base + index)] = text;
        return true;
    }

    // The path from the root to the value being read, outermost first.
    std::vector<Frame> _frames;
};

}  // namespace

std::string FloatText(float value) {
    if (value == 0.0f) return "0";  // also -0, which no designer means
    // Whole numbers below a billion print without a fraction, 165.0 as "165"; the bound also keeps
    // the cast well inside 64 bits. Larger, fractional and non-finite values go on to ToChars.
    if (std::isfinite(value) && std::trunc(value) == value && std::fabs(value) < 1e9f)
        return std::to_string(static_cast<std::int64_t>(value));
    char buffer[32];
    auto [ptr, ec] = fchars::ToChars(buffer, buffer + sizeof buffer, value);
    // If the conversion fails, "0" is written so the key still has a value.
    return ec == std::errc() ? std::string(buffer, ptr) : std::string("0");
}

std::string WriteMapText(const MapInfo& map) {
    TextOut out;
    out.Line(0, "{");
    out.Line(1, Key("MapX") + Int(map.MapX) + ",");
    out.Line(1, Key("MapY") + Int(map.MapY) + ",");
    out.Line(1, Key("ExitX") + Int(map.ExitX) + ",");
    out.Line(1, Key("ExitY") + Int(map.ExitY) + ",");
    WriteList(out, 1, "TrainsInMap", map.TrainsInMap, true, [&](size_t, const TrainsInMap& car) {
        WriteCell(out, 3, "Position", car.Position, true);
        out.Line(3, Key("Direction") + Int(static_cast<std::int32_t>(car.Direction)) + ",");
        out.Line(3, Key("Index") + Int(car.Index));
    });
    WriteList(out, 1, "ObstaclesInMap", map.ObstaclesInMap, true, [&](size_t, const ObstaclesInMap& stone) {
        WriteCell(out, 3, "Position", stone.Position, true);
        out.Line(3, Key("ObstacleType") + Int(static_cast<std::int32_t>(stone.ObstacleType)));
    });
    // This list closes the object, so it passes false for more; a field added after it needs that
    // changed to true.
    WriteList(out, 1, "TracksInMap", map.TracksInMap, false, [&](size_t, const TracksInMap& piece) {
        WriteCell(out, 3, "Position", piece.Position, true);
        out.Line(3, Key("TrackType") + Int(static_cast<std::int32_t>(piece.TrackType)) + ",");
        out.Line(3, Key("FunctionType") + Int(static_cast<std::int32_t>(piece.FunctionType)) + ",");
        out.Line(3, Key("TunnelDirection") + Int(static_cast<std::int32_t>(piece.TunnelDirection)) + ",");
        out.Line(3, Key("TrackColor") + Int(static_cast<std::int32_t>(piece.TrackColor)) + ",");
        out.Line(3, Key("IsRailingOpen") + (piece.IsRailingOpen ? "true" : "false"));
    });
    out.Line(0, "}");
    return out.Take();
}

std::string WriteSceneText(const SceneInfo& scene, const std::vector<OffsetSpelling>* spellings) {
    // Static, because the list writer below binds a reference to it for decorations without an
    // entry.
    static const OffsetSpelling kNone{};
    TextOut out;
    out.Line(0, "{");
    out.Line(1, Key("MapX") + Int(scene.MapX) + ",");
    out.Line(1, Key("MapY") + Int(scene.MapY) + ",");
    WriteCell(out, 1, "mapIndex", scene.mapIndex, true);
    WriteList(out, 1, "SceneObjects", scene.SceneObjects, false, [&](size_t i, const SceneObject& item) {
        // spellings may be null or shorter than the decorations; the rest are then written the
        // usual way.
        const OffsetSpelling& spelled = spellings && i < spellings->size() ? (*spellings)[i] : kNone;
        WriteCell(out, 3, "Position", item.Position, true);
        out.Line(3, Key("SceneType") + Int(static_cast<std::int32_t>(item.SceneType)) + ",");
        // Slots 0 to 2 hold the position's spellings, 3 to 5 the rotation's.
        WriteVec3(out, 3, "OffSetPosition", item.OffSetPosition, &spelled[0], true);
        WriteVec3(out, 3, "OffSetRotation", item.OffSetRotation, &spelled[3], false);
    });
    out.Line(0, "}");
    return out.Take();
}

std::vector<OffsetSpelling> ReadOffsetSpellings(std::string_view text) {
    SpellingReader reader;
    if (!nlohmann::json::sax_parse(text, &reader)) return {};
    // The explicit move is needed: a member of a local object would otherwise be copied on return.
    return std::move(reader.spellings);
}

}  // namespace quillo::editor
