// The desktop implementation of crypto.h on OpenSSL 3's libcrypto. Hex and Base64 are our own code: OpenSSL's
// EVP_DecodeBlock counts padding as output and lets through text that should be refused.

#include "platform/store/crypto.h"
#include "platform/native/md5.h"

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/kdf.h>
#include <openssl/params.h>
#include <openssl/provider.h>
#include <openssl/rand.h>

#include <dlfcn.h>

#include <climits>
#include <cstdio>
#include <memory>
#include <utility>

#include "platform/log.h"

namespace cr::crypto {
namespace {

// libcrypto is opened the first time the game needs it (a level record to read or write), not when the
// game starts: most starts read a save with no record, and loading the library alone costs the first
// frame a couple of milliseconds. Every OpenSSL function used here is looked up then.
#define CR_OPENSSL_FUNCTIONS(X)                                                                                   \
    X(OPENSSL_init_crypto) X(ERR_get_error) X(ERR_error_string_n) X(ERR_clear_error) X(OSSL_LIB_CTX_new)          \
    X(OSSL_LIB_CTX_free) X(OSSL_PROVIDER_load) X(OSSL_PROVIDER_unload) X(EVP_KDF_fetch) X(EVP_KDF_free)         \
    X(EVP_KDF_CTX_new) X(EVP_KDF_CTX_free) X(EVP_KDF_derive) X(EVP_CIPHER_fetch) X(EVP_CIPHER_free)            \
    X(EVP_CIPHER_CTX_new) X(EVP_CIPHER_CTX_free) X(EVP_CipherInit_ex2) X(EVP_CipherUpdate) X(EVP_CipherFinal_ex) \
    X(OSSL_PARAM_construct_octet_string) X(OSSL_PARAM_construct_uint64) X(OSSL_PARAM_construct_utf8_string)     \
    X(OSSL_PARAM_construct_int) X(OSSL_PARAM_construct_end) X(RAND_bytes_ex)

constexpr const char* LIBCRYPTO = "libcrypto.so.3";

struct Api {
#define CR_POINTER(name) decltype(&::name) name = nullptr;
    CR_OPENSSL_FUNCTIONS(CR_POINTER)
#undef CR_POINTER
    std::string missing;  // why the library or one of its functions could not be had; empty when all are there
};

const Api& Loaded() {
    static const Api api = [] {
        Api a;
        // Kept open to the end: OpenSSL's own clean-up runs at exit.
        void* handle = dlopen(LIBCRYPTO, RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* why = dlerror();
            a.missing = std::string("cannot load ") + LIBCRYPTO + ": " + (why ? why : "no reason given");
            return a;
        }
#define CR_LOOKUP(name)                                                                  \
    a.name = reinterpret_cast<decltype(a.name)>(dlsym(handle, #name));                   \
    if (!a.name && a.missing.empty()) a.missing = std::string(LIBCRYPTO) + " has no " #name;
        CR_OPENSSL_FUNCTIONS(CR_LOOKUP)
#undef CR_LOOKUP
        return a;
    }();
    return api;
}


// Frees through the loaded library; a pointer to free was made by it, so it is loaded.
template <class T, auto Api::*Free>
struct Freer {
    void operator()(T* p) const { (Loaded().*Free)(p); }
};
using LibCtxPtr = std::unique_ptr<OSSL_LIB_CTX, Freer<OSSL_LIB_CTX, &Api::OSSL_LIB_CTX_free>>;
using ProviderPtr = std::unique_ptr<OSSL_PROVIDER, Freer<OSSL_PROVIDER, &Api::OSSL_PROVIDER_unload>>;
using KdfPtr = std::unique_ptr<EVP_KDF, Freer<EVP_KDF, &Api::EVP_KDF_free>>;
using KdfCtxPtr = std::unique_ptr<EVP_KDF_CTX, Freer<EVP_KDF_CTX, &Api::EVP_KDF_CTX_free>>;
using CipherPtr = std::unique_ptr<EVP_CIPHER, Freer<EVP_CIPHER, &Api::EVP_CIPHER_free>>;
using CipherCtxPtr = std::unique_ptr<EVP_CIPHER_CTX, Freer<EVP_CIPHER_CTX, &Api::EVP_CIPHER_CTX_free>>;

constexpr std::size_t DES_BLOCK = 8;

// Drains this thread's OpenSSL error queue into one readable text, so a failure does not leave stale errors behind
// for the next caller either.
std::string OpenSslReason() {
    std::string reason;
    char buffer[256];
    while (unsigned long code = Loaded().ERR_get_error()) {
        Loaded().ERR_error_string_n(code, buffer, sizeof buffer);
        if (!reason.empty()) reason += "; ";
        reason += buffer;
    }
    return reason.empty() ? std::string("no detail from OpenSSL") : reason;
}

// Our own library context: DES lives only in the "legacy" provider, and a context with "legacy" alone has no
// SHA1, PBKDF2 or random source, so "default" is loaded beside it. A private context keeps this choice from leaking
// into whatever else in the process uses OpenSSL. The algorithms are fetched once; fetched objects may be shared
// between threads.
struct Library {
    // Members are released in reverse order: algorithms, then providers, then the context that holds them.
    LibCtxPtr ctx;
    ProviderPtr defaultProvider;
    ProviderPtr legacyProvider;
    KdfPtr pbkdf2;
    CipherPtr desCbc;
    std::string pbkdf2Missing;
    std::string desMissing;

    Library() {
        if (const std::string& why = Loaded().missing; !why.empty()) {
            pbkdf2Missing = desMissing = why;
            return;
        }
        // Initialising first registers OpenSSL's own clean-up before this object's destructor, so ours runs first.
        // Without the system's openssl.cnf: it configures OpenSSL's default context, which nothing here uses (our
        // own context below reads no configuration), and reading it delayed the first frame of a start that
        // reads a level record.
        Loaded().OPENSSL_init_crypto(OPENSSL_INIT_NO_LOAD_CONFIG, nullptr);
        ctx.reset(Loaded().OSSL_LIB_CTX_new());
        if (!ctx) {
            const std::string why = "cannot create an OpenSSL library context: " + OpenSslReason();
            pbkdf2Missing = desMissing = why;
            return;
        }
        defaultProvider.reset(Loaded().OSSL_PROVIDER_load(ctx.get(), "default"));
        const std::string defaultWhy = defaultProvider ? "" : OpenSslReason();
        legacyProvider.reset(Loaded().OSSL_PROVIDER_load(ctx.get(), "legacy"));
        const std::string legacyWhy = legacyProvider ? "" : OpenSslReason();

        pbkdf2.reset(Loaded().EVP_KDF_fetch(ctx.get(), "PBKDF2", nullptr));
        if (!pbkdf2) pbkdf2Missing = Missing("PBKDF2", defaultWhy);
        if (!legacyProvider) {
            desMissing = "DES needs OpenSSL's legacy provider, which could not be loaded (" + legacyWhy +
                         "); check that ossl-modules/legacy.so is installed or set OPENSSL_MODULES";
        } else {
            desCbc.reset(Loaded().EVP_CIPHER_fetch(ctx.get(), "DES-CBC", nullptr));
            if (!desCbc) desMissing = Missing("DES-CBC", legacyWhy);
        }
        Loaded().ERR_clear_error();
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



// Names a rejected character so that the log line says what was wrong with a saved text.

Result<Bytes> RunDes(bool encrypt, std::span<const std::uint8_t> key8, std::span<const std::uint8_t> iv8,
                     std::span<const std::uint8_t> input) {
    const Library& lib = Lib();
    if (!lib.desCbc) return Result<Bytes>::Fail(lib.desMissing);
    if (key8.size() != DES_BLOCK)
        return Result<Bytes>::Fail("a DES key has 8 bytes, not " + std::to_string(key8.size()));
    if (iv8.size() != DES_BLOCK)
        return Result<Bytes>::Fail("a DES initialisation vector has 8 bytes, not " + std::to_string(iv8.size()));
    if (!encrypt && (input.empty() || input.size() % DES_BLOCK != 0))
        return Result<Bytes>::Fail("DES cipher text must be a whole number of 8-byte blocks, not " +
                                   std::to_string(input.size()) + " bytes");
    if (input.size() > static_cast<std::size_t>(INT_MAX) - DES_BLOCK)
        return Result<Bytes>::Fail("DES input of " + std::to_string(input.size()) + " bytes is too long");

    CipherCtxPtr cipher(Loaded().EVP_CIPHER_CTX_new());
    if (!cipher || !Loaded().EVP_CipherInit_ex2(cipher.get(), lib.desCbc.get(), key8.data(), iv8.data(), encrypt ? 1 : 0,
                                       nullptr))
        return Result<Bytes>::Fail("cannot set up DES-CBC: " + OpenSslReason());

    Bytes out(input.size() + DES_BLOCK);
    int written = 0;
    if (!input.empty() &&
        !Loaded().EVP_CipherUpdate(cipher.get(), out.data(), &written, input.data(), static_cast<int>(input.size())))
        return Result<Bytes>::Fail("DES-CBC failed: " + OpenSslReason());
    int last = 0;
    if (!Loaded().EVP_CipherFinal_ex(cipher.get(), out.data() + written, &last)) {
        if (encrypt) return Result<Bytes>::Fail("DES-CBC failed: " + OpenSslReason());
        Loaded().ERR_clear_error();
        return Result<Bytes>::Fail("DES-CBC decryption failed: wrong key or damaged data (bad padding)");
    }
    out.resize(static_cast<std::size_t>(written) + static_cast<std::size_t>(last));
    return Result<Bytes>::Ok(std::move(out));
}

}  // namespace

// Our own: a digest is all a save without an encrypted record needs, and OpenSSL's set-up (its
// providers, the legacy module) then waits until a record is read or written.
std::array<std::uint8_t, 16> Md5(std::string_view data) { return PlainMd5(data); }

Result<Bytes> Pbkdf2HmacSha1(std::string_view password, std::span<const std::uint8_t> salt, int iterations,
                             std::size_t length) {
    if (iterations < 1)
        return Result<Bytes>::Fail("PBKDF2 needs at least one iteration, not " + std::to_string(iterations));
    if (length == 0) return Result<Bytes>::Fail("PBKDF2 cannot derive a key of 0 bytes");
    const Library& lib = Lib();
    if (!lib.pbkdf2) return Result<Bytes>::Fail(lib.pbkdf2Missing);

    KdfCtxPtr kdf(Loaded().EVP_KDF_CTX_new(lib.pbkdf2.get()));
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
        Loaded().OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_PASSWORD, passwordData, password.size()),
        Loaded().OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_SALT, saltData, salt.size()),
        Loaded().OSSL_PARAM_construct_uint64(OSSL_KDF_PARAM_ITER, &iter),
        Loaded().OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, digest, 0),
        Loaded().OSSL_PARAM_construct_int(OSSL_KDF_PARAM_PKCS5, &pkcs5),
        Loaded().OSSL_PARAM_construct_end(),
    };
    Bytes key(length);
    if (!Loaded().EVP_KDF_derive(kdf.get(), key.data(), key.size(), params))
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
    const Library& lib = Lib();
    if (const std::string& why = Loaded().missing; !why.empty())
        return Result<Bytes>::Fail("no random bytes: " + why);
    // Without our context (it failed to come up) OpenSSL's default one still has a random source.
    if (Loaded().RAND_bytes_ex(lib.ctx.get(), bytes.data(), n, 0) != 1)
        return Result<Bytes>::Fail("no random bytes from OpenSSL: " + OpenSslReason());
    return Result<Bytes>::Ok(std::move(bytes));
}





}  // namespace cr::crypto
