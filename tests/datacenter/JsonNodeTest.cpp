// The JSON text of stored structured values: printing and reading back.

#include "datacenter/JsonNode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillo {
namespace {

// The inputs are already in compact form, so printing must give the identical text. Members are
// not sorted, 2.0 keeps its fraction, and both ends of the int64 range stay exact integers.
TEST(JsonNodeTest, TextReadsAndPrintsBackInTheSameCompactForm) {
    const std::vector<std::string> texts = {
        R"({"z":1,"a":2,"m":3})",  // members keep their order
        R"([1,{"b":null,"c":[true,false]},[[],{}],-7])",
        R"({"outer":{"inner":{"deepest":[1,2]},"after":"x"},"last":0})",
        R"(["quote\" backslash\\ newline\n tab\t","\u0001","世界"])",
        R"([0.1,2.0,-2.5,1e+20,9223372036854775807,-9223372036854775808])",
        R"("")",
        "null",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        std::optional<JsonNode> node = JsonNode::Parse(text);
        ASSERT_TRUE(node.has_value());
        EXPECT_EQ(node->Dump(), text);
    }
}

// A complete value followed by anything more, as in "{} []" or "[1]x", is refused as a whole; the
// valid first part is not returned.
TEST(JsonNodeTest, MalformedTextGivesNothing) {
    for (const char* text : {"", " ", "{", R"({"a":})", "[1,]", "[1 2]", "{} []", "nul", R"({"a" 1})", "'a'",
                             "[1]x", "\"unterminated"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(JsonNode::Parse(text).has_value());
    }
}

// The limit is inclusive: kMaxDepth levels are read, one more is refused.
TEST(JsonNodeTest, NestingIsLimited) {
    const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    EXPECT_TRUE(JsonNode::Parse(nested(JsonNode::kMaxDepth)).has_value());
    EXPECT_FALSE(JsonNode::Parse(nested(JsonNode::kMaxDepth + 1)).has_value());
    // Brackets inside texts are not nesting.
    EXPECT_TRUE(JsonNode::Parse("[\"" + std::string(1000, '[') + "\"]").has_value());
}

// The byte ff cannot occur in UTF-8, and c3 lacks its second byte, so each becomes U+FFFD. The
// three valid bytes after c3 must stay intact. The literal is split before "b" because b is a
// hexadecimal digit and would join the escape.
TEST(JsonNodeTest, TextThatIsNotUtf8IsPrintedWithReplacementCharacters) {
    JsonNode node = JsonNode::String(std::string("a\xff"
                                                 "b\xc3") +
                                     "\xe4\xb8\x96");
    EXPECT_EQ(node.Dump(),
              "\"a\xEF\xBF\xBD"
              "b\xEF\xBF\xBD\xe4\xb8\x96\"");
    EXPECT_TRUE(JsonNode::Parse(node.Dump()).has_value());
}

// JSON has no numbers for infinity or NaN, so null keeps the text parseable.
TEST(JsonNodeTest, NonFiniteNumbersArePrintedAsNull) {
    JsonNode array = JsonNode::Array({JsonNode::Double(1.0 / 0.0), JsonNode::Double(0.0 / 0.0)});
    EXPECT_EQ(array.Dump(), "[null,null]");
}

}  // namespace
}  // namespace quillo
