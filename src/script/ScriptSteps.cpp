/*
 * Turns the text of a player script into steps that carry their line numbers. ParseScript cuts the
 * text at newlines and passes each line to Tokenize, which handles quotes and "#" comments, then
 * to ParseLine, which looks the first word up in the keyword table and converts the arguments for
 * that kind. One error string links the three: empty means the line is good. The first line that
 * sets it ends the parse and discards the steps read so far, so a script is taken whole or not at
 * all.
 */
#include "script/ScriptSteps.h"
#include "platform/FloatChars.h"

#include <charconv>
#include <cmath>
#include <optional>

namespace quillo {
namespace {

using Kind = ScriptStep::Kind;

// Pairs a word of the script with its kind. The one table is read both ways: by word in ParseLine
// and by kind in ScriptStepKeyword.
struct Keyword {
    const char* word;
    Kind kind;
};

// Whole words are compared, so the order is free and "drag" cannot be taken for "drag-cells". A
// new kind needs an entry here and a case in ParseLine; without the case its arguments would go
// unchecked.
constexpr Keyword kKeywords[] = {
    {"wait", Kind::Wait},
    {"wait-for", Kind::WaitFor},
    {"click", Kind::Click},
    {"click-at", Kind::ClickAt},
    {"drag-cells", Kind::DragCells},
    {"drag", Kind::Drag},
    {"tap-cell", Kind::TapCell},
    {"key", Kind::Key},
    {"window", Kind::Window},
    {"solve", Kind::Solve},
    {"paste", Kind::Paste},
    {"expect", Kind::Expect},
    {"expect-text", Kind::ExpectText},
    {"expect-scene", Kind::ExpectScene},
    {"shot", Kind::Shot},
    {"dump-ui", Kind::DumpUi},
    {"from-launch", Kind::FromLaunch},
    {"expect-size", Kind::ExpectSize},
};

// text holds the word with quotes removed and escapes resolved, while begin and end point into the
// raw line, from which expect-text recovers the spacing as written.
struct Token {
    std::string text;
    size_t begin = 0;  // where it starts and ends in the line, quotes included
    size_t end = 0;
    // Kept because text no longer shows the quotes: a quoted first word is refused as a keyword,
    // and expect-text reads a quoted text differently from a bare one.
    bool quoted = false;
};

// Splits a line into words; a "#" outside quotes ends the line. Empty error when the line is good.
std::vector<Token> Tokenize(std::string_view line, std::string& error) {
    std::vector<Token> tokens;
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        // Counting the carriage return as a space lets a file with Windows line ends read the
        // same, as ParseScript cuts only at the newline.
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        if (c == '#') break;
        Token token;
        token.begin = i;
        if (c == '"') {
            token.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char q = line[i++];
                if (q == '"') {
                    closed = true;
                    break;
                }
                // Only a quote and a backslash can be escaped. A backslash before any other
                // character stays in the text, so "a\nb" keeps its backslash and its n.
                if (q == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
                    token.text += line[i++];
                } else {
                    token.text += q;
                }
            }
            if (!closed) {
                error = "a quoted word is not closed";
                return {};
            }
            // After the closing quote only a space, a comment or the end of the line may follow,
            // so "a"b is an error and not two words.
            if (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '#') {
                error = "a quoted word runs into the next";
                return {};
            }
        } else {
            // A "#" ends a bare word too: click _go#now yields "click" and "_go". A word that
            // contains "#" or a space must be quoted. A quote in the middle of a bare word is an
            // ordinary character.
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '#')
                token.text += line[i++];
        }
        token.end = i;
        tokens.push_back(std::move(token));
    }
    return tokens;
}

// The longest wait a script may ask for: a day of frames.
constexpr double kMaxSeconds = 86400.0;

