#include "res/ResMgr.h"

#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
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
    std::string local = resources.PersistentPath(std::string(file) + std::string(extension));
    if (platform::fs::Exists(local)) {
        if (auto text = platform::fs::ReadText(local)) return text;
    }
    auto& state = GameContext::Current().Get<ResMgrState>();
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
    GameContext::Current().Get<ResMgrState>().realityPath = std::move(mapping);
}

std::optional<nlohmann::json> LoadJson(std::string_view path) {
    auto text = ResMgr::LoadText(path, ".json");
    if (!text) return std::nullopt;
    auto json = nlohmann::json::parse(*text, nullptr, false);
    if (json.is_discarded()) {
        platform::Log::Error("load json error file:" + std::string(path));
        return std::nullopt;
    }
    return json;
}

}  // namespace quillo
