// The browser build has no OpenSSL: it hashes, decodes and verifies nothing, so an update manifest
// never checks out there and the remote update is refused rather than trusted unchecked.
#include "platform/Crypto.h"

namespace quillo::platform::crypto {

std::string Sha256Hex(std::string_view) {
    return {};
}

std::string Base64Encode(std::string_view) {
    return {};
}

std::optional<std::string> Base64Decode(std::string_view) {
    return std::nullopt;
}

std::optional<KeyPair> GenerateEd25519() {
    return std::nullopt;
}

std::optional<std::string> SignEd25519(std::string_view, std::string_view) {
    return std::nullopt;
}

bool VerifyEd25519(std::string_view, std::string_view, std::string_view) {
    return false;
}

std::optional<Certificate> SelfSignedLoopbackCertificate() {
    return std::nullopt;
}

}  // namespace quillo::platform::crypto
