/*
 * Turns the text of an update manifest into a VersionInfo and writes the local copy back as JSON.
 * Parse works on a local VersionInfo and hands it over in its last step, so a caller gets either a
 * complete result or an error text with info left empty. The names and versions are read first,
 * then the optional checks and staged names, and last the hash requirement, which needs both maps
 * filled.
 */
#include "net/VersionInfo.h"

#include <cctype>

#include <nlohmann/json.hpp>

#include "platform/Zip.h"

namespace quillo {
namespace {

// Upper-case digits are refused as well, so a digest has just one accepted spelling: "ab…" can
// pass where "AB…" cannot.
bool IsSha256Hex(const std::string& text) {
    if (text.size() != 64) return false;
    for (char c : text)
        if (!std::isxdigit(static_cast<unsigned char>(c)) || std::isupper(static_cast<unsigned char>(c)))
            return false;
    return true;
}

}  // namespace

VersionInfo::Read VersionInfo::Parse(std::string_view text, bool requireHashes) {
    Read read;
    // The false argument turns exceptions off: malformed text comes back as a discarded value,
    // which the next test reports as an ordinary error.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        read.error = "the manifest is not a JSON object";
        return read;
    }
    auto cfgs = json.find("cfgs");
    if (cfgs == json.end() || !cfgs->is_object()) {
        read.error = "the manifest's cfgs is not an object";
        return read;
    }
    VersionInfo info;
    for (const auto& [name, version] : cfgs->items()) {
        if (!platform::zip::IsSafeRelativePath(name)) {
            read.error = "unsafe file name in the manifest: " + name;
            return read;
        }
        if (!version.is_string()) {
            read.error = "the version of " + name + " is not a text";
            return read;
        }
        info.cfgs[name] = version.get<std::string>();
    }
    if (auto files = json.find("files"); files != json.end()) {
        if (!files->is_object()) {
            read.error = "the manifest's files is not an object";
            return read;
        }
        for (const auto& [name, check] : files->items()) {
            FileCheck entry;
            if (!check.is_object()) {
                read.error = "the check of " + name + " is not an object";
                return read;
            }
            if (auto sha = check.find("sha256"); sha != check.end()) {
                if (!sha->is_string() || !IsSha256Hex(sha->get<std::string>())) {
                    read.error = "the sha256 of " + name + " is not 64 lower-case hex digits";
                    return read;
                }
                entry.sha256 = sha->get<std::string>();
            }
            if (auto size = check.find("size"); size != check.end()) {
                // Negative numbers and fractions fail here, so -1 and 12.0 are refused while 0 and
                // 12 pass. An absent size leaves the optional empty, which differs from a size of
                // 0.
                if (!size->is_number_unsigned()) {
                    read.error = "the size of " + name + " is not a whole number";
                    return read;
                }
                entry.size = size->get<uint64_t>();
            }
            info.files[name] = entry;
        }
    }
    // Staged is read leniently, unlike the parts above. A value that is not an array, an entry
    // that is not text or a name without a cfgs entry is dropped and the manifest still parses.
    if (auto staged = json.find("staged"); staged != json.end() && staged->is_array()) {
        for (const auto& name : *staged)
            if (name.is_string() && info.cfgs.count(name.get<std::string>()))
                info.staged.insert(name.get<std::string>());
    }
    if (requireHashes) {
        for (const auto& [name, version] : info.cfgs) {
            auto check = info.files.find(name);
            if (check == info.files.end() || check->second.sha256.empty()) {
                read.error = "the manifest gives no sha256 for " + name;
                return read;
            }
        }
    }
    read.info = std::move(info);
    return read;
}

std::string VersionInfo::ToJson() const {
    nlohmann::json json;
    json["cfgs"] = nlohmann::json::object();
    for (const auto& [name, version] : cfgs)
        json["cfgs"][name] = version;
    // The checks in files are not written out, so parsing this text again yields an empty files
    // map. The staged key is left out when there are no names.
    if (!staged.empty()) json["staged"] = std::vector<std::string>(staged.begin(), staged.end());
    return json.dump(2);
}

}  // namespace quillo
