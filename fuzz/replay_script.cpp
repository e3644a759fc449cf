// Replay scripts: any text gives a script or one error line, and a script's map never leaves its folder.

#include <cstdint>
#include <string_view>

#include "gameplay/input/ReplayScript.h"

using namespace quillo;

namespace {
// Whether one "/"-separated part of path is "..".
bool HasParentPart(std::string_view path) {
    size_t start = 0;
    while (true) {
        const size_t slash = path.find('/', start);
        if (path.substr(start, slash == path.npos ? path.npos : slash - start) == "..") return true;
        if (slash == path.npos) return false;
        start = slash + 1;
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ScriptResult result = ParseReplayScript(text, "fuzz", "scripts");
    if (!result.script) {
        if (result.error.empty()) __builtin_trap();
        return 0;
    }
    const ReplayScript& script = *result.script;
    if (script.source == ReplayScript::Source::Map &&
        (script.mapFile.rfind("scripts/", 0) != 0 || HasParentPart(script.mapFile)))
        __builtin_trap();
    if (script.source == ReplayScript::Source::Shape &&
        (script.shape.front() == '/' || HasParentPart(script.shape)))
        __builtin_trap();
    return 0;
}
