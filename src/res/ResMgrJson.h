#pragma once
// JSON loading on top of ResMgr::LoadText. Include only where JSON is parsed: it pulls in nlohmann/json.

#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "res/ResMgr.h"

namespace quillo {

// The text at path + ".json", local-first, parsed; none when the text is missing or is not JSON (the
// parse error is logged with the path).
std::optional<nlohmann::json> LoadJson(std::string_view path);

}  // namespace quillo
