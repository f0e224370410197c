/*
 * Stores each entry under its key's digest, encrypted with a password computed from two build
 * constants. Writes and reads share the digest, cipher and password, so changing one of them cuts
 * off entries already stored.
 */
#include "game/secure_prefs.h"

#include <exception>

#include "game/des_encryption.h"
#include "platform/store/crypto.h"
#include "platform/log.h"
#include "platform/store/prefs_store.h"

#ifndef CHROMARING_PASS_START
#error "CHROMARING_PASS_START (the save password's first character code) must be set by the build"
#endif
#ifndef CHROMARING_PASS_STEP
#error "CHROMARING_PASS_STEP (the step between the save password's character codes) must be set by the build"
#endif

namespace cr {
namespace {

const DESEncryption& Cipher() {
    static const DESEncryption CIPHER;
    return CIPHER;
}

}  // namespace

const std::array<char, SecurePrefs::PASS_LENGTH>& SecurePrefs::Pass() {
    static const std::array<char, PASS_LENGTH> PASS = [] {
        std::array<char, PASS_LENGTH> p{};
        int code = CHROMARING_PASS_START;
        // With a start of 40 and a step of 3, say, the codes run 40, 43, 46 and so on to 97.
        for (char& c : p) {
            c = static_cast<char>(code);
            code += CHROMARING_PASS_STEP;
        }
        return p;
    }();
    return PASS;
}

std::string SecurePrefs::GenerateMD5(std::string_view text) { return crypto::HexUpper(crypto::Md5(text)); }

void SecurePrefs::SetString(std::string_view key, std::string_view value) {
    std::string stored;
    // Encryption comes before the store is touched, so a failure leaves an earlier value in place.
    try {
        stored = Cipher().Encrypt(value, PassText());
    } catch (const std::exception& e) {
        log::Line("secure entry not written: " + std::string(e.what()));
        return;
    }
    store_.SetString(GenerateMD5(key), stored);
}

std::string SecurePrefs::GetString(std::string_view key) const {
    const std::string hashed = GenerateMD5(key);
    // A digest entry wins even when it does not decrypt; the plain entry is not tried then.
    if (store_.HasKey(hashed)) {
        std::string plain;
        Cipher().TryDecrypt(store_.GetString(hashed), PassText(), plain);  // empty when it does not decrypt
        return plain;
    }
    return store_.GetString(std::string(key));
}

std::string SecurePrefs::GetString(std::string_view key, std::string_view fallback) const {
    // HasKey looks only for the digest, so an entry stored in the clear gives the fallback here.
    return HasKey(key) ? GetString(key) : std::string(fallback);
}

bool SecurePrefs::HasKey(std::string_view key) const { return store_.HasKey(GenerateMD5(key)); }

bool SecurePrefs::Save() { return store_.Save(); }

}  // namespace cr
