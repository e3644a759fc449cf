#include "datacenter/JsonNode.h"

#include <nlohmann/json.hpp>

namespace quillo {
namespace {

using Json = nlohmann::ordered_json;

// The deepest nesting of arrays and objects in text, counted outside strings; stops counting once it
// passes limit. Run before parsing, so a damaged value cannot make the parser or the conversion
// recurse without bound.
int NestingDepth(std::string_view text, int limit) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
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
            if (++depth > deepest && (deepest = depth) > limit) return deepest;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

Json ToJson(const JsonNode& node) {
    switch (node.kind()) {
        case JsonNode::Kind::Null:
            return Json(nullptr);
        case JsonNode::Kind::Bool:
            return Json(node.boolValue());
        case JsonNode::Kind::Int:
            return Json(node.intValue());
        case JsonNode::Kind::Double:
            return Json(node.doubleValue());
        case JsonNode::Kind::String:
            return Json(node.stringValue());
        case JsonNode::Kind::Array: {
            Json array = Json::array();
            for (const JsonNode& item : node.items())
                array.push_back(ToJson(item));
            return array;
        }
        case JsonNode::Kind::Object: {
            Json object = Json::object();
            for (const JsonNode::Member& m : node.members())
                object[m.name] = ToJson(m.value);
            return object;
        }
    }
    return Json(nullptr);
}

JsonNode FromJson(const Json& json) {
    switch (json.type()) {
        case Json::value_t::boolean:
            return JsonNode::Bool(json.get<bool>());
        case Json::value_t::number_integer:
            return JsonNode::Int(json.get<int64_t>());
        case Json::value_t::number_unsigned: {
            const uint64_t v = json.get<uint64_t>();
            if (v <= static_cast<uint64_t>(INT64_MAX)) return JsonNode::Int(static_cast<int64_t>(v));
            return JsonNode::Double(static_cast<double>(v));
        }
        case Json::value_t::number_float:
            return JsonNode::Double(json.get<double>());
        case Json::value_t::string:
            return JsonNode::String(json.get<std::string>());
        case Json::value_t::array: {
            JsonNode array = JsonNode::Array();
            for (const Json& item : json)
                array.Push(FromJson(item));
            return array;
        }
        case Json::value_t::object: {
            JsonNode object = JsonNode::Object();
            for (auto it = json.begin(); it != json.end(); ++it)
                object.AddMember(it.key(), FromJson(it.value()));
            return object;
        }
        default:
            return JsonNode::Null();
    }
}

}  // namespace

JsonNode JsonNode::Null() {
    return JsonNode();
}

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

void JsonNode::AddMember(std::string name, JsonNode value) {
    _members.push_back(Member{std::move(name), std::move(value)});
}

std::string JsonNode::Dump() const {
    // Invalid UTF-8 in a text is replaced rather than refused: a stored value must always be writable.
    return ToJson(*this).dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<JsonNode> JsonNode::Parse(std::string_view text) {
    if (NestingDepth(text, kMaxDepth) > kMaxDepth) return std::nullopt;
    Json json = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded()) return std::nullopt;
    return FromJson(json);
}

bool operator==(const JsonNode& a, const JsonNode& b) {
    return a._kind == b._kind && a._bool == b._bool && a._int == b._int &&
           (a._double == b._double || (a._double != a._double && b._double != b._double)) &&
           a._string == b._string && a._items == b._items && a._members == b._members;
}

}  // namespace quillo
