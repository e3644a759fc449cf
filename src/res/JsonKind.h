#pragma once
// Names a JSON value's kind for error messages ("an integer", "an array", ...). Include only where JSON
// is parsed: it pulls in nlohmann/json.

#include <nlohmann/json.hpp>

namespace quillo {

const char* DescribeJsonKind(const nlohmann::json& value);

}  // namespace quillo
