// The desktop implementation of crypto.h on OpenSSL 3's libcrypto. Hex and Base64 are our own code: OpenSSL's
// EVP_DecodeBlock counts padding as output and lets through text that should be refused.

#include "platform/crypto.h"

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/kdf.h>
#include <openssl/params.h>
#include <openssl/provider.h>
#include <openssl/rand.h>

#include <climits>
#include <cstdio>
#include <memory>

#include "platform/log.h"

namespace cr::crypto {
namespace {

template <auto Free>
struct Freer {
    template <class P>
    void operator()(P* p) const {
        Free(p);
    }
};
using LibCtxPtr = std::unique_ptr<OSSL_LIB_CTX, Freer<OSSL_LIB_CTX_free>>;
using ProviderPtr = std::unique_ptr<OSSL_PROVIDER, Freer<OSSL_PROVIDER_unload>>;
using MdPtr = std::unique_ptr<EVP_MD, Freer<EVP_MD_free>>;
using KdfPtr = std::unique_ptr<EVP_KDF, Freer<EVP_KDF_free>>;
using KdfCtxPtr = std::unique_ptr<EVP_KDF_CTX, Freer<EVP_KDF_CTX_free>>;
using CipherPtr = std::unique_ptr<EVP_CIPHER, Freer<EVP_CIPHER_free>>;
using CipherCtxPtr = std::unique_ptr<EVP_CIPHER_CTX, Freer<EVP_CIPHER_CTX_free>>;

constexpr std::size_t kDesBlock = 8;

// Drains this thread's OpenSSL error queue into one readable text, so a failure does not leave stale errors behind
// for the next caller either.
std::string OpenSslReason() {
    std::string reason;
    char buffer[256];
    while (unsigned long code = ERR_get_error()) {
        ERR_error_string_n(code, buffer, sizeof buffer);
        if (!reason.empty()) reason += "; ";
        reason += buffer;
    }
    return reason.empty() ? std::string("no detail from OpenSSL") : reason;
}

// Our own library context: DES lives only in the "legacy" provider, and a context with "legacy" alone has no MD5,
// SHA1, PBKDF2 or random source, so "default" is loaded beside it. A private context keeps this choice from leaking
// into whatever else in the process uses OpenSSL. The algorithms are fetched once; fetched objects may be shared
// between threads.
struct Library {
    // Members are released in reverse order: algorithms, then providers, then the context that holds them.
    LibCtxPtr ctx;
    ProviderPtr defaultProvider;
    ProviderPtr legacyProvider;
    MdPtr md5;
    KdfPtr pbkdf2;
    CipherPtr desCbc;
    std::string md5Missing;
    std::string pbkdf2Missing;
    std::string desMissing;

    Library() {
        // Initialising first registers OpenSSL's own clean-up before this object's destructor, so ours runs first.
        OPENSSL_init_crypto(0, nullptr);
        ctx.reset(OSSL_LIB_CTX_new());
        if (!ctx) {
            const std::string why = "cannot create an OpenSSL library context: " + OpenSslReason();
            md5Missing = pbkdf2Missing = desMissing = why;
            return;
        }
        defaultProvider.reset(OSSL_PROVIDER_load(ctx.get(), "default"));
        const std::string defaultWhy = defaultProvider ? "" : OpenSslReason();
        legacyProvider.reset(OSSL_PROVIDER_load(ctx.get(), "legacy"));
        const std::string legacyWhy = legacyProvider ? "" : OpenSslReason();

        md5.reset(EVP_MD_fetch(ctx.get(), "MD5", nullptr));
        if (!md5) md5Missing = Missing("MD5", defaultWhy);
        pbkdf2.reset(EVP_KDF_fetch(ctx.get(), "PBKDF2", nullptr));
        if (!pbkdf2) pbkdf2Missing = Missing("PBKDF2", defaultWhy);
        if (!legacyProvider) {
            desMissing = "DES needs OpenSSL's legacy provider, which could not be loaded (" + legacyWhy +
                         "); check that ossl-modules/legacy.so is installed or set OPENSSL_MODULES";
        } else {
            desCbc.reset(EVP_CIPHER_fetch(ctx.get(), "DES-CBC", nullptr));
            if (!desCbc) desMissing = Missing("DES-CBC", legacyWhy);
        }
        ERR_clear_error();
    }

