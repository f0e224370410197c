/*
 * Encrypt and TryDecrypt are mirror images around DeriveKey: one writes the vector in front of the
 * cipher text, the other cuts it off again to derive the same key.
 */
#include "game/des_encryption.h"

#include <algorithm>
#include <stdexcept>

#include "platform/store/crypto.h"
#include "platform/log.h"

namespace cr {
namespace {

constexpr std::size_t KEY_SIZE = 8;

// Both directions must use the same iteration count, key size and salt; changing one makes texts
// already stored unreadable.
crypto::Result<crypto::Bytes> DeriveKey(std::string_view password, std::span<const std::uint8_t> iv) {
    return crypto::Pbkdf2HmacSha1(password, iv, DESEncryption::Iterations, KEY_SIZE);
}

}  // namespace

std::string DESEncryption::Encrypt(std::string_view plainText, std::string_view password) const {
    const crypto::Result<crypto::Bytes> random = crypto::RandomBytes(IV_SIZE);
    // The size is checked because the copy below fills a fixed array of IV_SIZE bytes.
    if (!random || random.value->size() != IV_SIZE)
        throw std::runtime_error("no initialisation vector: " + (random ? std::string("too few bytes") : random.error));
    IV iv{};
    std::copy(random.value->begin(), random.value->end(), iv.begin());
    return Encrypt(plainText, password, iv);
}

std::string DESEncryption::Encrypt(std::string_view plainText, std::string_view password, const IV& iv) const {
    if (password.empty()) throw std::invalid_argument("password");
    const crypto::Result<crypto::Bytes> key = DeriveKey(password, iv);
    if (!key) throw std::runtime_error("no DES key: " + key.error);
    const crypto::Result<crypto::Bytes> cipher = crypto::DesCbcEncrypt(*key.value, iv, crypto::ToBytes(plainText));
    if (!cipher) throw std::runtime_error(cipher.error);
    // The vector goes first and unencrypted, as TryDecrypt needs it before it has a key. Five
    // characters of text pad to 8 bytes, make 16 with the vector, and become 24 Base64 characters.
    crypto::Bytes out(iv.begin(), iv.end());
    out.insert(out.end(), cipher.value->begin(), cipher.value->end());
    return crypto::Base64Encode(out);
}

bool DESEncryption::TryDecrypt(std::string_view cipherText, std::string_view password, std::string& plainText) const {
    // Cleared first so that every early return leaves an empty text; cipherText must therefore not
    // be a view of the same string.
    plainText.clear();
    if (cipherText.empty() || password.empty()) return false;
    const crypto::Result<crypto::Bytes> raw = crypto::Base64Decode(cipherText);
    if (!raw) {
        log::StdOut(raw.error);
        return false;
    }
    // Taking the first 8 bytes of a shorter span would be undefined behaviour. Exactly 8 bytes
    // pass here and leave an empty cipher text for the decryption to judge.
    if (raw.value->size() < IV_SIZE) {
        log::StdOut("a stored text of " + std::to_string(raw.value->size()) +
                    " bytes is shorter than its 8-byte initialisation vector");
        return false;
    }
    const std::span<const std::uint8_t> all(*raw.value);
    const auto iv = all.first(IV_SIZE);
    const crypto::Result<crypto::Bytes> key = DeriveKey(password, iv);
    if (!key) {
        log::StdOut(key.error);
        return false;
    }
    const crypto::Result<crypto::Bytes> plain = crypto::DesCbcDecrypt(*key.value, iv, all.subspan(IV_SIZE));
    if (!plain) {
        log::StdOut(plain.error);
        return false;
    }
    plainText = crypto::ToString(*plain.value);
    return true;
}

}  // namespace cr
