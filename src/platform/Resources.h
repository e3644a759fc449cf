#pragma once
// Resources by path: object templates (C++ factories that build an object tree), built-in text
// resources under assets/, and the per-version local data folder.

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillo::platform {

class Scene;
class SceneObject;

class Resources {
public:
    // Builds the object tree of a template under parent; returns its root.
    using Factory = std::function<SceneObject*(Scene& scene, SceneObject* parent)>;

    Resources(std::string assetsDir, std::string dataDir, std::string appVersion);

    // --- object templates ---
    void RegisterTemplate(std::string path, Factory factory);
    bool HasTemplate(std::string_view path) const;
    // The paths of every registered template, in order.
    std::vector<std::string> TemplatePaths() const;
    // A new instance of the template at path, named after the template's last path element; null if
    // no template is registered there.
    SceneObject* Instantiate(std::string_view path, Scene& scene, SceneObject* parent = nullptr) const;

    // --- built-in text resources ---
    // The text at assets/<path>; a path without extension finds <path>.json, then <path>.txt.
    std::optional<std::string> LoadBuiltinText(std::string_view path) const;
    bool HasBuiltinText(std::string_view path) const;

    // --- the local data folder ---
    const std::string& assetsDir() const { return _assetsDir; }
    // The user's data folder ($XDG_DATA_HOME/quillo unless overridden).
    const std::string& dataDir() const { return _dataDir; }
    const std::string& appVersion() const { return _appVersion; }
    // dataDir + "/" + appVersion + "/" + file: where every local file of this app version lives.
    // Nothing (with a warning) for a name that would leave that folder: absolute, "..", a backslash.
    std::optional<std::string> PersistentPath(std::string_view file) const;

    // The local file of this app version, for texts the remote update may have delivered. That folder is
    // filled from outside, so only a regular file that still lies inside it once every link is resolved
    // is read, and only up to maxLocalTextBytes(); anything else gives nothing (a refusal is logged).
    std::optional<std::string> LoadLocalText(std::string_view file) const;
    static constexpr size_t kDefaultMaxLocalTextBytes = 4u << 20;  // 4 MiB, far above any table
    size_t maxLocalTextBytes() const { return _maxLocalTextBytes; }
    void SetMaxLocalTextBytes(size_t bytes) { _maxLocalTextBytes = bytes; }

    // The default data folder: $XDG_DATA_HOME/quillo, else $HOME/.local/share/quillo.
    static std::string DefaultDataDir();
    static std::string DefaultAssetsDir();

private:
    std::optional<std::string> ResolveBuiltin(std::string_view path) const;

    std::string _assetsDir;
    std::string _dataDir;
    std::string _appVersion;
    size_t _maxLocalTextBytes = kDefaultMaxLocalTextBytes;
    std::map<std::string, Factory, std::less<>> _templates;
};

}  // namespace quillo::platform