    static std::string Missing(const char* algorithm, const std::string& providerWhy) {
        std::string why = std::string(algorithm) + " is not available from OpenSSL (" + OpenSslReason() + ")";
        if (!providerWhy.empty()) why += "; the provider failed to load: " + providerWhy;
        return why;
    }
};

const Library& Lib() {
    static const Library library;  // created on first use; C++ makes the creation thread-safe
    return library;
}

int Sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

int Nibble(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Names a rejected character so that the log line says what was wrong with a saved text.
std::string Describe(char c, std::size_t position) {
    const auto code = static_cast<unsigned char>(c);
    char buffer[64];
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v')
        std::snprintf(buffer, sizeof buffer, "white space (code %u) at position %zu", code, position);
    else if (code >= 0x21 && code < 0x7f)
        std::snprintf(buffer, sizeof buffer, "'%c' at position %zu", c, position);
    else
        std::snprintf(buffer, sizeof buffer, "byte 0x%02X at position %zu", code, position);
    return buffer;
}

Result<Bytes> RunDes(bool encrypt, std::span<const std::uint8_t> key8, std::span<const std::uint8_t> iv8,
                     std::span<const std::uint8_t> input) {
    const Library& lib = Lib();
    if (!lib.desCbc) return Result<Bytes>::Fail(lib.desMissing);
    if (key8.size() != kDesBlock)
        return Result<Bytes>::Fail("a DES key has 8 bytes, not " + std::to_string(key8.size()));
    if (iv8.size() != kDesBlock)
        return Result<Bytes>::Fail("a DES initialisation vector has 8 bytes, not " + std::to_string(iv8.size()));
    if (!encrypt && (input.empty() || input.size() % kDesBlock != 0))
        return Result<Bytes>::Fail("DES cipher text must be a whole number of 8-byte blocks, not " +
                                   std::to_string(input.size()) + " bytes");
    if (input.size() > static_cast<std::size_t>(INT_MAX) - kDesBlock)
        return Result<Bytes>::Fail("DES input of " + std::to_string(input.size()) + " bytes is too long");

    CipherCtxPtr cipher(EVP_CIPHER_CTX_new());
    if (!cipher || !EVP_CipherInit_ex2(cipher.get(), lib.desCbc.get(), key8.data(), iv8.data(), encrypt ? 1 : 0,
                                       nullptr))
        return Result<Bytes>::Fail("cannot set up DES-CBC: " + OpenSslReason());

    Bytes out(input.size() + kDesBlock);
    int written = 0;
    if (!input.empty() &&
        !EVP_CipherUpdate(cipher.get(), out.data(), &written, input.data(), static_cast<int>(input.size())))
        return Result<Bytes>::Fail("DES-CBC failed: " + OpenSslReason());
    int last = 0;
    if (!EVP_CipherFinal_ex(cipher.get(), out.data() + written, &last)) {
        if (encrypt) return Result<Bytes>::Fail("DES-CBC failed: " + OpenSslReason());
        ERR_clear_error();
        return Result<Bytes>::Fail("DES-CBC decryption failed: wrong key or damaged data (bad padding)");
    }
    out.resize(static_cast<std::size_t>(written) + static_cast<std::size_t>(last));
    return Result<Bytes>::Ok(std::move(out));
}

}  // namespace

std::array<std::uint8_t, 16> Md5(std::string_view data) {
    std::array<std::uint8_t, 16> digest{};
    const Library& lib = Lib();
    unsigned int size = 0;
    // MD5 cannot report a failure to its callers; an all-zero digest is a usable (if weak) key and the log says why.
    if (!lib.md5) {
        log::Line("MD5 unavailable, using a zero digest: " + lib.md5Missing);
    } else if (!EVP_Digest(data.data(), data.size(), digest.data(), &size, lib.md5.get(), nullptr) ||
               size != digest.size()) {
        log::Line("MD5 failed, using a zero digest: " + OpenSslReason());
        digest.fill(0);
    }
    return digest;
}

std::string HexUpper(std::span<const std::uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (std::uint8_t b : bytes) {
        text += kDigits[b >> 4];
        text += kDigits[b & 0x0f];
    }
    return text;
}

Result<Bytes> HexDecode(std::string_view hex) {
    if (hex.size() % 2 != 0)
        return Result<Bytes>::Fail("hex text has an odd number of digits (" + std::to_string(hex.size()) + ")");
    Bytes bytes;
    bytes.reserve(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int high = Nibble(hex[i]);
        const int low = Nibble(hex[i + 1]);
        if (high < 0) return Result<Bytes>::Fail("not a hex digit: " + Describe(hex[i], i));
        if (low < 0) return Result<Bytes>::Fail("not a hex digit: " + Describe(hex[i + 1], i + 1));
        bytes.push_back(static_cast<std::uint8_t>(high << 4 | low));
    }
    return Result<Bytes>::Ok(std::move(bytes));
}

Result<Bytes> Pbkdf2HmacSha1(std::string_view password, std::span<const std::uint8_t> salt, int iterations,
                             std::size_t length) {
    if (iterations < 1)
        return Result<Bytes>::Fail("PBKDF2 needs at least one iteration, not " + std::to_string(iterations));
    if (length == 0) return Result<Bytes>::Fail("PBKDF2 cannot derive a key of 0 bytes");
    const Library& lib = Lib();
    if (!lib.pbkdf2) return Result<Bytes>::Fail(lib.pbkdf2Missing);

    KdfCtxPtr kdf(EVP_KDF_CTX_new(lib.pbkdf2.get()));
    if (!kdf) return Result<Bytes>::Fail("cannot set up PBKDF2: " + OpenSslReason());
    // OpenSSL reads these buffers only; an empty password or salt still needs a valid address.
    static char empty[1] = {0};
    char* passwordData = password.empty() ? empty : const_cast<char*>(password.data());
    void* saltData = salt.empty() ? static_cast<void*>(empty) : const_cast<std::uint8_t*>(salt.data());
    std::uint64_t iter = static_cast<std::uint64_t>(iterations);
    // pkcs5 = 1 turns off SP 800-132's minimums (16-byte salt, 1000 iterations, 14-byte key): the saved record
    // derives an 8-byte key from an 8-byte salt, and the RFC 6070 checks use single iterations.
    int pkcs5 = 1;
    char digest[] = "SHA1";
    const OSSL_PARAM params[] = {
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_PASSWORD, passwordData, password.size()),
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_SALT, saltData, salt.size()),
        OSSL_PARAM_construct_uint64(OSSL_KDF_PARAM_ITER, &iter),
        OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, digest, 0),
        OSSL_PARAM_construct_int(OSSL_KDF_PARAM_PKCS5, &pkcs5),
        OSSL_PARAM_construct_end(),
    };
    Bytes key(length);
    if (!EVP_KDF_derive(kdf.get(), key.data(), key.size(), params))
        return Result<Bytes>::Fail("PBKDF2 failed: " + OpenSslReason());
    return Result<Bytes>::Ok(std::move(key));
}

