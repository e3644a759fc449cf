/*
 * Two separate tests on paths: the first reads only the text, while the second asks the file
 * system and needs the folder to exist.
 */
#include "platform/SafePath.h"

#include <filesystem>

namespace quillo::platform {
namespace stdfs = std::filesystem;

bool IsSafeRelativePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find('\0') != std::string_view::npos)
        return false;
    size_t start = 0;
    // With "a/../b" the parts are "a" and then "..", which fails; "a..b" is a single part and
    // passes.
    while (start <= path.size()) {
        const size_t slash = path.find('/', start);
        const std::string_view part =
            path.substr(start, slash == std::string_view::npos ? path.npos : slash - start);
        if (part == "..") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

bool ResolvesInside(const std::string& folder, const std::string& path) {
    std::error_code ec;
    const stdfs::path base = stdfs::canonical(folder, ec);
    if (ec) return false;
    const stdfs::path target = stdfs::weakly_canonical(path, ec);
    if (ec) return false;
    auto b = base.begin();
    auto t = target.begin();
    // Whole elements are compared, so /data/ab is not inside /data/a; the folder itself counts as
    // inside.
    for (; b != base.end(); ++b, ++t)
        if (t == target.end() || *b != *t) return false;
    return true;
}

}  // namespace quillo::platform
