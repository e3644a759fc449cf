/*
 * Fills an update's remote folder and keeps its manifest in step with the files. Pack starts from
 * the manifest already in the folder, so repeated packs for one app version add up, and an entry
 * of the same name is replaced. It then writes the source files, or one archive of them, through a
 * shared helper that also records version, hash and size. The manifest is written after the data,
 * and the signature last, because it covers the finished manifest text. A failure before the
 * manifest write leaves the manifest on disk as it was.
 */
#include "ConfigPack.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/Crypto.h"
#include "platform/FileSystem.h"
#include "platform/Zip.h"

namespace quillo::config {
namespace fs = platform::fs;
namespace stdfs = std::filesystem;

// The result has no trailing slash, so callers add one before a file name. With out "/srv" and
// version "1.2.0" it is "/srv/Quillo/Production/Android/Configs/1.2.0".
std::string RemoteFolder(const std::string& out, const std::string& appVersion) {
    return out + "/Quillo/Production/Android/Configs/" + appVersion;
}

namespace {

// Every regular file under folder, by relative path, in name order.
std::vector<std::string> FilesUnder(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : stdfs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) names.push_back(stdfs::relative(entry.path(), folder).generic_string());
    // Directory iteration has no defined order; sorting makes the order of archive entries
    // repeatable between runs.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

bool Pack(const PackOptions& options, std::string& error) {
    if (!fs::IsDirectory(options.src)) {
        error = "no such folder: " + options.src;
        return false;
    }
    const std::string folder = RemoteFolder(options.out, options.appVersion);
    const std::string manifestPath = folder + "/version_manifest.json";
    nlohmann::json manifest = nlohmann::json::object();
    if (auto text = fs::ReadText(manifestPath)) {
        // Parsing with exceptions off yields a discarded value for bad text. The pack then stops
        // rather than replace a manifest whose entries it could not carry over.
        manifest = nlohmann::json::parse(*text, nullptr, false);
        if (manifest.is_discarded() || !manifest.is_object()) {
            error = "the manifest in " + folder + " does not read";
            return false;
        }
    }
    // A missing or wrongly typed section becomes an empty object so that add can index it; other
    // members of the manifest stay untouched.
    if (!manifest.contains("cfgs") || !manifest["cfgs"].is_object())
        manifest["cfgs"] = nlohmann::json::object();
    if (!manifest.contains("files") || !manifest["files"].is_object())
        manifest["files"] = nlohmann::json::object();

    // Writes one file and then records it, so an entry is only made for data that reached the
    // folder. The name is checked first because it becomes part of the target path, and an
    // archive's name comes straight from the options.
    auto add = [&](const std::string& name, const std::string& data) -> bool {
        if (!platform::zip::IsSafeRelativePath(name)) {
            error = "not a safe relative name: " + name;
            return false;
        }
        if (!fs::WriteText(folder + "/" + name, data)) {
            error = "cannot write " + folder + "/" + name;
            return false;
        }
        // Only names written by this pack get the new version; entries from earlier packs keep
        // theirs.
        manifest["cfgs"][name] = options.version;
        manifest["files"][name] = {{"sha256", platform::crypto::Sha256Hex(data)}, {"size", data.size()}};
        return true;
    };

    const std::vector<std::string> names = FilesUnder(options.src);
    if (options.zipName.empty()) {
        for (const auto& name : names)
            if (!add(name, fs::ReadText(options.src + "/" + name).value_or(""))) return false;
    } else {
        std::vector<platform::zip::Entry> entries;
        // 0100644 is the octal Unix mode of a regular file that its owner can write and everyone
        // can read.
        for (const auto& name : names)
            entries.push_back({name, fs::ReadText(options.src + "/" + name).value_or(""), 0100644});
        // The archive is built under a temporary name, read back and removed, then stored through
        // add. Its hash and size therefore cover the very bytes published, and the manifest lists
        // the archive, not its members.
        const std::string zipPath = folder + "/" + options.zipName + ".building";
        if (!platform::zip::WriteArchive(zipPath, entries, &error)) return false;
        const std::string archive = fs::ReadText(zipPath).value_or("");
        fs::Remove(zipPath);
        if (!add(options.zipName, archive)) return false;
    }

    // The same string is written and signed. The signature covers every byte, the final newline
    // included, so both uses must share it.
    const std::string text = manifest.dump(2) + "\n";
    if (!fs::WriteText(manifestPath, text)) {
        error = "cannot write " + manifestPath;
        return false;
    }
    if (!options.signKey.empty()) {
        auto key = fs::ReadText(options.signKey);
        auto signature = key ? platform::crypto::SignEd25519(*key, text) : std::nullopt;
        if (!signature) {
            error = "cannot sign with " + options.signKey + " (an Ed25519 private key in PEM is needed)";
            return false;
        }
        if (!fs::WriteText(manifestPath + ".sig", platform::crypto::Base64Encode(*signature) + "\n")) {
            error = "cannot write " + manifestPath + ".sig";
            return false;
        }
    } else {
        // An old signature would not match the new manifest.
        fs::Remove(manifestPath + ".sig");
    }
    return true;
}

}  // namespace quillo::config
