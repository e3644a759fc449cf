/*
 * Turns JSON text into JsonNode trees and prints trees back as compact text. Reading first
 * measures the nesting with a plain character scan, then lets the nlohmann SAX parser drive
 * NodeBuilder, which assembles the tree from events on its own stack of open containers. Printing
 * walks the tree recursively and hands strings and floating-point numbers to helpers that keep the
 * output valid JSON and keep Int and finite Double apart when the text is read again. Equality
 * compares kinds, so it relies on that distinction.
 */
#include "datacenter/JsonNode.h"
#include "platform/FloatChars.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

namespace quillo {
namespace {

using Json = nlohmann::json;

// The deepest nesting of arrays and objects in text, counted outside strings; stops counting once it
// passes limit. Run before parsing, so a damaged value cannot make the parser or the conversion
// recurse without bound.
int NestingDepth(std::string_view text, int limit) {
    // With a limit of 2, the text [[[1]]] returns 3 at the third bracket without reading further.
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string and an escaped backslash does not escape what follows it.
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // deepest changes only when depth sets a new maximum, so siblings do not add up:
            // [[1],[2]] gives 2.
            if (++depth > deepest && (deepest = depth) > limit) return deepest;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

void AppendDouble(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out += "null";  // JSON has no infinities or NaN
        return;
    }
    char buffer[32];
    auto [end, ec] = fchars::ToChars(buffer, buffer + sizeof buffer, value);
    // A double printed as plain 2 would be read back as an Int and no longer equal the node it
    // came from, so the text is searched for a sign of its kind; 0.5 already has one.
    std::string_view text(buffer, static_cast<size_t>(end - buffer));
    out += text;
    // A whole number stays recognisable as a floating-point one: 2.0, not 2.
    if (text.find_first_of(".eE") == std::string_view::npos) out += ".0";
}

// Length of the well-formed UTF-8 sequence at s[i], or 0.
size_t Utf8Length(std::string_view s, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(i);
    size_t n = 0;
    // lo and hi bound the second byte only. The tighter limits below reject overlong forms (E0 80,
    // F0 80), UTF-16 surrogates (ED A0) and code points above U+10FFFF (F4 90).
    unsigned lo = 0x80, hi = 0xBF;
    if (c < 0x80) return 1;
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0) lo = 0xA0;
        if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    // Must come before the continuation bytes are read: a sequence cut off at the end of s gives 0
    // instead of a read past the end.
    if (i + n > s.size()) return 0;
    if (byte(i + 1) < lo || byte(i + 1) > hi) return 0;
    for (size_t k = 2; k < n; ++k) {
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
    }
    return n;
}

// A JSON string; invalid UTF-8 is replaced by U+FFFD, so a stored value can always be written.
void AppendString(std::string& out, std::string_view s) {
    out += '"';
    for (size_t i = 0; i < s.size();) {
        const char c = s[i];
        // Each escape case continues the outer loop; only default leaves the switch and reaches
        // the checks below.
        switch (c) {
            case '"':
                out += "\\\"";
                ++i;
                continue;
            case '\\':
                out += "\\\\";
                ++i;
                continue;
            case '\b':
                out += "\\b";
                ++i;
                continue;
            case '\f':
                out += "\\f";
                ++i;
                continue;
            case '\n':
                out += "\\n";
                ++i;
                continue;
            case '\r':
                out += "\\r";
                ++i;
                continue;
            case '\t':
                out += "\\t";
                ++i;
                continue;
            default:
                break;
        }
        if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
            out += escaped;
            ++i;
            continue;
        }
        const size_t n = Utf8Length(s, i);
        // Only one byte is consumed, so valid text right after a broken sequence survives: E2 82
        // 41 becomes two replacement characters and then A.
        if (n == 0) {
            out += "\xEF\xBF\xBD";
            ++i;
        } else {
            out.append(s.substr(i, n));
            i += n;
        }
    }
    out += '"';
}

// Recurses once per nesting level; for a node that came from Parse that is at most kMaxDepth
// levels.
void Append(std::string& out, const JsonNode& node) {
    switch (node.kind()) {
        case JsonNode::Kind::Null:
            out += "null";
            break;
        case JsonNode::Kind::Bool:
            out += node.boolValue() ? "true" : "false";
            break;
        case JsonNode::Kind::Int: {
            // The longest int64_t, -9223372036854775808, takes 20 characters. to_chars writes no
            // terminator, so the text is appended by its end pointer.
            char buffer[24];
            auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, node.intValue());
            out.append(buffer, end);
            break;
        }
        case JsonNode::Kind::Double:
            AppendDouble(out, node.doubleValue());
            break;
        case JsonNode::Kind::String:
            AppendString(out, node.stringValue());
            break;
        case JsonNode::Kind::Array: {
            out += '[';
            bool first = true;
            for (const JsonNode& item : node.items()) {
                if (!first) out += ',';
                first = false;
                Append(out, item);
            }
            out += ']';
            break;
        }
        case JsonNode::Kind::Object: {
            out += '{';
            bool first = true;
            for (const JsonNode::Member& m : node.members()) {
                if (!first) out += ',';
                first = false;
                AppendString(out, m.name);
                out += ':';
                Append(out, m.value);
            }
            out += '}';
            break;
        }
    }
}

