#pragma once
// The cipher behind the saved level record. A stored text is Base64 of an 8-byte initialisation vector
// followed by the DES-CBC (PKCS#7) encryption of the plain text; the DES key is the first 8 bytes of
// PBKDF2-HMAC-SHA1 over the password, salted with that vector. A fresh vector per write makes the same
// value look different every time it is stored.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace cr {

class IEncryption {
public:
    virtual ~IEncryption() = default;
    // Base64 text of the vector and the cipher text. Throws std::invalid_argument for an empty
    // password and std::runtime_error when the platform's primitives fail.
    virtual std::string Encrypt(std::string_view plainText, std::string_view password) const = 0;
    // True and the text, or false and an empty text. Damaged input, or a text written with another
    // password, is reported on standard output (the failure's own text); nothing is thrown.
    virtual bool TryDecrypt(std::string_view cipherText, std::string_view password, std::string& plainText) const = 0;
};

class DESEncryption final : public IEncryption {
public:
    static constexpr int Iterations = 1000;
    static constexpr std::size_t IV_SIZE = 8;
    using IV = std::array<std::uint8_t, IV_SIZE>;

    // Draws the vector from the system's random source.
    std::string Encrypt(std::string_view plainText, std::string_view password) const override;
    // With a given vector: known-answer checks and tests.
    std::string Encrypt(std::string_view plainText, std::string_view password, const IV& iv) const;
    bool TryDecrypt(std::string_view cipherText, std::string_view password, std::string& plainText) const override;
};

}  // namespace cr
