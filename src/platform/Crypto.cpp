/*
 * Wraps OpenSSL so that callers deal in strings and never see an OpenSSL type. Keys and
 * certificates travel as PEM text: signing and verifying parse the PEM into an owned key, check
 * its type, do one operation and free everything on return, so no state is kept between calls.
 * Helpers in the unnamed namespace turn keys into text and back and create new ones. A failed key
 * creation, signing or decoding comes back as an empty optional, a failed verification as false.
 */
#include "platform/Crypto.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cctype>
#include <memory>

namespace quillo::platform::crypto {
namespace {

// The free function is a template argument, so the deleter carries no state. It has to return
// void: BIO_free_all fits, while BIO_free returns int and would not.
template <class T, void (*Free)(T*)>
struct Deleter {
    void operator()(T* p) const { Free(p); }
};
using Bio = std::unique_ptr<BIO, Deleter<BIO, BIO_free_all>>;
using Key = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using MdCtx = std::unique_ptr<EVP_MD_CTX, Deleter<EVP_MD_CTX, EVP_MD_CTX_free>>;
using Cert = std::unique_ptr<X509, Deleter<X509, X509_free>>;

// Copies the text out, because data points into memory that the BIO owns and that goes away with
// it.
std::string BioText(BIO* bio) {
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    return size > 0 ? std::string(data, static_cast<size_t>(size)) : std::string{};
}

// No cipher or passphrase is given, so the private key comes out as unencrypted PEM.
std::string PrivatePem(EVP_PKEY* key) {
    Bio bio(BIO_new(BIO_s_mem()));
    PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr);
    return BioText(bio.get());
}

std::string PublicPem(EVP_PKEY* key) {
    Bio bio(BIO_new(BIO_s_mem()));
    PEM_write_bio_PUBKEY(bio.get(), key);
    return BioText(bio.get());
}

// Null when the text does not parse as the wanted kind of key. Other algorithms than Ed25519 parse
// here too, so callers check the type themselves.
Key ReadKey(std::string_view pem, bool isPrivate) {
    // The BIO reads the caller's characters in place without a copy, which works because it is
    // gone before pem can be.
    Bio bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
    EVP_PKEY* key = isPrivate ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr)
                              : PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr);
    return Key(key);
}

Key NewKey(int type) {
    EVP_PKEY* key = nullptr;
    std::unique_ptr<EVP_PKEY_CTX, Deleter<EVP_PKEY_CTX, EVP_PKEY_CTX_free>> ctx(
        EVP_PKEY_CTX_new_id(type, nullptr));
    if (!ctx || EVP_PKEY_keygen_init(ctx.get()) <= 0) return nullptr;
    // The curve applies to EC keys only and has to be set after the keygen init and before the key
    // is generated.
    if (type == EVP_PKEY_EC && EVP_PKEY_CTX_set_ec_paramgen_curve_nid(ctx.get(), NID_X9_62_prime256v1) <= 0)
        return nullptr;
    if (EVP_PKEY_keygen(ctx.get(), &key) <= 0) return nullptr;
    return Key(key);
}

}  // namespace

std::string Sha256Hex(std::string_view data) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(data.data(), data.size(), digest, &size, EVP_sha256(), nullptr);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < size; ++i) {
        // High four bits first, so the byte 0x4f becomes "4" and then "f".
        out += kHex[digest[i] >> 4];
        out += kHex[digest[i] & 15];
    }
    return out;
}

std::string Base64Encode(std::string_view data) {
    // Four characters for each three bytes or part of them: 4 bytes give 4 * (6 / 3) = 8. The NUL
    // that EVP_EncodeBlock writes after them lands on the string's own terminator.
    std::string out(4 * ((data.size() + 2) / 3), '\0');
    const int n =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                        reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
    out.resize(static_cast<size_t>(n));
    return out;
}

