#pragma once
// A small JSON document model for stored values: what a dictionary, a list or another structured field
// becomes before it is written as text, and what its text becomes when it is read back. Objects keep
// their members in the order they were added. The parser and printer live in the .cpp, so this header
// stays light.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quillo {

class JsonNode {
public:
    enum class Kind { Null, Bool, Int, Double, String, Array, Object };
    struct Member;

    JsonNode() = default;  // null

    static JsonNode Null();
    static JsonNode Bool(bool value);
    static JsonNode Int(int64_t value);
    static JsonNode Double(double value);
    static JsonNode String(std::string value);
    // Empty containers have their own overloads: a defaulted vector argument needs Member complete.
    static JsonNode Array();
    static JsonNode Array(std::vector<JsonNode> items);
    static JsonNode Object();
    static JsonNode Object(std::vector<Member> members);

    Kind kind() const { return _kind; }
    bool IsNull() const { return _kind == Kind::Null; }

    bool boolValue() const { return _bool; }
    int64_t intValue() const { return _int; }
    double doubleValue() const { return _double; }
    const std::string& stringValue() const { return _string; }
    const std::vector<JsonNode>& items() const { return _items; }
    const std::vector<Member>& members() const { return _members; }

    // Appends to an array or an object.
    void Push(JsonNode item);
    void AddMember(std::string name, JsonNode value);

    // Compact text without white space, for example {"1":3,"2":2} or [5,9].
    std::string Dump() const;
    // The document in text; empty for malformed text, for text that holds more than one document, and
    // for documents nested deeper than kMaxDepth.
    static std::optional<JsonNode> Parse(std::string_view text);
    static constexpr int kMaxDepth = 64;

    friend bool operator==(const JsonNode& a, const JsonNode& b);

private:
    Kind _kind = Kind::Null;
    bool _bool = false;
    int64_t _int = 0;
    double _double = 0.0;
    std::string _string;
    std::vector<JsonNode> _items;
    std::vector<Member> _members;
};

struct JsonNode::Member {
    std::string name;
    JsonNode value;
    friend bool operator==(const Member&, const Member&) = default;
};

// Defined here, where Member is complete: moving a node moves its member list too.
inline void JsonNode::Push(JsonNode item) {
    _items.push_back(std::move(item));
}
inline JsonNode JsonNode::Array() {
    return Array(std::vector<JsonNode>{});
}
inline JsonNode JsonNode::Object() {
    return Object(std::vector<Member>{});
}

}  // namespace quillo
