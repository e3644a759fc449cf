/*
 * Gives a parsed JSON value's type as a phrase that can be dropped into an error sentence.
 */
#include "res/JsonKind.h"

namespace quillo {

const char* DescribeJsonKind(const nlohmann::json& value) {
    using kind = nlohmann::json::value_t;
    switch (value.type()) {
        case kind::null:
            return "null";
        case kind::boolean:
            return "true/false";
        case kind::string:
            return "a string";
        // The library stores whole numbers in two kinds: parsed text 5 is unsigned, -5 is signed.
        case kind::number_integer:
        case kind::number_unsigned:
            return "an integer";
        case kind::number_float:
            return "a number with a fraction";
        case kind::array:
            return "an array";
        case kind::object:
            return "an object";
        default:
            return "an unsupported value";
    }
}

}  // namespace quillo
