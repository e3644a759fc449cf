#include "platform/Resources.h"

#include <cstdlib>

#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/SafePath.h"
#include "platform/Scene.h"

namespace quillo::platform {
namespace {
bool HasExtension(std::string_view path) {
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    return dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash);
}
}  // namespace

Resources::Resources(std::string assetsDir, std::string dataDir, std::string appVersion)
    : _assetsDir(std::move(assetsDir)), _dataDir(std::move(dataDir)), _appVersion(std::move(appVersion)) {}

void Resources::RegisterTemplate(std::string path, Factory factory) {
    _templates[std::move(path)] = std::move(factory);
}

bool Resources::HasTemplate(std::string_view path) const {
    return _templates.find(path) != _templates.end();
}

SceneObject* Resources::Instantiate(std::string_view path, Scene& scene, SceneObject* parent) const {
    auto it = _templates.find(path);
    if (it == _templates.end()) return nullptr;
    SceneObject* root = it->second(scene, parent);
    if (root) {
        const size_t slash = path.find_last_of('/');
        root->SetName(std::string(slash == std::string_view::npos ? path : path.substr(slash + 1)));
    }
    return root;
}

std::vector<std::string> Resources::TemplatePaths() const {
    std::vector<std::string> paths;
    paths.reserve(_templates.size());
    for (const auto& [path, factory] : _templates)
        paths.push_back(path);
    return paths;
}

std::optional<std::string> Resources::ResolveBuiltin(std::string_view path) const {
    if (!IsSafeRelativePath(path)) return std::nullopt;
    const std::string base = fs::Join(_assetsDir, std::string(path));
    if (HasExtension(path) && fs::Exists(base) && !fs::IsDirectory(base)) return base;
    for (const char* ext : {".json", ".txt"}) {
        const std::string candidate = base + ext;
        if (fs::Exists(candidate)) return candidate;
    }
    if (fs::Exists(base) && !fs::IsDirectory(base)) return base;
    return std::nullopt;
}

std::optional<std::string> Resources::LoadBuiltinText(std::string_view path) const {
    auto file = ResolveBuiltin(path);
    if (!file) return std::nullopt;
    return fs::ReadText(*file);
}

bool Resources::HasBuiltinText(std::string_view path) const {
    return ResolveBuiltin(path).has_value();
}

std::string Resources::PersistentPath(std::string_view file) const {
    std::string path = fs::Join(_dataDir, _appVersion);
    if (file.empty()) return path;
    if (!IsSafeRelativePath(file)) {
        Log::Warning("unsafe local path refused: " + std::string(file));
        return fs::Join(path, "_refused_");
    }
    return fs::Join(path, std::string(file));
}

std::string Resources::DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::Join(xdg, "quillo");
    if (const char* home = std::getenv("HOME"); home && *home) return fs::Join(home, ".local/share/quillo");
    return ".quillo-data";
}

std::string Resources::DefaultAssetsDir() {
    if (const char* dir = std::getenv("QUILLO_ASSETS"); dir && *dir) return dir;
    return QUILLO_ASSETS_DIR;
}

}  // namespace quillo::platform
