#include "res/JsonRead.h"

#include <utility>
#include <vector>

namespace quillo {
namespace {

using nlohmann::json;

// The offset of the first bracket that opens a level deeper than limit, counted outside strings;
// nothing when the text stays within it. Run before parsing, so that a hostile text never makes the
// parser build (or a consumer walk) a value of unbounded depth.
std::optional<size_t> TooDeepAt(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return i;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return std::nullopt;
}

// Builds the value from the parser's events, as the library's own builder does, but keeps the byte
// offset and the exception of a failure instead of throwing it.
class Builder {
public:
    using number_integer_t = json::number_integer_t;
    using number_unsigned_t = json::number_unsigned_t;
    using number_float_t = json::number_float_t;
    using string_t = json::string_t;
    using binary_t = json::binary_t;

    bool null() { return Put(nullptr); }
    bool boolean(bool v) { return Put(v); }
    bool number_integer(number_integer_t v) { return Put(v); }
    bool number_unsigned(number_unsigned_t v) { return Put(v); }
    bool number_float(number_float_t v, const string_t&) { return Put(v); }
    bool string(string_t& v) { return Put(std::move(v)); }
    bool binary(binary_t&) { return false; }  // not produced by JSON text
    bool start_object(std::size_t) { return Open(json::object()); }
    bool key(string_t& k) {
        _member = &(*_open.back())[k];
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(json::array()); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& error) {
        _errorAt = position;
        _error = error.what();
        _isSyntax = dynamic_cast<const json::parse_error*>(&error) != nullptr;
        return false;
    }

    json& root() { return _root; }
    std::optional<size_t> errorAt() const { return _errorAt; }
    const std::string& error() const { return _error; }
    bool isSyntax() const { return _isSyntax; }

private:
    json* Place(json value) {
        if (_open.empty()) {
            _root = std::move(value);
            return &_root;
        }
        json& top = *_open.back();
        if (top.is_array()) {
            top.push_back(std::move(value));
            return &top.back();
        }
        *_member = std::move(value);
        return _member;
    }
    template <class V>
    bool Put(V&& value) {
        Place(json(std::forward<V>(value)));
        return true;
    }
    bool Open(json container) {
        _open.push_back(Place(std::move(container)));
        return true;
    }
    bool Close() {
        _open.pop_back();
        return true;
    }

    json _root;
    std::vector<json*> _open;
    json* _member = nullptr;
    std::optional<size_t> _errorAt;
    std::string _error;
    bool _isSyntax = false;
};

std::string StripPrefix(std::string what) {
    // Drop the library's "[json.exception.parse_error.101] " prefix.
    if (const size_t bracket = what.find("] "); what.rfind("[json.exception", 0) == 0 && bracket != what.npos)
        what = what.substr(bracket + 2);
    return what;
}

}  // namespace

std::string TextPlace(std::string_view text, size_t offset) {
    size_t line = 1, column = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

std::string JsonExceptionText(const nlohmann::json::exception& error) {
    return StripPrefix(error.what());
}

JsonParse ParseJsonText(std::string_view text, int maxDepth) {
    JsonParse result;
    if (auto at = TooDeepAt(text, maxDepth)) {
        result.error = "not valid JSON (nested deeper than " + std::to_string(maxDepth) +
                       " arrays and objects at " + TextPlace(text, *at) + ")";
        return result;
    }
    Builder builder;
    bool ok = false;
    try {
        ok =
            json::sax_parse(text.begin(), text.end(), &builder, nlohmann::detail::input_format_t::json, true);
    } catch (const json::exception& error) {  // the handler reports failures, but stay safe
        result.error = "not valid JSON (" + JsonExceptionText(error) + ")";
        return result;
    }
    if (!ok) {
        std::string what = StripPrefix(builder.error());
        // A syntax error names its line and column already; an out-of-range number does not.
        if (!builder.isSyntax() && builder.errorAt())
            what += " at " + TextPlace(text, *builder.errorAt() > 0 ? *builder.errorAt() - 1 : 0);
        result.error = "not valid JSON (" + (what.empty() ? std::string("cannot be read") : what) + ")";
        return result;
    }
    result.value = std::move(builder.root());
    return result;
}

}  // namespace quillo