// Builds a JsonNode straight from the parser's events, keeping members in document order.
class NodeBuilder {
public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    bool null() { return Put(JsonNode::Null()); }
    bool boolean(bool v) { return Put(JsonNode::Bool(v)); }
    bool number_integer(number_integer_t v) { return Put(JsonNode::Int(v)); }
    // The parser reports non-negative integers here. Those up to INT64_MAX stay exact as Int;
    // 9223372036854775808 is one too large and becomes a Double, which may round larger values.
    bool number_unsigned(number_unsigned_t v) {
        if (v <= static_cast<number_unsigned_t>(INT64_MAX))
            return Put(JsonNode::Int(static_cast<int64_t>(v)));
        return Put(JsonNode::Double(static_cast<double>(v)));
    }
    bool number_float(number_float_t v, const string_t&) { return Put(JsonNode::Double(v)); }
    bool string(string_t& v) { return Put(JsonNode::String(std::move(v))); }
    bool binary(binary_t&) { return false; }
    bool start_object(std::size_t) { return Open(JsonNode::Object()); }
    // The name waits in the object's own frame until its value is complete, so keys inside a
    // nested value cannot overwrite it.
    bool key(string_t& k) {
        _open.back().pendingKey = std::move(k);
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(JsonNode::Array()); }
    bool end_array() { return Close(); }
    // Returning false makes sax_parse report failure, which Parse turns into an empty result
    // instead of an exception.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

    std::optional<JsonNode> Take() {
        return _done ? std::optional<JsonNode>(std::move(_root)) : std::nullopt;
    }

private:
    // Open containers are kept on a stack of their own and attached to their parent when they close.
    bool Put(JsonNode value) {
        // With no container open, the value is the whole document. For {"a":[1]}, the object and
        // then the array are opened, 1 is pushed to the array, the closed array joins the object
        // under a, and the closed object lands here as the root.
        if (_open.empty()) {
            _root = std::move(value);
            _done = true;
            return true;
        }
        Frame& top = _open.back();
        if (top.node.kind() == JsonNode::Kind::Object) {
            top.node.AddMember(std::move(top.pendingKey), std::move(value));
        } else {
            top.node.Push(std::move(value));
        }
        return true;
    }
    bool Open(JsonNode container) {
        _open.push_back(Frame{std::move(container), {}});
        return true;
    }
    bool Close() {
        // The node is moved out before its frame is popped, and Put runs after the pop so that the
        // parent is on top and receives it.
        JsonNode node = std::move(_open.back().node);
        _open.pop_back();
        return Put(std::move(node));
    }

    struct Frame {
        JsonNode node;
        std::string pendingKey;  // of an object: the name of the member that comes next
    };
    std::vector<Frame> _open;
    JsonNode _root;
    bool _done = false;
};

}  // namespace

JsonNode JsonNode::Null() {
    return JsonNode();
}

// Like the other factories, sets only the kind and its own payload. The remaining fields keep
// their defaults, which operator== needs because it compares all of them.
JsonNode JsonNode::Bool(bool value) {
    JsonNode n;
    n._kind = Kind::Bool;
    n._bool = value;
    return n;
}

JsonNode JsonNode::Int(int64_t value) {
    JsonNode n;
    n._kind = Kind::Int;
    n._int = value;
    return n;
}

JsonNode JsonNode::Double(double value) {
    JsonNode n;
    n._kind = Kind::Double;
    n._double = value;
    return n;
}

JsonNode JsonNode::String(std::string value) {
    JsonNode n;
    n._kind = Kind::String;
    n._string = std::move(value);
    return n;
}

JsonNode JsonNode::Array(std::vector<JsonNode> items) {
    JsonNode n;
    n._kind = Kind::Array;
    n._items = std::move(items);
    return n;
}

JsonNode JsonNode::Object(std::vector<Member> members) {
    JsonNode n;
    n._kind = Kind::Object;
    n._members = std::move(members);
    return n;
}

// Does not look for an existing name: parsing {"a":1,"a":2} keeps both members, and Dump prints
// both.
void JsonNode::AddMember(std::string name, JsonNode value) {
    _members.push_back(Member{std::move(name), std::move(value)});
}

std::string JsonNode::Dump() const {
    std::string out;
    Append(out, *this);
    return out;
}

std::optional<JsonNode> JsonNode::Parse(std::string_view text) {
    // Depth is checked first because the parser's own result would come only after the deep tree
    // had been built.
    if (NestingDepth(text, kMaxDepth) > kMaxDepth) return std::nullopt;
    NodeBuilder builder;
    // The last argument asks for strict parsing, so anything but white space after the document is
    // a failure.
    if (!Json::sax_parse(text.begin(), text.end(), &builder, nlohmann::detail::input_format_t::json, true)) {
        return std::nullopt;
    }
    return builder.Take();
}

// Two NaN values count as equal, so a node holding one still equals its copy. Member order
// matters: {"a":1,"b":2} differs from {"b":2,"a":1}. Int 2 and Double 2.0 differ by kind.
bool operator==(const JsonNode& a, const JsonNode& b) {
    return a._kind == b._kind && a._bool == b._bool && a._int == b._int &&
           (a._double == b._double || (a._double != a._double && b._double != b._double)) &&
           a._string == b._string && a._items == b._items && a._members == b._members;
}

}  // namespace quillo
