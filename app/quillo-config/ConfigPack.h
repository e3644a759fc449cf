#pragma once
// Building an update's remote folder: files or one archive of them, the manifest with every file's
// sha256 and size, and optionally its Ed25519 signature.

#include <string>

namespace quillo::config {

struct PackOptions {
    std::string src;         // a folder of files by their relative paths
    std::string out;         // the remote storage root
    std::string appVersion;  // the app version whose folder is filled
    std::string version;     // the version text of every entry this pack writes
    std::string zipName;     // when set, src goes into this one archive
    std::string signKey;     // when set, a private key (PEM) that signs the manifest
};

// OUT/Quillo/Production/Android/Configs/<app version>/
std::string RemoteFolder(const std::string& out, const std::string& appVersion);

// Adds the entries to the manifest already in the folder (if any). False with a reason in error.
bool Pack(const PackOptions& options, std::string& error);

}  // namespace quillo::config
