#pragma once
// The update manifest, "version_manifest.json": {"cfgs": {file name: version text}} with, optionally,
// "files": {file name: {"sha256": hex, "size": bytes}} beside it. The local copy also keeps "staged":
// the names downloaded into the temporary folder and not yet moved into the version folder.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace quillo {

struct FileCheck {
    std::string sha256;  // lower-case hex; empty when the manifest gives none
    std::optional<uint64_t> size;
};

struct VersionInfo {
    std::map<std::string, std::string> cfgs;
    std::map<std::string, FileCheck> files;
    std::set<std::string> staged;

    struct Read;
    // A manifest whose cfgs is not an object, whose names are not safe relative paths, or whose
    // versions or checks are not of their types is refused whole. With requireHashes every entry of
    // cfgs must have a sha256.
    static Read Parse(std::string_view text, bool requireHashes = false);
    // The local manifest's JSON text.
    std::string ToJson() const;
};

struct VersionInfo::Read {
    std::optional<VersionInfo> info;
    std::string error;
};

}  // namespace quillo