std::optional<std::string> Base64Decode(std::string_view text) {
    std::string compact;
    // White space is dropped first, line breaks inside the text included, so that it does not
    // count in the length check.
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c))) compact += c;
    if (compact.size() % 4 != 0) return std::nullopt;
    for (char c : compact)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '/' && c != '=')
            return std::nullopt;
    // Padding is one or two "=" at the very end; EVP_DecodeBlock would read more, or one inside, as data.
    const size_t firstPad = compact.find('=');
    // "A===" has a pad run of 4 - 1 = 3 and is refused; "AA=A" is refused because another
    // character follows the pad.
    if (firstPad != std::string::npos &&
        (compact.size() - firstPad > 2 || compact.find_first_not_of('=', firstPad) != std::string::npos))
        return std::nullopt;
    std::string out(compact.size() / 4 * 3, '\0');
    const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(compact.data()),
                                  static_cast<int>(compact.size()));
    if (n < 0) return std::nullopt;
    // EVP_DecodeBlock counts the padding as data.
    size_t size = static_cast<size_t>(n);
    // "TQ==" gives n = 3, and its two pads bring that down to the 1 byte it encodes.
    if (!compact.empty() && compact.back() == '=') --size;
    if (compact.size() >= 2 && compact[compact.size() - 2] == '=') --size;
    out.resize(size);
    return out;
}

std::optional<KeyPair> GenerateEd25519() {
    Key key = NewKey(EVP_PKEY_ED25519);
    if (!key) return std::nullopt;
    return KeyPair{PrivatePem(key.get()), PublicPem(key.get())};
}

std::optional<std::string> SignEd25519(std::string_view privatePem, std::string_view message) {
    Key key = ReadKey(privatePem, true);
    if (!key || EVP_PKEY_id(key.get()) != EVP_PKEY_ED25519) return std::nullopt;
    MdCtx ctx(EVP_MD_CTX_new());
    // No digest is named, because Ed25519 does its own hashing; for the same reason the whole
    // message goes into a single EVP_DigestSign call.
    if (EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) <= 0) return std::nullopt;
    std::string signature(64, '\0');
    // Goes in as the room available and comes back as the length written.
    size_t size = signature.size();
    if (EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(signature.data()), &size,
                       reinterpret_cast<const unsigned char*>(message.data()), message.size()) <= 0)
        return std::nullopt;
    signature.resize(size);
    return signature;
}

bool VerifyEd25519(std::string_view publicPem, std::string_view message, std::string_view signature) {
    Key key = ReadKey(publicPem, false);
    if (!key || EVP_PKEY_id(key.get()) != EVP_PKEY_ED25519) return false;
    MdCtx ctx(EVP_MD_CTX_new());
    if (EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) <= 0) return false;
    // Compared with 1 because a mismatch gives 0 and other errors may give a negative value, which
    // would convert to true.
    return EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.data()),
                            signature.size(), reinterpret_cast<const unsigned char*>(message.data()),
                            message.size()) == 1;
}

std::optional<Certificate> SelfSignedLoopbackCertificate() {
    Key key = NewKey(EVP_PKEY_EC);
    if (!key) return std::nullopt;
    Cert cert(X509_new());
    // The field counts from zero, so 2 means X.509 version 3, which the extensions below need.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
    // Starting an hour back lets a peer whose clock runs a little behind accept the certificate;
    // the whole span is 25 hours.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600);
    X509_set_pubkey(cert.get(), key.get());
    // The name still belongs to the certificate, so the entry is added in place and the pointer
    // must not be freed.
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"),
                               -1, -1, 0);
    X509_set_issuer_name(cert.get(), name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert.get(), cert.get(), nullptr, nullptr, 0);
    const std::pair<int, const char*> extensions[] = {
        {NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost"},
        {NID_basic_constraints, "critical,CA:TRUE"},
        {NID_key_usage, "critical,digitalSignature,keyCertSign"},
    };
    for (const auto& [nid, value] : extensions) {
        X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
        if (!ext) return std::nullopt;
        // The certificate takes a copy, so ext is still freed here.
        X509_add_ext(cert.get(), ext, -1);
        X509_EXTENSION_free(ext);
    }
    // Signing comes last because the signature covers the fields and extensions set above.
    if (X509_sign(cert.get(), key.get(), EVP_sha256()) <= 0) return std::nullopt;
    Bio bio(BIO_new(BIO_s_mem()));
    PEM_write_bio_X509(bio.get(), cert.get());
    return Certificate{BioText(bio.get()), PrivatePem(key.get())};
}

}  // namespace quillo::platform::crypto
