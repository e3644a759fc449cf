/*
 * Converts between a level map file and a share code that also carries the piece budget and three
 * star thresholds. Both directions pass the map through ParseLevelMap: encode parses the file
 * before building a code, decode parses the text it has rendered before writing it. Failures go
 * through Usage, which prints one line to stderr and returns 2, so stdout gets a result only on
 * success.
 */
#include "ShareCommand.h"

#include <charconv>
#include <cstdio>
#include <optional>
#include <string>

#include "gameplay/core/ReadLevelData.h"
#include "gameplay/core/ShareCode.h"
#include "platform/FileSystem.h"

namespace quillo::tools {

namespace {

// The whole text must be one number that fits 32 bits. "12x" stops from_chars before the end and
// is refused, as are empty text and a value out of range; "-5" is accepted.
std::optional<std::int32_t> ReadNumber(std::string_view text) {
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Cuts one number off the front per turn: "9,7,5" gives 9, then 7 from "7,5", then 5. Without a
// comma, find returns npos and substr takes the rest. A trailing comma leaves empty text, which
// ReadNumber refuses.
std::optional<std::vector<std::int32_t>> ReadStars(std::string_view text) {
    std::vector<std::int32_t> stars;
    while (true) {
        const std::size_t comma = text.find(',');
        const std::optional<std::int32_t> value = ReadNumber(text.substr(0, comma));
        if (!value) return std::nullopt;
        stars.push_back(*value);
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    if (stars.size() != 3) return std::nullopt;
    return stars;
}

int Usage(const char* command, const std::string& why) {
    std::fprintf(stderr, "quillo-level %s: %s\n", command, why.c_str());
    return 2;
}

}  // namespace

int EncodeCommand(const std::vector<std::string_view>& args) {
    std::string mapFile;
    std::optional<std::int32_t> rail;
    std::optional<std::vector<std::int32_t>> stars;
    for (std::size_t i = 1; i < args.size(); ++i) {
        // An option in last place has no value, so it matches neither option branch and ends as an
        // unexpected argument.
        const bool hasValue = i + 1 < args.size();
        if (args[i] == "--rail" && hasValue) {
            rail = ReadNumber(args[++i]);
            if (!rail) return Usage("encode", "--rail takes a whole number");
        } else if (args[i] == "--stars" && hasValue) {
            stars = ReadStars(args[++i]);
            if (!stars) return Usage("encode", "--stars takes three whole numbers, A,B,C");
        } else if (mapFile.empty() && !args[i].starts_with("--")) {
            mapFile = std::string(args[i]);
        } else {
            return Usage("encode", "unexpected argument \"" + std::string(args[i]) + "\"");
        }
    }
    if (mapFile.empty() || !rail || !stars) return Usage("encode", "needs MAP, --rail N and --stars A,B,C");
    const std::optional<std::string> text = platform::fs::ReadText(mapFile);
    if (!text) return Usage("encode", "cannot read " + mapFile);
    const LoadResult<MapInfo> map = ReadLevelData::ParseLevelMap(*text, mapFile);
    if (!map) return Usage("encode", map.error());
    const ShareCodeEncoding code = EncodeShareCode({map.value(), *rail, *stars});
    if (code.code.empty()) return Usage("encode", mapFile + ": " + code.error);
    // The code is built from the parsed map, not from the file's bytes, so a file laid out
    // differently still encodes to the same level. The difference is only noted on stderr, and the
    // exit status stays 0.
    if (LevelMapText(map.value()) != *text)
        std::fprintf(stderr,
                     "quillo-level encode: note: %s is not in the game's map layout; decode writes the same "
                     "level in that layout\n",
                     mapFile.c_str());
    std::printf("%s\n", code.code.c_str());
    return 0;
}

int DecodeCommand(const std::vector<std::string_view>& args) {
    std::string code, out;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--out" && i + 1 < args.size()) {
            out = std::string(args[++i]);
        } else if (code.empty() && !args[i].starts_with("--")) {
            code = std::string(args[i]);
        } else {
            return Usage("decode", "unexpected argument \"" + std::string(args[i]) + "\"");
        }
    }
    if (code.empty() || out.empty()) return Usage("decode", "needs CODE and --out FILE");
    // The level is decoded in full before the output file is touched, so a refused code leaves an
    // existing file as it was.
    const ShareCodeDecoding decoded = DecodeShareCode(code);
    if (!decoded.level) return Usage("decode", decoded.error);
    const std::string text = LevelMapText(decoded.level->map);
    // The code's values must make a level the game can load, before anything is written.
    const LoadResult<MapInfo> check = ReadLevelData::ParseLevelMap(text, "the code's level map");
    if (!check) return Usage("decode", check.error());
    if (!platform::fs::WriteText(out, text)) return Usage("decode", "cannot write " + out);
    const std::vector<std::int32_t>& stars = decoded.level->starRating;
    std::printf("wrote %s; budget %d, stars %d,%d,%d\n", out.c_str(), decoded.level->railNum, stars[0],
                stars[1], stars[2]);
    return 0;
}

}  // namespace quillo::tools
