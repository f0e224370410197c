#pragma once
// The few cryptographic and encoding primitives the saved level record needs. Every call that can fail returns a
// Result with the reason instead of throwing or aborting: bad saved data must never stop the game. The desktop build
// implements this header with OpenSSL; another backend may implement it with something else.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cr::crypto {

using Bytes = std::vector<std::uint8_t>;

// A value, or the reason there is none.
template <class T>
struct Result {
    std::optional<T> value;
    std::string error;  // empty exactly when there is a value

    explicit operator bool() const { return value.has_value(); }

    static Result Ok(T v) { return Result{std::optional<T>(std::move(v)), {}}; }
    static Result Fail(std::string why) {
        if (why.empty()) why = "unknown failure";
        return Result{std::nullopt, std::move(why)};
    }
};

// MD5 digest of the bytes of data (which the game treats as UTF-8).
std::array<std::uint8_t, 16> Md5(std::string_view data);

// Two hex digits per byte, in order: upper case, lower case.
std::string HexUpper(std::span<const std::uint8_t> bytes);
std::string HexLower(std::span<const std::uint8_t> bytes);
// Reads hex digits of either case, two per byte; fails on an odd count or any other character.
Result<Bytes> HexDecode(std::string_view hex);

// PBKDF2 (RFC 2898) with HMAC-SHA1; length bytes of key. Fails when iterations < 1 or length is 0.
Result<Bytes> Pbkdf2HmacSha1(std::string_view password, std::span<const std::uint8_t> salt, int iterations,
                             std::size_t length);

// DES in CBC mode with PKCS#7 padding; key and IV are 8 bytes each. The output is always a whole number of
// 8-byte blocks, one more block than the plain text fills.
Result<Bytes> DesCbcEncrypt(std::span<const std::uint8_t> key8, std::span<const std::uint8_t> iv8,
                            std::span<const std::uint8_t> plain);
// Fails on a wrong key or damaged data (the padding does not check out) and on a length that is not a whole
// number of blocks.
Result<Bytes> DesCbcDecrypt(std::span<const std::uint8_t> key8, std::span<const std::uint8_t> iv8,
                            std::span<const std::uint8_t> cipher);

// n bytes from the system's cryptographic random source (initialisation vectors). n = 0 gives no bytes.
Result<Bytes> RandomBytes(std::size_t n);

// Standard alphabet with '=' padding, no line breaks.
std::string Base64Encode(std::span<const std::uint8_t> bytes);
// The exact bytes encoded. Fails on a length that is not a multiple of 4, characters outside the alphabet
// (white space included), and '=' anywhere but the last one or two places.
Result<Bytes> Base64Decode(std::string_view text);

// The bytes of a text, and the text of some bytes, unchanged (UTF-8 stays UTF-8).
Bytes ToBytes(std::string_view text);
std::string ToString(std::span<const std::uint8_t> bytes);

}  // namespace cr::crypto
