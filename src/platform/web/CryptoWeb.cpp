// The browser build's cryptography: SHA-256 and Ed25519 verification through the page's WebCrypto
// (crypto.subtle), base64 in plain C++. The page's promises are awaited inside the call (asyncify), so
// callers see the same synchronous functions as on the desktop; they are called only from the game's own
// frame loop, never from a callback the page makes into the game. A browser without WebCrypto, or whose
// WebCrypto lacks Ed25519, hashes nothing and verifies nothing: a signed update is then refused, never
// trusted. Making keys, signing and certificates are the desktop tools' business.
#include <emscripten.h>

#include <cstdint>

#include "platform/Base64Text.h"
#include "platform/Crypto.h"
#include "platform/Log.h"

namespace quillo::platform::crypto {
namespace {

// The JavaScript below is kept as written: clang-format would split its operators.
// clang-format off

// Writes the 32-byte digest to out: 1, or 0 without WebCrypto. The input is copied first: the heap may
// be replaced while the digest is awaited.
EM_ASYNC_JS(int, quillo_sha256_js, (const uint8_t* data, size_t size, uint8_t* out), {
    if (!globalThis.crypto || !crypto.subtle) return 0;
    try {
        const digest = await crypto.subtle.digest('SHA-256', HEAPU8.slice(data, data + size));
        HEAPU8.set(new Uint8Array(digest), out);
        return 1;
    } catch (e) {
        console.warn('quillo: SHA-256 failed: ' + e);
        return 0;
    }
});

// 1 for a valid signature, 0 for any other answer, -1 when the browser has no Ed25519.
EM_ASYNC_JS(int, quillo_ed25519_verify_js, (const uint8_t* spki, size_t spkiSize, const uint8_t* message,
                                            size_t messageSize, const uint8_t* signature, size_t signatureSize), {
    if (!globalThis.crypto || !crypto.subtle) return -1;
    const key = HEAPU8.slice(spki, spki + spkiSize);
    const text = HEAPU8.slice(message, message + messageSize);
    const sig = HEAPU8.slice(signature, signature + signatureSize);
    let imported;
    try {
        imported = await crypto.subtle.importKey('spki', key, { name: 'Ed25519' }, false, ['verify']);
    } catch (e) {
        return e && e.name === 'NotSupportedError' ? -1 : 0;
    }
    try {
        return (await crypto.subtle.verify({ name: 'Ed25519' }, imported, sig, text)) ? 1 : 0;
    } catch (e) {
        return 0;
    }
});

// clang-format on

const uint8_t* Bytes(std::string_view text) {
    return reinterpret_cast<const uint8_t*>(text.data());
}

// The DER body of a PEM "PUBLIC KEY" block; none when there is none.
std::optional<std::string> PublicKeyDer(std::string_view pem) {
    static constexpr std::string_view kBegin = "-----BEGIN PUBLIC KEY-----";
    static constexpr std::string_view kEnd = "-----END PUBLIC KEY-----";
    const size_t begin = pem.find(kBegin);
    if (begin == std::string_view::npos) return std::nullopt;
    const size_t body = begin + kBegin.size();
    const size_t end = pem.find(kEnd, body);
    if (end == std::string_view::npos) return std::nullopt;
    return base64::Decode(pem.substr(body, end - body));
}

}  // namespace

std::string Sha256Hex(std::string_view data) {
    uint8_t digest[32];
    if (!quillo_sha256_js(Bytes(data), data.size(), digest)) {
        static bool told = false;
        if (!told) Log::Warning("this browser offers no SHA-256 (WebCrypto needs https or localhost)");
        told = true;
        return {};
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (uint8_t b : digest) {
        out += kHex[b >> 4];
        out += kHex[b & 15];
    }
    return out;
}

std::string Base64Encode(std::string_view data) {
    return base64::Encode(data);
}

std::optional<std::string> Base64Decode(std::string_view text) {
    return base64::Decode(text);
}

std::optional<KeyPair> GenerateEd25519() {
    return std::nullopt;
}

std::optional<std::string> SignEd25519(std::string_view, std::string_view) {
    return std::nullopt;
}

bool VerifyEd25519(std::string_view publicPem, std::string_view message, std::string_view signature) {
    const auto der = PublicKeyDer(publicPem);
    if (!der) return false;
    const int answer = quillo_ed25519_verify_js(Bytes(*der), der->size(), Bytes(message), message.size(),
                                                Bytes(signature), signature.size());
    if (answer < 0) {
        static bool told = false;
        if (!told)
            Log::Warning("this browser cannot verify Ed25519 signatures (WebCrypto): signed data is refused");
        told = true;
    }
    return answer == 1;
}

std::optional<Certificate> SelfSignedLoopbackCertificate() {
    return std::nullopt;
}

}  // namespace quillo::platform::crypto
