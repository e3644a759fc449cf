/*
 * Packs a level, meaning its map, rail budget and star thresholds, into a short text code and
 * unpacks such a code again; it also writes a map as JSON text. Encoding checks the values, lays
 * them out as bits, appends a checksum to the padded bytes and spells the result in 32 characters;
 * decoding undoes these steps in reverse and stops at the first failure. The two directions share
 * no description of the layout, so a field's place, width or default must be changed in both at
 * once. Errors travel as text beside an empty result, and the first one found is the one reported.
 */
#include "gameplay/core/ShareCode.h"

#include <nlohmann/json.hpp>

#include "gameplay/core/ReadLevelData.h"

namespace quillo {

namespace {

// Layout, most significant bit first:
//   version 3 | MapX 5 | MapY 5 | exit cell B | railNum 7 | thresholds 3 x 7 |
//   cars 4 | stones 7 | pieces 7 |
//   each car:   cell B | direction 3 | index 4
//   each stone: cell B | plain 1 [| type 3]
//   each piece: cell B | shape 4 | plain 1 [| function 3 | tunnel mouth 3 | colour 2 | railing open 1]
// where B is the bit count of the largest cell number (x * MapY + y), a plain stone is a Stone, and a
// plain piece is Normal,
// without a tunnel mouth, of the first colour and with its railing closed. The bits are padded with
// zeros to whole bytes, the CRC-16 of those bytes follows (high byte first), and the bytes are written
// five bits to a character.
constexpr std::uint32_t kVersion = 1;
// The largest value five bits hold, the width of MapX and MapY.
constexpr int kMaxSide = 31;
// Cell numbers then end at 254, so a cell takes at most eight bits.
constexpr int kMaxCells = 255;
// The largest value four bits hold; it bounds both the number of cars and each car's Index.
constexpr int kMaxCars = 15;
// The stone and piece counts take seven bits each.
constexpr int kMaxItems = 127;
// Bounds the budget and each star threshold, which also take seven bits each.
constexpr int kMaxCount = 127;

// Direction values by their three-bit code.
constexpr Direction kDirections[] = {Direction::None, Direction::Left, Direction::Right, Direction::Up,
                                     Direction::Down};
// Colour values by their two-bit code.
constexpr TrackColor kColors[] = {TrackColor::Color_1, TrackColor::Color_2, TrackColor::Color_3,
                                  TrackColor::NotFixed};

// The code is the value's position in the table, so reordering the table would change the meaning
// of existing codes. A value missing from the table gives nothing, while None is a proper entry
// with code 0.
std::optional<std::uint32_t> DirectionCode(Direction d) {
    for (std::uint32_t i = 0; i < std::size(kDirections); ++i)
        if (kDirections[i] == d) return i;
    return std::nullopt;
}

std::optional<std::uint32_t> ColorCode(TrackColor c) {
    for (std::uint32_t i = 0; i < std::size(kColors); ++i)
        if (kColors[i] == c) return i;
    return std::nullopt;
}

// The bits needed to write any number from 0 to largest: 63 gives 6 and 64 gives 7. For 0 the
// result is 0, so on a board of one cell the cell numbers take no room at all.
int BitsFor(std::uint32_t largest) {
    int bits = 0;
    while (largest > 0) {
        ++bits;
        largest >>= 1;
    }
    return bits;
}

class BitWriter {
public:
    // Writes the lowest bits of value, highest first. Higher bits are dropped without notice, so a
    // caller must check the range itself.
    void Put(std::uint32_t value, int bits) {
        for (int i = bits - 1; i >= 0; --i)
            _bits.push_back(((value >> i) & 1u) != 0);
    }
    std::string Bytes() const {
        // Rounds up to whole bytes: 9 bits give 2 bytes. All bytes start at zero, so the unused
        // bits at the end are the zero padding OnlyPaddingLeft expects.
        std::string bytes((_bits.size() + 7) / 8, '\0');
        for (std::size_t i = 0; i < _bits.size(); ++i)
            if (_bits[i]) bytes[i / 8] = static_cast<char>(bytes[i / 8] | (0x80 >> (i % 8)));
        return bytes;
    }

private:
    std::vector<bool> _bits;
};

// Reads back what BitWriter wrote, in the same bit order. It keeps only a view, so the bytes must
// outlive the reader.
class BitReader {
public:
    explicit BitReader(std::string_view bytes) : _bytes(bytes) {}
    // False once the bytes ran out.
    bool Get(int bits, std::uint32_t& value) {
        value = 0;
        for (int i = 0; i < bits; ++i) {
            // On this path value holds just the bits read so far and must not be used. A request
            // for 0 bits never gets here and yields 0, as a board of one cell needs.
            if (_at >= _bytes.size() * 8) return false;
            const auto byte = static_cast<unsigned char>(_bytes[_at / 8]);
            value = (value << 1) | ((byte >> (7 - _at % 8)) & 1u);
            ++_at;
        }
        return true;
    }
    // Whether everything after the read bits is zero padding within the last byte.
    bool OnlyPaddingLeft() const {
        // Eight or more unread bits mean at least one whole byte too many, since padding is at
        // most seven bits.
        if (_bytes.size() * 8 - _at >= 8) return false;
        std::size_t at = _at;
        for (; at < _bytes.size() * 8; ++at)
            if (((static_cast<unsigned char>(_bytes[at / 8]) >> (7 - at % 8)) & 1u) != 0) return false;
        return true;
    }

private:
    std::string_view _bytes;
    std::size_t _at = 0;
};

constexpr const char* kChecksumRefusal =
    "checksum: the code does not match its checksum (a character is wrong, missing or extra)";

std::string ToBase32(std::string_view bytes) {
    std::string out;
    std::uint32_t buffer = 0;
    int held = 0;
    for (const char c : bytes) {
        // Bits already written out are pushed off the top of the unsigned buffer in time. That
        // does no harm: only the lowest held bits still count, and there are never more than 12 of
        // them.
        buffer = (buffer << 8) | static_cast<unsigned char>(c);
        held += 8;
        while (held >= 5) {
            out += kShareCodeAlphabet[(buffer >> (held - 5)) & 31u];
            held -= 5;
        }
    }
    // One to four bits may remain and are filled up with zeros on the right. Two bytes, for
    // example, give three characters and one left-over bit, which becomes the fourth character.
    if (held > 0) out += kShareCodeAlphabet[(buffer << (5 - held)) & 31u];
    return out;
}

// The value of a code character, with the usual misreadings forgiven; -1 for any other character.
int Base32Value(char c) {
    // The replacements come before the search, so that a lower case o or l also ends up as a
    // digit. The result is the position in the same alphabet ToBase32 picks from.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c == 'O') c = '0';
    if (c == 'I' || c == 'L') c = '1';
    const std::size_t at = kShareCodeAlphabet.find(c);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

std::optional<std::string> FromBase32(std::string_view code, std::string& error) {
    std::string bytes;
    std::uint32_t buffer = 0;
    int held = 0;
    for (const char c : code) {
        // Dashes and spaces carry no bits, so a code may be split into groups anywhere.
        if (c == '-' || c == ' ') continue;
        const int value = Base32Value(c);
        if (value < 0) {
            error = std::string("the code holds \"") + c + "\", which is not one of its letters or digits";
            return std::nullopt;
        }
        buffer = (buffer << 5) | static_cast<std::uint32_t>(value);
        held += 5;
        if (held >= 8) {
            bytes += static_cast<char>((buffer >> (held - 8)) & 0xFFu);
            held -= 8;
        }
    }
    // The last character carries zero bits after the last byte, and no character is left over: anything
    // else is a changed or an extra character, as the checksum would say of one inside the code.
    if (held >= 5 || (buffer & ((1u << held) - 1u)) != 0) {
        // Two bytes take four characters, or 20 bits, leaving four held bits that must be zero.
        // Five to seven held bits arise from 1, 3 or 6 characters beyond full groups of eight,
        // lengths ToBase32 never produces.
        error = kChecksumRefusal;
        return std::nullopt;
    }
    return bytes;
}

// Gives an empty string when value lies in 0 to largest and otherwise the reason for refusing it,
// ready to be passed to the check of EncodeShareCode. The 64-bit parameters take list sizes and
// enumeration values alike.
std::string Fits(const char* what, std::int64_t value, std::int64_t largest) {
    if (value >= 0 && value <= largest) return {};
    return std::string(what) + " " + std::to_string(value) + " does not fit a share code (0 to " +
           std::to_string(largest) + ")";
}

}  // namespace

// Bitwise CRC with polynomial 0x1021, start value 0xFFFF, highest bit first and no final
// inversion. Encoder and decoder both call it; changing any of these constants would make existing
// codes fail their checksum.
std::uint16_t Crc16(std::string_view bytes) {
    std::uint16_t crc = 0xFFFF;
    for (const char c : bytes) {
        crc = static_cast<std::uint16_t>(crc ^ (static_cast<unsigned char>(c) << 8));
        for (int i = 0; i < 8; ++i)
            crc = static_cast<std::uint16_t>((crc & 0x8000) != 0 ? (crc << 1) ^ 0x1021 : crc << 1);
    }
    return crc;
}

// Works in two rounds: sizes, counts and thresholds are checked before anything is written, the
// individual cars, stones and pieces while they are written. A bad item puts a filler into the
// bits and records an error, which makes the function discard them at the end.
ShareCodeEncoding EncodeShareCode(const SharedLevel& level) {
    const MapInfo& map = level.map;
    std::string error;
    // Keeps only the first reason. An empty one, as Fits returns for a good value, leaves error
    // empty, so results can be passed in without a test.
    auto check = [&error](std::string why) {
        if (error.empty()) error = std::move(why);
    };
    check(Fits("MapX", map.MapX, kMaxSide));
    check(Fits("MapY", map.MapY, kMaxSide));
    // The product is formed only once both sides are known to be 0 to 31, so it cannot overflow.
    if (error.empty() && map.MapX * map.MapY > kMaxCells)
        check("a board of " + std::to_string(map.MapX * map.MapY) +
              " cells does not fit a share code (at most " + std::to_string(kMaxCells) + ")");
    if (level.starRating.size() != 3) check("a share code holds exactly three star thresholds");
    check(Fits("the budget", level.railNum, kMaxCount));
    for (const std::int32_t threshold : level.starRating)
        check(Fits("a star threshold", threshold, kMaxCount));
    check(Fits("the car count", static_cast<std::int64_t>(map.TrainsInMap.size()), kMaxCars));
    check(Fits("the stone count", static_cast<std::int64_t>(map.ObstaclesInMap.size()), kMaxItems));
    check(Fits("the piece count", static_cast<std::int64_t>(map.TracksInMap.size()), kMaxItems));
    if (!error.empty()) return {{}, error};

    // An 8 x 8 board has 63 as its largest cell number and uses 6 bits per cell. The max keeps a
    // board without cells from turning -1 into a huge unsigned number; such a board is then
    // refused because its exit is on no cell.
    const int cellBits = BitsFor(static_cast<std::uint32_t>(std::max(map.MapX * map.MapY - 1, 0)));
    // Numbers cells column by column: on a board of 5 x 7, cell (2, 3) becomes 2 * 7 + 3 = 17. Off
    // the board it records an error and returns nothing, and the callers write 0 instead.
    auto cell = [&](Vec2i p, const std::string& what) -> std::optional<std::uint32_t> {
        if (p.x < 0 || p.y < 0 || p.x >= map.MapX || p.y >= map.MapY) {
            check(what + " (" + std::to_string(p.x) + ", " + std::to_string(p.y) +
                  ") is off the board; a share code holds cells on the board only");
            return std::nullopt;
        }
        return static_cast<std::uint32_t>(p.x * map.MapY + p.y);
    };

    BitWriter bits;
    // The version stands first so that the decoder can refuse another layout before reading any
    // field that depends on it.
    bits.Put(kVersion, 3);
    bits.Put(static_cast<std::uint32_t>(map.MapX), 5);
    bits.Put(static_cast<std::uint32_t>(map.MapY), 5);
    bits.Put(cell({map.ExitX, map.ExitY}, "the exit").value_or(0), cellBits);
    bits.Put(static_cast<std::uint32_t>(level.railNum), 7);
    for (const std::int32_t threshold : level.starRating)
        bits.Put(static_cast<std::uint32_t>(threshold), 7);
    bits.Put(static_cast<std::uint32_t>(map.TrainsInMap.size()), 4);
    bits.Put(static_cast<std::uint32_t>(map.ObstaclesInMap.size()), 7);
    bits.Put(static_cast<std::uint32_t>(map.TracksInMap.size()), 7);
    for (const TrainsInMap& car : map.TrainsInMap) {
        bits.Put(cell(car.Position, "a car").value_or(0), cellBits);
        const std::optional<std::uint32_t> direction = DirectionCode(car.Direction);
        if (!direction)
            check("a car's direction " + std::to_string(static_cast<int>(car.Direction)) + " is no side");
        bits.Put(direction.value_or(0), 3);
        // The check must accompany the mask below: an Index of 16 would otherwise be written as 0
        // and decode to a different car order.
        check(Fits("a car's Index", car.Index, kMaxCars));
        bits.Put(static_cast<std::uint32_t>(car.Index) & 15u, 4);
    }
    for (const ObstaclesInMap& stone : map.ObstaclesInMap) {
        bits.Put(cell(stone.Position, "a stone").value_or(0), cellBits);
        check(Fits("a stone's ObstacleType", static_cast<std::int64_t>(stone.ObstacleType), 7));
        // The flag lets an ordinary Stone do with one bit, where any other type needs four.
        const bool plain = stone.ObstacleType == ObstacleType::Stone;
        bits.Put(plain ? 1 : 0, 1);
        if (!plain) bits.Put(static_cast<std::uint32_t>(stone.ObstacleType) & 7u, 3);
    }
    for (const TracksInMap& piece : map.TracksInMap) {
        bits.Put(cell(piece.Position, "a piece").value_or(0), cellBits);
        check(Fits("a piece's TrackType", static_cast<std::int64_t>(piece.TrackType), 15));
        bits.Put(static_cast<std::uint32_t>(piece.TrackType) & 15u, 4);
        // All four fields must have these exact values, because the decoder fills them in itself
        // for a plain piece. A plain piece spends one bit here, any other ten.
        const bool plain = piece.FunctionType == TrackFunctionType::Normal &&
                           piece.TunnelDirection == Direction::None &&
                           piece.TrackColor == TrackColor::Color_1 && !piece.IsRailingOpen;
        bits.Put(plain ? 1 : 0, 1);
        if (plain) continue;
        check(Fits("a piece's FunctionType", static_cast<std::int64_t>(piece.FunctionType), 7));
        bits.Put(static_cast<std::uint32_t>(piece.FunctionType) & 7u, 3);
        const std::optional<std::uint32_t> mouth = DirectionCode(piece.TunnelDirection);
        if (!mouth)
            check("a piece's TunnelDirection " + std::to_string(static_cast<int>(piece.TunnelDirection)) +
                  " is no side");
        bits.Put(mouth.value_or(0), 3);
        const std::optional<std::uint32_t> colour = ColorCode(piece.TrackColor);
        if (!colour)
            check("a piece's TrackColor " + std::to_string(static_cast<int>(piece.TrackColor)) +
                  " does not fit a share code");
        bits.Put(colour.value_or(0), 2);
        bits.Put(piece.IsRailingOpen ? 1 : 0, 1);
    }
    if (!error.empty()) return {{}, error};

    std::string bytes = bits.Bytes();
    // The checksum covers the padding too, as the decoder computes it over whole bytes. An 8 x 8
    // level without items has 65 bits, so 9 bytes, 11 with the checksum, and 18 characters.
    const std::uint16_t crc = Crc16(bytes);
    bytes += static_cast<char>(crc >> 8);
    bytes += static_cast<char>(crc & 0xFF);
    return {ToBase32(bytes), {}};
}

// Verifies the checksum before interpreting any field, so a mistyped character is reported as such
// and not as some odd level. Nothing is returned of a level that fails part way.
ShareCodeDecoding DecodeShareCode(std::string_view code) {
    std::string error;
    const std::optional<std::string> bytes = FromBase32(code, error);
    if (!bytes) return {std::nullopt, error};
    // One byte of level and two of checksum are the least possible; the subtractions below also
    // rely on at least two bytes being there.
    if (bytes->size() < 3) return {std::nullopt, "the code is too short to hold a level"};
    const std::string_view payload = std::string_view(*bytes).substr(0, bytes->size() - 2);
    const auto stored =
        static_cast<std::uint16_t>((static_cast<unsigned char>((*bytes)[bytes->size() - 2]) << 8) |
                                   static_cast<unsigned char>((*bytes)[bytes->size() - 1]));
    if (Crc16(payload) != stored) return {std::nullopt, kChecksumRefusal};

    BitReader bits(payload);
    const std::string truncated = "the code ends before its level does";
    std::uint32_t value = 0;
    if (!bits.Get(3, value)) return {std::nullopt, truncated};
    if (value != kVersion)
        return {std::nullopt,
                "the code was made by another version of the game (format " + std::to_string(value) + ")"};

    SharedLevel level;
    MapInfo& map = level.map;
    std::uint32_t mapX = 0, mapY = 0;
    if (!bits.Get(5, mapX) || !bits.Get(5, mapY)) return {std::nullopt, truncated};
    map.MapX = static_cast<std::int32_t>(mapX);
    map.MapY = static_cast<std::int32_t>(mapY);
    // A zero side has to be refused here: the cell count minus one would wrap around below, and
    // cell divides by mapY.
    if (mapX * mapY > static_cast<std::uint32_t>(kMaxCells) || mapX == 0 || mapY == 0)
        return {std::nullopt, "the code names a board of " + std::to_string(mapX) + " x " +
                                  std::to_string(mapY) + " cells, which no share code holds"};
    const int cellBits = BitsFor(mapX * mapY - 1);
    // Fails in two ways: when the bits run out error stays empty, while a cell beyond the board
    // sets it. fail tells them apart by that and reports truncation for the first.
    auto cell = [&](Vec2i& out) {
        std::uint32_t index = 0;
        if (!bits.Get(cellBits, index)) return false;
        // The bit width usually allows more numbers than there are cells: 35 cells take 6 bits, so
        // 35 to 63 can be written but name no cell.
        if (index >= mapX * mapY) {
            error = "the code names cell " + std::to_string(index) + " of a board of " +
                    std::to_string(mapX * mapY);
            return false;
        }
        // Undoes the encoder's numbering: 17 on a board of 5 x 7 gives 17 / 7 = 2 and 17 % 7 = 3,
        // the cell (2, 3).
        out = Vec2i{static_cast<std::int32_t>(index / mapY), static_cast<std::int32_t>(index % mapY)};
        return true;
    };
    auto fail = [&]() -> ShareCodeDecoding { return {std::nullopt, error.empty() ? truncated : error}; };

    Vec2i exit{0, 0};
    if (!cell(exit)) return fail();
    map.ExitX = exit.x;
    map.ExitY = exit.y;
    if (!bits.Get(7, value)) return fail();
    level.railNum = static_cast<std::int32_t>(value);
    for (int i = 0; i < 3; ++i) {
        if (!bits.Get(7, value)) return fail();
        level.starRating.push_back(static_cast<std::int32_t>(value));
    }
    std::uint32_t cars = 0, stones = 0, pieces = 0;
    if (!bits.Get(4, cars) || !bits.Get(7, stones) || !bits.Get(7, pieces)) return fail();
    for (std::uint32_t i = 0; i < cars; ++i) {
        TrainsInMap car;
        std::uint32_t direction = 0, index = 0;
        if (!cell(car.Position) || !bits.Get(3, direction) || !bits.Get(4, index)) return fail();
        // Three bits can say 5 to 7, but the table ends at 4.
        if (direction >= std::size(kDirections))
            return {std::nullopt, "the code gives a car no side to face"};
        car.Direction = kDirections[direction];
        car.Index = static_cast<std::int32_t>(index);
        map.TrainsInMap.push_back(car);
    }
    for (std::uint32_t i = 0; i < stones; ++i) {
        ObstaclesInMap stone;
        std::uint32_t plain = 0, type = 0;
        // The type bits exist only when the plain bit is 0. For a plain stone type keeps its 0, so
        // the cast below relies on Stone having the value 0.
        if (!cell(stone.Position) || !bits.Get(1, plain) || (plain == 0 && !bits.Get(3, type))) return fail();
        stone.ObstacleType = static_cast<ObstacleType>(type);
        map.ObstaclesInMap.push_back(stone);
    }
    for (std::uint32_t i = 0; i < pieces; ++i) {
        TracksInMap piece;
        std::uint32_t shape = 0, plain = 0;
        if (!cell(piece.Position) || !bits.Get(4, shape) || !bits.Get(1, plain)) return fail();
        piece.TrackType = static_cast<TrackType>(shape);
        // These defaults must match the encoder's test for a plain piece, which stores none of the
        // four fields.
        piece.FunctionType = TrackFunctionType::Normal;
        piece.TunnelDirection = Direction::None;
        piece.TrackColor = TrackColor::Color_1;
        piece.IsRailingOpen = false;
        if (plain == 0) {
            std::uint32_t function = 0, mouth = 0, colour = 0, open = 0;
            if (!bits.Get(3, function) || !bits.Get(3, mouth) || !bits.Get(2, colour) || !bits.Get(1, open))
                return fail();
            if (mouth >= std::size(kDirections))
                return {std::nullopt, "the code gives a tunnel no side for its mouth"};
            piece.FunctionType = static_cast<TrackFunctionType>(function);
            piece.TunnelDirection = kDirections[mouth];
            // Needs no range check, unlike the mouth: two bits have four values and the table has
            // four entries.
            piece.TrackColor = kColors[colour];
            piece.IsRailingOpen = open != 0;
        }
        map.TracksInMap.push_back(piece);
    }
    // Reached only with a matching checksum, so surplus bits mean that the code was built with
    // more data than its own counts announce.
    if (!bits.OnlyPaddingLeft()) return {std::nullopt, "the code holds more than one level"};
    return {std::move(level), {}};
}

// The map comes from the level's file, the budget and thresholds from the configuration. A map
// that ParseLevelMap refuses yields its error and no code.
ShareCodeEncoding LevelShareCode(const platform::Resources& resources, const cfgLevelData& config) {
    const std::string path = ReadLevelData::LevelMapPath(config.LevelShape);
    const std::optional<std::string> text = ReadLevelData::LoadText(resources, path);
    if (!text) return {{}, path + ": cannot read the level map"};
    const LoadResult<MapInfo> map = ReadLevelData::ParseLevelMap(*text, path);
    if (!map) return {{}, map.error()};
    return EncodeShareCode({map.value(), config.RailNum, config.StarRating});
}

// Uses ordered_json because it writes keys in the order they are added, where the library's plain
// json type would sort them. Enumerations are written as their numbers.
std::string LevelMapText(const MapInfo& map) {
    using nlohmann::ordered_json;
    auto position = [](Vec2i p) {
        ordered_json out;
        out["x"] = p.x;
        out["y"] = p.y;
        return out;
    };
    ordered_json out;
    out["MapX"] = map.MapX;
    out["MapY"] = map.MapY;
    out["ExitX"] = map.ExitX;
    out["ExitY"] = map.ExitY;
    // Each list is created before its loop, so an empty one appears as [] and its key is not
    // missing from the text.
    out["TrainsInMap"] = ordered_json::array();
    for (const TrainsInMap& car : map.TrainsInMap) {
        ordered_json c;
        c["Position"] = position(car.Position);
        c["Direction"] = static_cast<std::int32_t>(car.Direction);
        c["Index"] = car.Index;
        out["TrainsInMap"].push_back(std::move(c));
    }
    out["ObstaclesInMap"] = ordered_json::array();
    for (const ObstaclesInMap& stone : map.ObstaclesInMap) {
        ordered_json s;
        s["Position"] = position(stone.Position);
        s["ObstacleType"] = static_cast<std::int32_t>(stone.ObstacleType);
        out["ObstaclesInMap"].push_back(std::move(s));
    }
    out["TracksInMap"] = ordered_json::array();
    for (const TracksInMap& piece : map.TracksInMap) {
        ordered_json p;
        p["Position"] = position(piece.Position);
        p["TrackType"] = static_cast<std::int32_t>(piece.TrackType);
        p["FunctionType"] = static_cast<std::int32_t>(piece.FunctionType);
        p["TunnelDirection"] = static_cast<std::int32_t>(piece.TunnelDirection);
        p["TrackColor"] = static_cast<std::int32_t>(piece.TrackColor);
        p["IsRailingOpen"] = piece.IsRailingOpen;
        out["TracksInMap"].push_back(std::move(p));
    }
    return out.dump(2) + "\n";
}

}  // namespace quillo
