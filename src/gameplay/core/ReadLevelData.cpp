/*
 * Turns the JSON text of level maps and scenery into checked records, and level maps further into
 * board nodes and cars. Reading goes in stages: first each value is checked on its own, and the
 * first bad one ends the read through an exception; then the finished record is checked as a
 * whole, and its problems are gathered in a list. Nodes are built only from a map whose list is
 * empty. BadFile exceptions stop at the record parsers, so callers get a LoadResult whose error
 * starts with the file name.
 */
#include "gameplay/core/ReadLevelData.h"
#include "gameplay/core/EnumNames.h"
#include "res/JsonKind.h"
#include "res/JsonRead.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <utility>

#include "gameplay/core/NodeObstacle.h"
#include "gameplay/core/NodeTrack.h"
#include "gameplay/core/Routing.h"
#include "platform/Resources.h"

namespace quillo {
namespace {

using nlohmann::json;

// Thrown inside the parser only; ParseLevelMap and ParseScene turn it into a failed result.
struct BadFile {
    // Place and cause only; the record parsers put the file name in front.
    std::string message;
};

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

std::string CellText(Vec2i cell) {
    return "(" + std::to_string(cell.x) + ", " + std::to_string(cell.y) + ")";
}

// A syntax error becomes a BadFile, so it takes the same way out as a wrong value. The tree is
// moved out of the result to spare a copy of the whole document.
json ParseJson(std::string_view text) {
    auto parsed = ParseJsonText(text);
    if (!parsed.value) throw BadFile{parsed.error};
    return std::move(*parsed.value);
}

// Where in the file a value sits, for the messages: "TracksInMap[2].Position".
std::string Join(const std::string& where, std::string_view key) {
    // An empty `where` stands for the root object, whose keys get no leading dot: "MapX", not
    // ".MapX".
    return where.empty() ? std::string(key) : where + "." + std::string(key);
}

// Returns a reference into the parsed tree, valid only while the root lives. Callers make sure
// beforehand that `object` really is an object, because on other kinds find() returns end() and
// the message would wrongly speak of a missing key. Unknown extra keys are never looked at, so
// they do not fail the read.
const json& Member(const json& object, const char* key, const std::string& where) {
    auto it = object.find(key);
    if (it == object.end())
        throw BadFile{(where.empty() ? std::string() : where + ": ") + "missing key " + Quoted(key)};
    return *it;
}

void RequireObject(const json& value, const std::string& where) {
    if (!value.is_object()) throw BadFile{where + ": expected an object, got " + DescribeJsonKind(value)};
}

// Accepts whole numbers in either notation: 3 and 3.0 both read as 3, while 3.5 is refused.
std::int32_t Int(const json& object, const char* key, const std::string& where) {
    const json& value = Member(object, key, where);
    const std::string at = Join(where, key);
    if (value.is_number_integer()) {
        // The library stores non-negative integers from text as unsigned and negative ones as
        // signed. Each is compared in its own 64-bit type before the cast, so 4294967297 is
        // refused instead of wrapping to 1.
        if (value.is_number_unsigned()) {
            const auto u = value.get<std::uint64_t>();
            if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
                return static_cast<std::int32_t>(u);
        } else {
            const auto i = value.get<std::int64_t>();
            if (i >= std::numeric_limits<std::int32_t>::min() &&
                i <= std::numeric_limits<std::int32_t>::max())
                return static_cast<std::int32_t>(i);
        }
        throw BadFile{at + ": integer out of the 32-bit range"};
    }
    if (value.is_number_float()) {
        const double d = value.get<double>();
        // The range is tested before the cast, because converting an out-of-range double to an
        // integer is undefined behaviour. 1e3 passes as 1000; 1e10 is whole too but ends in the
        // error below.
        if (std::floor(d) == d && d >= std::numeric_limits<std::int32_t>::min() &&
            d <= std::numeric_limits<std::int32_t>::max())
            return static_cast<std::int32_t>(d);
        throw BadFile{at + ": expected a whole number, got " + value.dump()};
    }
    throw BadFile{at + ": expected an integer, got " + DescribeJsonKind(value)};
}

float Float(const json& object, const char* key, const std::string& where) {
    const json& value = Member(object, key, where);
    if (!value.is_number())
        throw BadFile{Join(where, key) + ": expected a number, got " + DescribeJsonKind(value)};
    const double d = value.get<double>();
    // Tested as a double, since a value such as 1e39 has no finite float; fabs covers both signs.
    if (std::fabs(d) > std::numeric_limits<float>::max())
        throw BadFile{Join(where, key) + ": number out of range"};
    return static_cast<float>(d);
}

bool Flag(const json& object, const char* key, const std::string& where) {
    const json& value = Member(object, key, where);
    if (!value.is_boolean())
        throw BadFile{Join(where, key) + ": expected true or false, got " + DescribeJsonKind(value)};
    return value.get<bool>();
}

// Braces evaluate x before y, so when both are bad the message names x. The path grows with the
// nesting, as in "TracksInMap[2].Position.x".
Vec2i Cell(const json& object, const char* key, const std::string& where) {
    const json& value = Member(object, key, where);
    const std::string at = Join(where, key);
    RequireObject(value, at);
    return Vec2i{Int(value, "x", at), Int(value, "y", at)};
}

Vec3 Vector3(const json& object, const char* key, const std::string& where) {
    const json& value = Member(object, key, where);
    const std::string at = Join(where, key);
    RequireObject(value, at);
    return Vec3{Float(value, "x", at), Float(value, "y", at), Float(value, "z", at)};
}

// An empty array is accepted, a missing key is not. The elements are left for the caller to check.
const json& List(const json& object, const char* key, const std::string& where) {
    const json& value = Member(object, key, where);
    if (!value.is_array())
        throw BadFile{Join(where, key) + ": expected an array, got " + DescribeJsonKind(value)};
    return value;
}

// The index counts from zero, so "TracksInMap[2]" is the third entry.
std::string Item(const char* list, size_t i) {
    return std::string(list) + "[" + std::to_string(i) + "]";
}

// --- enumerations ---

bool IsDirection(std::int32_t v) {
    // Zero passes here but not in IsSide, so a field may hold no side at all. Sums such as 3 (1
    // and 2 together) fail in both.
    return v == 0 || v == 1 || v == 2 || v == 4 || v == 8;
}
bool IsSide(std::int32_t v) {
    return v == 1 || v == 2 || v == 4 || v == 8;
}

// The number is tested before the cast, so the result always holds one of the listed values. The
// other enumeration readers follow the same order.
Direction DirectionValue(const json& object, const char* key, const std::string& where) {
    const std::int32_t v = Int(object, key, where);
    if (!IsDirection(v))
        throw BadFile{Join(where, key) + ": " + std::to_string(v) + " is not a direction (0, 1, 2, 4 or 8)"};
    return static_cast<Direction>(v);
}

TrackType TrackTypeValue(const json& object, const char* key, const std::string& where) {
    const std::int32_t v = Int(object, key, where);
    // The bound follows the shape count, but the 0-13 in the message is fixed text and has to be
    // changed along with it.
    if (v < 0 || v >= kTrackTypeCount)
        throw BadFile{Join(where, key) + ": " + std::to_string(v) + " is not a track shape (0-13)"};
    return static_cast<TrackType>(v);
}

TrackFunctionType FunctionValue(const json& object, const char* key, const std::string& where) {
    const std::int32_t v = Int(object, key, where);
    // Relies on ChangeTrack being the last value and on the values running from 0 without gaps.
    if (v < 0 || v > static_cast<std::int32_t>(TrackFunctionType::ChangeTrack))
        throw BadFile{Join(where, key) + ": " + std::to_string(v) + " is not a track function (0-4)"};
    return static_cast<TrackFunctionType>(v);
}

TrackColor ColorValue(const json& object, const char* key, const std::string& where) {
    const std::int32_t v = Int(object, key, where);
    // The accepted values have a gap, so they are listed one by one; a range test up to NotFixed
    // would also let through 3 to 999998.
    if (v != 0 && v != 1 && v != 2 && v != static_cast<std::int32_t>(TrackColor::NotFixed))
        throw BadFile{Join(where, key) + ": " + std::to_string(v) +
                      " is not a track colour (0, 1, 2 or 999999)"};
    return static_cast<TrackColor>(v);
}

ObstacleType ObstacleValue(const json& object, const char* key, const std::string& where) {
    const std::int32_t v = Int(object, key, where);
    if (v != static_cast<std::int32_t>(ObstacleType::Stone))
        throw BadFile{Join(where, key) + ": " + std::to_string(v) + " is not an obstacle (only 0, a stone)"};
    return ObstacleType::Stone;
}

SceneType SceneTypeValue(const json& object, const char* key, const std::string& where) {
    const std::int32_t v = Int(object, key, where);
    // Stone_1 must stay the last decoration, or later ones would be refused here.
    if (v < 0 || v > static_cast<std::int32_t>(SceneType::Stone_1))
        throw BadFile{Join(where, key) + ": " + std::to_string(v) + " is not a decoration (0-3)"};
    return static_cast<SceneType>(v);
}

bool OnBoard(Vec2i cell, std::int32_t sizeX, std::int32_t sizeY) {
    return cell.x >= 0 && cell.x < sizeX && cell.y >= 0 && cell.y < sizeY;
}

// Copies the root fields and the three lists, keeping the file's order in each list. Only single
// values are judged here; whether cells are on the board or collide is left to FindMapProblems.
// The first bad value throws, so a half-filled map is never returned.
MapInfo ReadMap(const json& root) {
    RequireObject(root, "the file");
    MapInfo map;
    map.MapX = Int(root, "MapX", "");
    map.MapY = Int(root, "MapY", "");
    map.ExitX = Int(root, "ExitX", "");
    map.ExitY = Int(root, "ExitY", "");

    const json& trains = List(root, "TrainsInMap", "");
    for (size_t i = 0; i < trains.size(); ++i) {
        const std::string at = Item("TrainsInMap", i);
        RequireObject(trains[i], at);
        TrainsInMap car;
        car.Position = Cell(trains[i], "Position", at);
        car.Direction = DirectionValue(trains[i], "Direction", at);
        // Serves only to order the cars. BuildNodes turns it into consecutive numbers, so gaps,
        // repeats and negative values are accepted.
        car.Index = Int(trains[i], "Index", at);
        map.TrainsInMap.push_back(car);
    }

    const json& stones = List(root, "ObstaclesInMap", "");
    for (size_t i = 0; i < stones.size(); ++i) {
        const std::string at = Item("ObstaclesInMap", i);
        RequireObject(stones[i], at);
        ObstaclesInMap stone;
        stone.Position = Cell(stones[i], "Position", at);
        stone.ObstacleType = ObstacleValue(stones[i], "ObstacleType", at);
        map.ObstaclesInMap.push_back(stone);
    }

    const json& tracks = List(root, "TracksInMap", "");
    for (size_t i = 0; i < tracks.size(); ++i) {
        const std::string at = Item("TracksInMap", i);
        RequireObject(tracks[i], at);
        TracksInMap piece;
        piece.Position = Cell(tracks[i], "Position", at);
        piece.TrackType = TrackTypeValue(tracks[i], "TrackType", at);
        piece.FunctionType = FunctionValue(tracks[i], "FunctionType", at);
        // Required for each piece, tunnel or not, and 0 is accepted. FindMapProblems looks at the
        // side only when the piece is a tunnel.
        piece.TunnelDirection = DirectionValue(tracks[i], "TunnelDirection", at);
        piece.TrackColor = ColorValue(tracks[i], "TrackColor", at);
        piece.IsRailingOpen = Flag(tracks[i], "IsRailingOpen", at);
        map.TracksInMap.push_back(piece);
    }
    return map;
}

// Works like ReadMap: it checks single values, keeps the file's order and throws at the first bad
// one. Grid limits and shared cells are left to FindSceneProblems.
SceneInfo ReadScene(const json& root) {
    RequireObject(root, "the file");
    SceneInfo scene;
    scene.MapX = Int(root, "MapX", "");
    scene.MapY = Int(root, "MapY", "");
    // A cell of the scenery grid, tested later against this record's own MapX and MapY.
    scene.mapIndex = Cell(root, "mapIndex", "");
    const json& objects = List(root, "SceneObjects", "");
    for (size_t i = 0; i < objects.size(); ++i) {
        const std::string at = Item("SceneObjects", i);
        RequireObject(objects[i], at);
        SceneObject item;
        item.Position = Cell(objects[i], "Position", at);
        item.SceneType = SceneTypeValue(objects[i], "SceneType", at);
        item.OffSetPosition = Vector3(objects[i], "OffSetPosition", at);
        item.OffSetRotation = Vector3(objects[i], "OffSetRotation", at);
        scene.SceneObjects.push_back(item);
    }
    return scene;
}

std::string SizeText(std::int32_t x, std::int32_t y) {
    return std::to_string(x) + " x " + std::to_string(y);
}

}  // namespace

std::string ReadLevelData::LevelMapPath(std::string_view levelShape) {
    return std::string(kLevelMapFolder) + "/" + std::string(levelShape);
}

std::string ReadLevelData::ScenePath(std::string_view sceneName) {
    return std::string(kSceneFolder) + "/" + std::string(sceneName);
}

std::optional<std::string> ReadLevelData::LoadText(const platform::Resources& resources,
                                                   std::string_view path) {
    return resources.LoadBuiltinText(path);
}

// Gathers problems instead of stopping at the first, so one call can show everything these checks
// find in a map. The order is size, stones, pieces, tunnel pairs, cars, exit; it matters because
// FirstProblem quotes the front entry. An empty list means the map passed.
std::vector<std::string> ReadLevelData::FindMapProblems(const MapInfo& map, std::string_view file) {
    std::vector<std::string> problems;
    const std::string prefix = std::string(file) + ": ";
    // Comes first because every later cell test compares against this size. Both limits are
    // inclusive.
    if (map.MapX < 1 || map.MapY < 1 || map.MapX > kMaxBoardSide || map.MapY > kMaxBoardSide) {
        problems.push_back(prefix + "board size " + SizeText(map.MapX, map.MapY) + " is outside 1.." +
                           std::to_string(kMaxBoardSide) + " in each direction");
        return problems;  // nothing else can be placed
    }
    const std::string board = " is off the " + SizeText(map.MapX, map.MapY) + " board";

    // What occupies each cell, described for the messages.
    std::map<std::pair<int, int>, std::string> occupied;
    // Cells with a piece on the board. The car and exit checks look cells up here, so the piece
    // loop has to run before them.
    std::map<std::pair<int, int>, const TracksInMap*> pieces;
    const auto key = [](Vec2i c) { return std::make_pair(c.x, c.y); };
    const auto place = [&](Vec2i cell, const std::string& what) {
        // emplace leaves an existing entry alone, so later arrivals are reported against the
        // first. If stones 0 and 1 and piece 4 all sit in (2, 3), there are two messages, and both
        // name ObstaclesInMap[0].
        auto [it, fresh] = occupied.emplace(key(cell), what);
        if (!fresh)
            problems.push_back(prefix + it->second + " and " + what + " share cell " + CellText(cell));
    };

    for (size_t i = 0; i < map.ObstaclesInMap.size(); ++i) {
        const auto& stone = map.ObstaclesInMap[i];
        const std::string what = Item("ObstaclesInMap", i);
        if (!OnBoard(stone.Position, map.MapX, map.MapY))
            problems.push_back(prefix + what + ": stone at " + CellText(stone.Position) + board);
        else
            place(stone.Position, what);
    }
    // Positions in TracksInMap, grouped by colour. A tunnel off the board is skipped before it is
    // counted, so its partner is then reported as unpaired as well.
    std::map<TrackColor, std::vector<size_t>> tunnels;
    for (size_t i = 0; i < map.TracksInMap.size(); ++i) {
        const auto& piece = map.TracksInMap[i];
        const std::string what = Item("TracksInMap", i);
        if (!OnBoard(piece.Position, map.MapX, map.MapY)) {
            problems.push_back(prefix + what + ": piece at " + CellText(piece.Position) + board);
            continue;
        }
        place(piece.Position, what);
        pieces.emplace(key(piece.Position), &piece);
        if (piece.FunctionType == TrackFunctionType::Tunnel) {
            tunnels[piece.TrackColor].push_back(i);
            if (!routing::HasExit(piece.TrackType, piece.TunnelDirection))
                problems.push_back(prefix + what + ": tunnel mouth " + DirectionName(piece.TunnelDirection) +
                                   " is not an exit of its shape");
        }
    }
    for (const auto& [color, list] : tunnels) {
        // Each colour in use needs exactly two tunnels; a single one is reported by its cell,
        // three or more by their number. A list exists only because the loop above pushed into it,
        // so front() has an element.
        if (list.size() == 2) continue;
        const auto& first = map.TracksInMap[list.front()];
        if (list.size() == 1)
            problems.push_back(prefix + Item("TracksInMap", list.front()) + ": tunnel at " +
                               CellText(first.Position) + " has no partner of colour " +
                               TrackColorName(color));
        else
            problems.push_back(prefix + std::to_string(list.size()) + " tunnels of colour " +
                               TrackColorName(color) + "; tunnels come in pairs");
    }

    // Kept apart from `occupied` because a car has to share its cell with a track piece. Two cars
    // in one cell are still a problem.
    std::map<std::pair<int, int>, size_t> cars;
    for (size_t i = 0; i < map.TrainsInMap.size(); ++i) {
        const auto& car = map.TrainsInMap[i];
        const std::string what = Item("TrainsInMap", i);
        if (!OnBoard(car.Position, map.MapX, map.MapY)) {
            problems.push_back(prefix + what + ": car at " + CellText(car.Position) + board);
            continue;
        }
        // DirectionValue lets 0 through, so a car without a heading is caught here. The loop goes
        // on with the same car, which can therefore add up to three messages.
        if (!IsSide(static_cast<std::int32_t>(car.Direction)))
            problems.push_back(prefix + what + ": a car must face Left (1), Right (2), Up (4) or Down (8)");
        if (auto [it, fresh] = cars.emplace(key(car.Position), i); !fresh)
            problems.push_back(prefix + Item("TrainsInMap", it->second) + " and " + what + " share cell " +
                               CellText(car.Position));
        // A stone in the cell does not help: only track pieces are entered in `pieces`.
        if (!pieces.count(key(car.Position)))
            problems.push_back(prefix + what + ": car at " + CellText(car.Position) +
                               " stands on no track piece");
    }

    const Vec2i exit{map.ExitX, map.ExitY};
    // The else keeps an exit off the board to one message instead of adding a second about a
    // missing piece.
    if (!OnBoard(exit, map.MapX, map.MapY))
        problems.push_back(prefix + "exit " + CellText(exit) + board);
    else if (!pieces.count(key(exit)))
        problems.push_back(prefix + "exit cell " + CellText(exit) + " holds no track piece");
    return problems;
}

// Follows the pattern of FindMapProblems: a bad grid size ends the check at once, later problems
// are gathered, and an empty list means the scene passed.
std::vector<std::string> ReadLevelData::FindSceneProblems(const SceneInfo& scene, std::string_view file) {
    std::vector<std::string> problems;
    const std::string prefix = std::string(file) + ": ";
    if (scene.MapX < 1 || scene.MapY < 1 || scene.MapX > kMaxSceneSide || scene.MapY > kMaxSceneSide) {
        problems.push_back(prefix + "scenery size " + SizeText(scene.MapX, scene.MapY) + " is outside 1.." +
                           std::to_string(kMaxSceneSide) + " in each direction");
        return problems;
    }
    const std::string grid = " is off the " + SizeText(scene.MapX, scene.MapY) + " scenery grid";
    if (!OnBoard(scene.mapIndex, scene.MapX, scene.MapY))
        problems.push_back(prefix + "mapIndex " + CellText(scene.mapIndex) + grid);
    // The scenery editor holds one decoration per cell; a second one would be lost there.
    std::map<std::pair<int, int>, size_t> cells;
    for (size_t i = 0; i < scene.SceneObjects.size(); ++i) {
        const auto& item = scene.SceneObjects[i];
        // A decoration off the grid is reported once and takes no part in the shared-cell test.
        if (!OnBoard(item.Position, scene.MapX, scene.MapY)) {
            problems.push_back(prefix + Item("SceneObjects", i) + ": decoration at " +
                               CellText(item.Position) + grid);
            continue;
        }
        // The map keeps the first decoration of a cell, so entries 1, 4 and 6 in one cell are
        // reported as 1 and 4, then 1 and 6.
        if (auto [it, fresh] = cells.emplace(std::make_pair(item.Position.x, item.Position.y), i); !fresh)
            problems.push_back(prefix + Item("SceneObjects", it->second) + " and " + Item("SceneObjects", i) +
                               " share cell " + CellText(item.Position));
    }
    return problems;
}

// Gives the record after the checks on single values only. Its cells may still be off the board or
// shared, so code that builds from it needs FindMapProblems first.
LoadResult<MapInfo> ReadLevelData::ParseLevelMapRecord(std::string_view text, std::string_view file) {
    std::optional<MapInfo> record;
    std::string bad;
    // Failures leave by two routes. A BadFile is caught inside the lambda, which leaves `record`
    // empty and its message in `bad`; what CatchJsonErrors reports comes back in `error`.
    const auto error = CatchJsonErrors([&] {
        try {
            record = ReadMap(ParseJson(text));
        } catch (const BadFile& failure) {
            bad = failure.message;
        }
    });
    // Tested before `record`, because `bad` is empty in this case and the message would lack its
    // cause.
    if (error) return LoadResult<MapInfo>::Failure(std::string(file) + ": " + *error);
    if (!record) return LoadResult<MapInfo>::Failure(std::string(file) + ": " + bad);
    return LoadResult<MapInfo>::Success(std::move(*record));
}

// Mirrors ParseLevelMapRecord step by step, so a change to the error handling in one belongs in
// the other too.
LoadResult<SceneInfo> ReadLevelData::ParseSceneRecord(std::string_view text, std::string_view file) {
    std::optional<SceneInfo> record;
    std::string bad;
    const auto error = CatchJsonErrors([&] {
        try {
            record = ReadScene(ParseJson(text));
        } catch (const BadFile& failure) {
            bad = failure.message;
        }
    });
    if (error) return LoadResult<SceneInfo>::Failure(std::string(file) + ": " + *error);
    if (!record) return LoadResult<SceneInfo>::Failure(std::string(file) + ": " + bad);
    return LoadResult<SceneInfo>::Success(std::move(*record));
}

namespace {
// The first problem stands for all of them.
std::string FirstProblem(const std::vector<std::string>& problems) {
    // front() needs a non-empty list, which both callers check first. Three problems give the
    // first text followed by " (and 2 more)".
    std::string error = problems.front();
    if (problems.size() > 1) error += " (and " + std::to_string(problems.size() - 1) + " more)";
    return error;
}
}  // namespace

// Adds the checks on the whole map to the record parse. One problem is enough to turn the result
// into a failure, so a caller receives a map only when FindMapProblems found nothing.
LoadResult<MapInfo> ReadLevelData::ParseLevelMap(std::string_view text, std::string_view file) {
    auto map = ParseLevelMapRecord(text, file);
    if (!map) return map;
    auto problems = FindMapProblems(map.value(), file);
    if (!problems.empty()) return LoadResult<MapInfo>::Failure(FirstProblem(problems));
    return map;
}

LoadResult<SceneInfo> ReadLevelData::ParseScene(std::string_view text, std::string_view file) {
    auto scene = ParseSceneRecord(text, file);
    if (!scene) return scene;
    auto problems = FindSceneProblems(scene.value(), file);
    if (!problems.empty()) return LoadResult<SceneInfo>::Failure(FirstProblem(problems));
    return scene;
}

// Checks nothing itself, so the map should have passed FindMapProblems. Cars are appended to
// `trains`, which is not cleared first, and stay out of the returned list; that list holds the
// stones, then the pieces, each in the map's order. The caller owns both.
std::vector<std::unique_ptr<NodeBase>> ReadLevelData::BuildNodes(
    const MapInfo& map, std::vector<std::unique_ptr<NodeTrain>>& trains) {
    std::vector<const TrainsInMap*> sorted;
    sorted.reserve(map.TrainsInMap.size());
    for (const auto& car : map.TrainsInMap)
        sorted.push_back(&car);
    // Sorting pointers leaves the const map as it is, and a stable sort keeps the map's order
    // among equal indexes. Cars with Index 5, 2, 2 get the numbers 2, 0, 1.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const TrainsInMap* a, const TrainsInMap* b) { return a->Index < b->Index; });
    std::int32_t number = 0;
    for (const TrainsInMap* car : sorted)
        trains.push_back(std::make_unique<NodeTrain>(car->Position, car->Direction, number++));

    std::vector<std::unique_ptr<NodeBase>> nodes;
    nodes.reserve(map.ObstaclesInMap.size() + map.TracksInMap.size());
    for (const auto& stone : map.ObstaclesInMap)
        nodes.push_back(std::make_unique<NodeObstacle>(stone.Position, stone.ObstacleType));
    // The last argument makes a piece fixed when its colour is anything but NotFixed, so the
    // colour in the file decides both which signals it answers and whether it is locked.
    for (const auto& piece : map.TracksInMap)
        nodes.push_back(std::make_unique<NodeTrack>(
            piece.Position, piece.TrackType, piece.FunctionType, piece.TunnelDirection, piece.TrackColor,
            piece.IsRailingOpen, piece.TrackColor != TrackColor::NotFixed));
    return nodes;
}

// The output parameters are written only after the parse has succeeded, so a failed call leaves
// the caller's map, index and cars as they were.
LoadResult<std::vector<std::unique_ptr<NodeBase>>> ReadLevelData::ReadLevelDataFromJson(
    const platform::Resources& resources, const cfgLevelData& config, MapInfo& map,
    std::int32_t& levelDataIndex, std::vector<std::unique_ptr<NodeTrain>>& trains) {
    using Result = LoadResult<std::vector<std::unique_ptr<NodeBase>>>;
    // Also serves as the file name in front of the parser's messages.
    const std::string path = LevelMapPath(config.LevelShape);
    auto text = LoadText(resources, path);
    if (!text)
        return Result::Failure(path + ": level map file is missing (level configuration " +
                               std::to_string(config.Id) + ")");
    auto parsed = ParseLevelMap(*text, path);
    if (!parsed) return Result::Failure(parsed.error());

    // The map is sound: from here on nothing can fail.
    map = std::move(parsed.value());
    levelDataIndex = config.Id;
    // Uses the same comparison as BuildNodes, so with `trains` empty on entry, map.TrainsInMap[i]
    // describes trains[i]. Change both sorts together.
    std::stable_sort(map.TrainsInMap.begin(), map.TrainsInMap.end(),
                     [](const TrainsInMap& a, const TrainsInMap& b) { return a.Index < b.Index; });
    return Result::Success(BuildNodes(map, trains));
}

// Ends with the checked record and builds no nodes. A missing file and a faulty one both come back
// as a failure whose text starts with the path.
LoadResult<SceneInfo> ReadLevelData::ReadSceneDataFromJson(const platform::Resources& resources,
                                                           std::string_view sceneName) {
    const std::string path = ScenePath(sceneName);
    auto text = LoadText(resources, path);
    if (!text) return LoadResult<SceneInfo>::Failure(path + ": scenery file is missing");
    return ParseScene(*text, path);
}

}  // namespace quillo