Result<Bytes> DesCbcEncrypt(std::span<const std::uint8_t> key8, std::span<const std::uint8_t> iv8,
                            std::span<const std::uint8_t> plain) {
    return RunDes(true, key8, iv8, plain);
}

Result<Bytes> DesCbcDecrypt(std::span<const std::uint8_t> key8, std::span<const std::uint8_t> iv8,
                            std::span<const std::uint8_t> cipher) {
    return RunDes(false, key8, iv8, cipher);
}

Result<Bytes> RandomBytes(std::size_t n) {
    Bytes bytes(n);
    if (n == 0) return Result<Bytes>::Ok(std::move(bytes));
    // Without our context (it failed to come up) OpenSSL's default one still has a random source.
    if (RAND_bytes_ex(Lib().ctx.get(), bytes.data(), n, 0) != 1)
        return Result<Bytes>::Fail("no random bytes from OpenSSL: " + OpenSslReason());
    return Result<Bytes>::Ok(std::move(bytes));
}

std::string Base64Encode(std::span<const std::uint8_t> bytes) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t group = std::uint32_t{bytes[i]} << 16 | std::uint32_t{bytes[i + 1]} << 8 | bytes[i + 2];
        text += kAlphabet[group >> 18 & 63];
        text += kAlphabet[group >> 12 & 63];
        text += kAlphabet[group >> 6 & 63];
        text += kAlphabet[group & 63];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        std::uint32_t group = std::uint32_t{bytes[i]} << 16;
        if (rest == 2) group |= std::uint32_t{bytes[i + 1]} << 8;
        text += kAlphabet[group >> 18 & 63];
        text += kAlphabet[group >> 12 & 63];
        text += rest == 2 ? kAlphabet[group >> 6 & 63] : '=';
        text += '=';
    }
    return text;
}

Result<Bytes> Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0)
        return Result<Bytes>::Fail("base64 text length " + std::to_string(text.size()) + " is not a multiple of 4");
    std::size_t padding = 0;
    if (!text.empty() && text.back() == '=') ++padding;
    if (padding == 1 && text.size() >= 2 && text[text.size() - 2] == '=') ++padding;
    const std::size_t firstPad = text.size() - padding;

    Bytes bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        std::uint32_t group = 0;
        for (std::size_t j = i; j < i + 4; ++j) {
            int value = 0;
            if (text[j] == '=') {
                if (j < firstPad)
                    return Result<Bytes>::Fail("base64 '=' before the end at position " + std::to_string(j));
            } else {
                value = Sextet(text[j]);
                if (value < 0)
                    return Result<Bytes>::Fail("not a base64 character: " + Describe(text[j], j));
            }
            group = group << 6 | static_cast<std::uint32_t>(value);
        }
        bytes.push_back(static_cast<std::uint8_t>(group >> 16));
        bytes.push_back(static_cast<std::uint8_t>(group >> 8));
        bytes.push_back(static_cast<std::uint8_t>(group));
    }
    // The unused bits before the padding are not checked: encoders write zeros there, and like the common decoders
    // we accept a text whose only flaw is there rather than lose a save over it.
    bytes.resize(bytes.size() - padding);
    return Result<Bytes>::Ok(std::move(bytes));
}

Bytes ToBytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

std::string ToString(std::span<const std::uint8_t> bytes) { return std::string(bytes.begin(), bytes.end()); }

}  // namespace cr::crypto
