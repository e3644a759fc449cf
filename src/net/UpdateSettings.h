#pragma once
// Where the remote configuration update fetches from and what it trusts. The game fills these from
// its options "--update-base", "--update-ca" and "--update-pubkey"; an empty base address turns the
// update off.

#include <cstddef>
#include <cstdint>
#include <string>

namespace quillo {

struct UpdateSettings {
    std::string base;        // the remote storage base address, e.g. https://cdn.example.org
    std::string caFile;      // an extra trusted CA (PEM), beside the system's
    std::string pubkeyFile;  // an Ed25519 public key (PEM); when set, the manifest must be signed
    double timeout = 60.0;
    double connectTimeout = 20.0;
    size_t maxEntries = 4096;                 // per archive
    uint64_t maxUnpackedBytes = 64ull << 20;  // per archive

    // The settings of the current game context.
    static UpdateSettings& Current();
};

}  // namespace quillo
