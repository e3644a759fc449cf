// The browser build reads and writes no archives: zlib and libzip are not built for it. Every call says
// so, and the remote update, the one reader of archives in the game, refuses a pack that holds one.
#include "platform/Zip.h"

namespace quillo::platform::zip {
namespace {
constexpr const char* kNoArchives = "archives are not read in the browser build";
}

ExtractResult ExtractSafely(const std::string&, const std::string&, const Limits&) {
    return {false, kNoArchives, {}, 0};
}

ExtractResult CheckArchive(const std::string&, const Limits&) {
    return {false, kNoArchives, {}, 0};
}

bool WriteArchive(const std::string&, const std::vector<Entry>&, std::string* error) {
    if (error) *error = kNoArchives;
    return false;
}

}  // namespace quillo::platform::zip