// The whole text must be a finite number: "12px" leaves characters over and is refused, and so is
// an empty text.
std::optional<double> ParseNumber(const std::string& text) {
    double value = 0.0;
    const char* first = text.data();
    const char* last = first + text.size();
    // A leading plus is stepped over, so "+5" reads as 5.
    if (first != last && *first == '+') ++first;
    const auto [end, ec] = fchars::FromChars(first, last, value);
    if (ec != std::errc() || end != last || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Both bounds are allowed. The upper one also keeps the player's frame count well within an int:
// 86400 s at 60 frames a second are 5,184,000 frames.
std::optional<double> ParseSeconds(const std::string& text) {
    const std::optional<double> seconds = ParseNumber(text);
    if (!seconds || *seconds < 0.0 || *seconds > kMaxSeconds) return std::nullopt;
    return seconds;
}

// A value too large for an int is refused, not cut down. Unlike ParseNumber, this takes no leading
// plus.
std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Splits at the first comma: "3,-2" gives (3, -2). "3,4,5" fails because "4,5" is not a whole
// number, and "3," fails on its empty second half.
std::optional<glm::ivec2> ParseCell(const std::string& text) {
    const size_t comma = text.find(',');
    if (comma == std::string::npos) return std::nullopt;
    const auto x = ParseInt(std::string_view(text).substr(0, comma));
    const auto y = ParseInt(std::string_view(text).substr(comma + 1));
    if (!x || !y) return std::nullopt;
    return glm::ivec2(*x, *y);
}

// Expects the name in lower case already. "ctrl+z" has six characters, so its letter is 'z'; a
// single character is its own letter. Any other name gets '\0', which fails the range test, as
// does the '5' of "ctrl+5".
bool IsKeyName(const std::string& name) {
    if (name == "space" || name == "escape" || name == "f12" || name == "backspace") return true;
    const bool ctrl = name.size() == 6 && name.compare(0, 5, "ctrl+") == 0;
    const char letter = ctrl ? name[5] : (name.size() == 1 ? name[0] : '\0');
    return letter >= 'a' && letter <= 'z';
}

// Changes only the letters A to Z, whatever the locale; other bytes stay as they are.
std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// One non-empty line into a step; the error says what is wrong.
std::optional<ScriptStep> ParseLine(std::string_view line, const std::vector<Token>& tokens,
                                    std::string& error) {
    // ParseScript calls this only for a line with at least one word, so the first token exists.
    const std::string& word = tokens[0].text;
    const Keyword* keyword = nullptr;
    for (const Keyword& k : kKeywords)
        if (word == k.word) keyword = &k;
    if (!keyword || tokens[0].quoted) {
        error = "unknown step \"" + word + "\"";
        return std::nullopt;
    }
    ScriptStep step;
    step.kind = keyword->kind;
    // The keyword is not counted, so argument n is tokens[n].
    const size_t args = tokens.size() - 1;
    // Both bounds are included. Each case calls this before it reads an argument, since the count
    // is what makes the token indexes after it valid. On a mismatch the error shows the form that
    // was expected.
    auto arity = [&](size_t min, size_t max, const char* form) {
        if (args >= min && args <= max) return true;
        error = std::string("expected: ") + form;
        return false;
    };
    switch (step.kind) {
        case Kind::Wait: {
            if (!arity(1, 1, "wait SECONDS")) return std::nullopt;
            const auto seconds = ParseSeconds(tokens[1].text);
            if (!seconds) {
                error = "wait needs a number of seconds from 0 to 86400, not \"" + tokens[1].text + "\"";
                return std::nullopt;
            }
            step.seconds = *seconds;
            break;
        }
        case Kind::WaitFor: {
            if (!arity(1, 2, "wait-for PATH [TIMEOUT]")) return std::nullopt;
            step.word = tokens[1].text;
            // Stands unless a second argument replaces it.
            step.seconds = ScriptStep::kDefaultWaitForTimeout;
            if (args == 2) {
                const auto seconds = ParseSeconds(tokens[2].text);
                if (!seconds) {
                    error = "the timeout of wait-for is a number of seconds from 0 to 86400, not \"" +
                            tokens[2].text + "\"";
                    return std::nullopt;
                }
                step.seconds = *seconds;
            }
            break;
        }
        // These kinds take a single word and differ only in the form shown by the error.
        case Kind::Click:
        case Kind::Shot:
        case Kind::DumpUi:
        case Kind::ExpectScene: {
            const char* form = step.kind == Kind::Click    ? "click PATH"
                               : step.kind == Kind::Shot   ? "shot FILE"
                               : step.kind == Kind::DumpUi ? "dump-ui FILE"
                                                           : "expect-scene NAME";
            if (!arity(1, 1, form)) return std::nullopt;
            step.word = tokens[1].text;
            break;
        }
        case Kind::ClickAt: {
            if (!arity(2, 2, "click-at X Y")) return std::nullopt;
            const auto x = ParseNumber(tokens[1].text);
            const auto y = ParseNumber(tokens[2].text);
            // The bound is checked before the cast: up to a million, a float still holds every
            // whole pixel exactly.
            if (!x || !y || std::abs(*x) > 1e6 || std::abs(*y) > 1e6) {
                error = "click-at needs two numbers of pixels";
                return std::nullopt;
            }
            step.point = {static_cast<float>(*x), static_cast<float>(*y)};
            break;
        }
        case Kind::Drag: {
            if (!arity(3, 3, "drag PATH DX DY")) return std::nullopt;
            step.word = tokens[1].text;
            const auto dx = ParseNumber(tokens[2].text);
            const auto dy = ParseNumber(tokens[3].text);
            // These are distances, so negative values are as good as positive ones: a movement of
            // 0 and -200 is accepted.
            if (!dx || !dy || std::abs(*dx) > 1e6 || std::abs(*dy) > 1e6) {
                error = "drag needs two numbers of pixels after the path";
                return std::nullopt;
            }
            step.point = {static_cast<float>(*dx), static_cast<float>(*dy)};
            break;
        }
        case Kind::ExpectSize: {
            if (!arity(3, 3, "expect-size PATH WIDTH HEIGHT")) return std::nullopt;
            step.word = tokens[1].text;
            const auto w = ParseNumber(tokens[2].text);
            const auto h = ParseNumber(tokens[3].text);
            if (!w || !h || *w < 0.0 || *h < 0.0 || *w > 1e6 || *h > 1e6) {
                error = "expect-size needs a width and a height in pixels";
                return std::nullopt;
            }
            step.point = {static_cast<float>(*w), static_cast<float>(*h)};
            break;
        }
        case Kind::DragCells:
        case Kind::TapCell: {
            // A drag needs at least two cells to have somewhere to go; a single cell is written as
            // tap-cell.
            const bool drag = step.kind == Kind::DragCells;
            if (!(drag ? arity(2, 10000, "drag-cells X,Y X,Y ...") : arity(1, 1, "tap-cell X,Y")))
                return std::nullopt;
            for (size_t i = 1; i < tokens.size(); ++i) {
                const auto cell = ParseCell(tokens[i].text);
                if (!cell) {
                    error = "a cell is written X,Y with whole numbers, not \"" + tokens[i].text + "\"";
                    return std::nullopt;
                }
                step.cells.push_back(*cell);
            }
            break;
        }
        case Kind::Key: {
            if (!arity(1, 1, "key NAME")) return std::nullopt;
            // Stored in lower case, so "Ctrl+Z" and "ctrl+z" give the same step. The error below
            // quotes the name as it was typed.
            step.word = Lower(tokens[1].text);
            if (!IsKeyName(step.word)) {
                error = "unknown key \"" + tokens[1].text +
                        "\" (space, escape, f12, backspace, a letter or ctrl+letter)";
                return std::nullopt;
            }
            break;
        }
        case Kind::Window: {
            if (!arity(1, 1, "window minimise|restore")) return std::nullopt;
            step.word = Lower(tokens[1].text);
            if (step.word != "minimise" && step.word != "restore") {
                error = "window takes minimise or restore, not \"" + tokens[1].text + "\"";
                return std::nullopt;
            }
            break;
        }
        case Kind::Solve:
            if (!arity(0, 0, "solve")) return std::nullopt;
            break;
        case Kind::FromLaunch:
            if (!arity(0, 0, "from-launch")) return std::nullopt;
            break;
        // The text is one word to the tokenizer, so one with spaces must be quoted: paste "a b".
        case Kind::Paste:
            if (!arity(1, 1, "paste TEXT")) return std::nullopt;
            step.text = tokens[1].text;
            break;
        case Kind::Expect: {
            if (!arity(2, 2, "expect PATH visible|hidden")) return std::nullopt;
            step.word = tokens[1].text;
            // Compared as written, so "Visible" is refused, whereas window and key accept any
            // case.
            if (tokens[2].text != "visible" && tokens[2].text != "hidden") {
                error = "expect takes visible or hidden, not \"" + tokens[2].text + "\"";
                return std::nullopt;
            }
            step.visible = tokens[2].text == "visible";
            break;
        }
        // A quoted text has its escapes resolved and must be the last word. A bare one is cut from
        // the raw line, from the start of its first word to the end of its last: two spaces
        // between words stay two, and a comment after the text is left out.
        case Kind::ExpectText: {
            if (!arity(2, 10000, "expect-text PATH TEXT")) return std::nullopt;
            step.word = tokens[1].text;
            if (tokens[2].quoted) {
                if (args != 2) {
                    error = "expect-text takes one quoted text and nothing after it";
                    return std::nullopt;
                }
                step.text = tokens[2].text;
            } else {
                // The rest of the line as written, spaces inside included.
                step.text = std::string(line.substr(tokens[2].begin, tokens.back().end - tokens[2].begin));
                // The raw cut would carry quote marks into the expected text, so a quoted word
                // anywhere in a bare text is refused.
                for (size_t i = 2; i < tokens.size(); ++i) {
                    if (tokens[i].quoted) {
                        error = "expect-text: quote the whole text or none of it";
                        return std::nullopt;
                    }
                }
            }
            break;
        }
    }
    return step;
}

}  // namespace

// A kind without an entry in the table gives "?" and not null, so the result can go straight into
// a message.
const char* ScriptStepKeyword(ScriptStep::Kind kind) {
    for (const Keyword& k : kKeywords)
        if (k.kind == kind) return k.word;
    return "?";
}

// On success error stays empty; an empty text, or one of comments alone, succeeds with no steps.
ScriptParseResult ParseScript(std::string_view text) {
    ScriptParseResult result;
    int number = 0;
    size_t start = 0;
    // The "<=" gives an empty text, or the empty piece after a final newline, one pass of its own.
    // It yields no words, and the break at the end of the loop stops there.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        // Blank and comment lines count too, so the number matches the line an editor shows.
        ++number;
        std::string error;
        const std::vector<Token> tokens = Tokenize(line, error);
        if (error.empty() && !tokens.empty()) {
            if (auto step = ParseLine(line, tokens, error)) {
                step->line = number;
                // Measured by the steps read and not by the line, so comments may stand above
                // from-launch. It has to come first because the player looks only at the first
                // step when it decides whether to wait for the start-up.
                if (step->kind == ScriptStep::Kind::FromLaunch && !result.steps.empty())
                    error = "from-launch must be the first step";
                else
                    result.steps.push_back(std::move(*step));
            }
        }
        if (!error.empty()) {
            // The steps before the bad line are dropped, so a caller cannot play half a script.
            result.steps.clear();
            result.errorLine = number;
            result.error = std::move(error);
            return result;
        }
        if (end == text.size()) break;
        start = end + 1;
    }
    return result;
}

}  // namespace quillo
