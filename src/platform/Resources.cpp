/*
 * Finds things by path: object templates in a map of factories, built-in texts under the assets
 * folder, and local texts under the data folder's version subfolder. Built-in lookups go through
 * one resolver that tries several file names. Local reads are stricter: the name is checked first,
 * then the resolved location, and last the opened file itself, and a failure at any stage yields
 * no text.
 */
#include "platform/Resources.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/SafePath.h"
#include "platform/Scene.h"

namespace quillo::platform {
namespace {
// The last dot must come after the last slash: "a/c.txt" has an extension, "a.b/c" has none.
bool HasExtension(std::string_view path) {
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    return dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash);
}
}  // namespace

Resources::Resources(std::string assetsDir, std::string dataDir, std::string appVersion)
    : _assetsDir(std::move(assetsDir)), _dataDir(std::move(dataDir)), _appVersion(std::move(appVersion)) {}

void Resources::RegisterTemplate(std::string path, Factory factory) {
    // Registering a path again replaces its earlier factory.
    _templates[std::move(path)] = std::move(factory);
}

bool Resources::HasTemplate(std::string_view path) const {
    return _templates.find(path) != _templates.end();
}

SceneObject* Resources::Instantiate(std::string_view path, Scene& scene, SceneObject* parent) const {
    auto it = _templates.find(path);
    if (it == _templates.end()) return nullptr;
    SceneObject* root = it->second(scene, parent);
    // A factory may return null, which is passed on to the caller unnamed.
    if (root) {
        const size_t slash = path.find_last_of('/');
        // "ui/Panel" names the root "Panel"; a path without a slash is used whole.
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
    if (!fs::IsInsidePath(path)) return std::nullopt;  // resource paths come from data files
    const std::string base = fs::Join(_assetsDir, std::string(path));
    // A path with an extension is tried exactly as written before anything is appended to it.
    if (HasExtension(path) && fs::Exists(base) && !fs::IsDirectory(base)) return base;
    for (const char* ext : {".json", ".txt"}) {
        // Also tried when the path has an extension but no such file exists: "a.b" can still find
        // "a.b.json".
        const std::string candidate = base + ext;
        if (fs::Exists(candidate)) return candidate;
    }
    // Last chance for a file whose own name has no extension; a folder of that name does not
    // count.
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

std::optional<std::string> Resources::PersistentPath(std::string_view file) const {
    std::string path = fs::Join(_dataDir, _appVersion);
    // An empty name asks for the version folder itself, which is why LoadLocalText has to turn
    // empty names away separately.
    if (file.empty()) return path;
    if (!fs::IsInsidePath(file)) {
        Log::Warning("unsafe local path refused: " + std::string(file));
        return std::nullopt;
    }
    return fs::Join(path, std::string(file));
}

std::optional<std::string> Resources::LoadLocalText(std::string_view file) const {
    const auto path = PersistentPath(file);
    if (!path || file.empty()) return std::nullopt;
    const auto refuse = [&](const std::string& why) {
        Log::Warning("local file refused: " + *path + ": " + why);
        return std::nullopt;
    };
    // Where the version folder really is: the data folder is the player's and may be a link; the
    // version folder and everything in it must resolve inside it.
    std::string folder;
    if (char* real = ::realpath(_dataDir.c_str(), nullptr)) {
        // Only the data folder is resolved here, so a version folder that is itself a link to
        // elsewhere fails the prefix test below. The closing slash keeps "1.0" from matching a
        // sibling such as "1.0.1".
        folder = fs::Join(real, _appVersion) + "/";
        std::free(real);
    } else {
        return std::nullopt;  // no data folder yet: no local files
    }
    char* real = ::realpath(path->c_str(), nullptr);
    if (!real) {
        // A missing file or parent folder is the ordinary case and stays out of the log; other
        // errors are logged as refusals.
        if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;  // no local copy
        return refuse(std::strerror(errno));
    }
    const std::string resolved = real;
    std::free(real);
    if (resolved.compare(0, folder.size(), folder) != 0) return refuse("it lies outside the version folder");

    // O_NONBLOCK: a planted pipe must not hang the game; it is refused below as not a regular file.
    const int fd = ::open(resolved.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    // The resolved path has no link at its end, so O_NOFOLLOW fails only if one was put there
    // since.
    if (fd < 0) return refuse(std::strerror(errno));
    struct stat st {};
    std::optional<std::string> text;
    // Checks the open descriptor rather than the path, so type and size belong to the very file
    // that is read.
    if (::fstat(fd, &st) != 0) {
        refuse(std::strerror(errno));
    } else if (!S_ISREG(st.st_mode)) {
        refuse("not a regular file");
    } else if (static_cast<unsigned long long>(st.st_size) > _maxLocalTextBytes) {
        refuse("larger than " + std::to_string(_maxLocalTextBytes) + " bytes");
    } else {
        // Read at most one byte over the cap, in case the file grew after the check.
        std::string buffer(_maxLocalTextBytes + 1, '\0');
        size_t done = 0;
        while (done < buffer.size()) {
            const ssize_t n = ::read(fd, buffer.data() + done, buffer.size() - done);
            // A read interrupted by a signal is simply tried again.
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        // With a cap of 4 the buffer holds 5 bytes: 4 bytes read are accepted, 5 mean the file is
        // too large.
        if (done > _maxLocalTextBytes) {
            refuse("larger than " + std::to_string(_maxLocalTextBytes) + " bytes");
        } else {
            buffer.resize(done);
            text = std::move(buffer);
        }
    }
    ::close(fd);
    // Still empty if any check above refused the file.
    return text;
}

std::string Resources::DefaultDataDir() {
    // A variable that is set but empty counts as unset.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::Join(xdg, "quillo");
    if (const char* home = std::getenv("HOME"); home && *home) return fs::Join(home, ".local/share/quillo");
    // Relative, so it depends on the working directory.
    return ".quillo-data";
}

std::string Resources::DefaultAssetsDir() {
    if (const char* dir = std::getenv("QUILLO_ASSETS"); dir && *dir) return dir;
    return QUILLO_ASSETS_DIR;
}

}  // namespace quillo::platform
