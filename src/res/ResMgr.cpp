/*
 * Finds texts and object templates through the runtime of the current game context, where the path
 * mapping is kept too. JSON loading builds on the text lookup: a missing text returns nothing and
 * is not logged here, while a text that fails to parse is logged and returns nothing as well.
 */
#include "res/ResMgr.h"

#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "res/JsonRead.h"
#include "res/ResMgrJson.h"
#include "util/GameContext.h"

namespace quillo {
namespace {
struct ResMgrState {
    ResMgr::PathMapping realityPath;
};
}  // namespace

std::optional<std::string> ResMgr::LoadText(std::string_view file, std::string_view extension) {
    auto& resources = GameContext::Current().Runtime().resources();
    if (auto text = resources.LoadLocalText(std::string(file) + std::string(extension))) return text;
    auto& state = GameContext::Current().Get<ResMgrState>();
    // The mapping serves the built-in lookup alone: the local one above used the plain path plus
    // extension, and the built-in ones get no extension.
    const std::string mapped = state.realityPath ? state.realityPath(file) : std::string(file);
    if (auto text = resources.LoadBuiltinText(mapped)) return text;
    if (mapped != file) return resources.LoadBuiltinText(file);
    return std::nullopt;
}

platform::SceneObject* ResMgr::LoadRes(std::string_view path, platform::SceneObject* parent) {
    auto& runtime = GameContext::Current().Runtime();
    platform::SceneObject* object = runtime.resources().Instantiate(path, runtime.scene(), parent);
    if (!object) platform::Log::Error("load res error file:" + std::string(path));
    return object;
}

void ResMgr::SetRealityPathMapping(PathMapping mapping) {
    // An empty function turns the mapping off, since LoadText tests it before calling.
    GameContext::Current().Get<ResMgrState>().realityPath = std::move(mapping);
}

std::optional<nlohmann::json> LoadJson(std::string_view path) {
    auto text = ResMgr::LoadText(path, ".json");
    if (!text) return std::nullopt;
    auto parsed = ParseJsonText(*text);
    if (!parsed.value) {
        platform::Log::Error("load json error file:" + std::string(path) + ": " + parsed.error);
        return std::nullopt;
    }
    return std::move(*parsed.value);
}

}  // namespace quillo
