#pragma once
// The few cryptographic operations the game and its tools need, over OpenSSL: SHA-256 of delivered
// files, Ed25519 signatures of the update manifest, base64, and a self-signed certificate for the
// loopback test server.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillo::platform::crypto {

// Lower-case hex of the SHA-256 of data.
std::string Sha256Hex(std::string_view data);

std::string Base64Encode(std::string_view data);
// None when the text is not base64 (surrounding white space is allowed).
std::optional<std::string> Base64Decode(std::string_view text);

struct KeyPair {
    std::string privatePem;
    std::string publicPem;
};
std::optional<KeyPair> GenerateEd25519();
// The raw 64-byte signature; none when the key is not an Ed25519 private key.
std::optional<std::string> SignEd25519(std::string_view privatePem, std::string_view message);
// True only for a valid signature of message by the public key.
bool VerifyEd25519(std::string_view publicPem, std::string_view message, std::string_view signature);

struct Certificate {
    std::string certPem;
    std::string keyPem;
};
// A certificate for the IP address 127.0.0.1 (and the name localhost), valid for a day, signed by its
// own key; fine only as its own trust anchor in tests.
std::optional<Certificate> SelfSignedLoopbackCertificate();

}  // namespace quillo::platform::crypto
