#include <cctype>
#include <string>
#include <vector>

#include "platform/Zip.h"

// Which archive entry names may be written below a folder; shared by every build, whether or not it
// reads archives.
namespace quillo::platform::zip {
namespace {

std::vector<std::string_view> Split(std::string_view name) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t slash = name.find('/', start);
        parts.push_back(name.substr(start, slash == std::string_view::npos ? slash : slash - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return parts;
}

}  // namespace

bool IsSafeRelativePath(std::string_view name) {
    if (name.empty() || name.size() > 1024 || name.front() == '/') return false;
    if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]))) return false;
    for (char c : name)
        if (c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    for (std::string_view part : Split(name))
        if (part.empty() || part == "." || part == "..") return false;
    return true;
}

}  // namespace quillo::platform::zip
