#pragma once
// Reading JSON text that comes from a file. Every reader of a data file parses through here, so that no
// exception of the JSON library escapes a reader and a value nested deeper than anything the game
// writes is refused before it is built. Include only where JSON is parsed: it pulls in nlohmann/json.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace quillo {

// No file of the game nests arrays and objects anywhere near this deep.
inline constexpr int kMaxJsonDepth = 256;

struct JsonParse {
    std::optional<nlohmann::json> value;
    // When there is no value: what is wrong and where, "not valid JSON (... at line 3, column 7)".
    std::string error;
};

// Parses text as one JSON value. Never throws: text that is not JSON, a number too large for a double
// and nesting deeper than maxDepth all come back as the error.
JsonParse ParseJsonText(std::string_view text, int maxDepth = kMaxJsonDepth);

// "line 3, column 7" of the byte at offset (lines and columns count from 1).
std::string TextPlace(std::string_view text, size_t offset);

// The message of a JSON library exception without its "[json.exception.type_error.302] " prefix.
std::string JsonExceptionText(const nlohmann::json::exception& error);

// Runs read. Nothing when it returned normally; the message when a JSON library exception (a value read
// as the wrong type, a missing member looked up with at) escaped from it, which the reader then reports
// as its own error with the file's name.
template <class Read>
std::optional<std::string> CatchJsonErrors(Read&& read) {
    try {
        read();
        return std::nullopt;
    } catch (const nlohmann::json::exception& error) {
        return JsonExceptionText(error);
    }
}

}  // namespace quillo
