// Text forms of bytes: hexadecimal and Base64. Plain code, the same for every crypto backend.
#include <cstdio>
#include <string>

#include "platform/store/crypto.h"

namespace cr::crypto {
namespace {

// Reverses the ALPHABET of Base64Encode: 'a' gives 26, '0' gives 52. '=' gives -1 like any other
// foreign character, so Base64Decode deals with padding before it asks here.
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

std::string Describe(char c, std::size_t position) {
    // Where char is signed, a byte such as 0xE9 would be negative and print as FFFFFFE9; the cast
    // keeps the codes within 0 to 255.
    const auto code = static_cast<unsigned char>(c);
    // The longest text, white space with a 20-digit position, needs 54 characters and the
    // terminator.
    char buffer[64];
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v')
        std::snprintf(buffer, sizeof buffer, "white space (code %u) at position %zu", code, position);
    else if (code >= 0x21 && code < 0x7f)
        std::snprintf(buffer, sizeof buffer, "'%c' at position %zu", c, position);
    else
        std::snprintf(buffer, sizeof buffer, "byte 0x%02X at position %zu", code, position);
    return buffer;
}

// Writes the high half of a byte first, so 0xAF becomes "AF". `digits` must hold 16 characters,
// indexed by value.
std::string Hex(std::span<const std::uint8_t> bytes, const char* digits) {
    std::string text;
    text.reserve(bytes.size() * 2);
    for (std::uint8_t b : bytes) {
        text += digits[b >> 4];
        text += digits[b & 0x0f];
    }
    return text;
}

}  // namespace

std::string HexUpper(std::span<const std::uint8_t> bytes) { return Hex(bytes, "0123456789ABCDEF"); }
std::string HexLower(std::span<const std::uint8_t> bytes) { return Hex(bytes, "0123456789abcdef"); }

// Takes both letter cases, even mixed. Empty text succeeds with no bytes, and an error gives none
// of the bytes decoded before it.
Result<Bytes> HexDecode(std::string_view hex) {
    if (hex.size() % 2 != 0)
        return Result<Bytes>::Fail("hex text has an odd number of digits (" + std::to_string(hex.size()) + ")");
    Bytes bytes;
    bytes.reserve(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int high = Nibble(hex[i]);
        const int low = Nibble(hex[i + 1]);
        // The halves are checked left to right, so the message names the first bad digit, and
        // before the shift, because a -1 would merge into a plausible byte.
        if (high < 0) return Result<Bytes>::Fail("not a hex digit: " + Describe(hex[i], i));
        if (low < 0) return Result<Bytes>::Fail("not a hex digit: " + Describe(hex[i + 1], i + 1));
        bytes.push_back(static_cast<std::uint8_t>(high << 4 | low));
    }
    return Result<Bytes>::Ok(std::move(bytes));
}

std::string Base64Encode(std::span<const std::uint8_t> bytes) {
    static constexpr char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    // Rounds up to whole groups of three: 4 bytes give 6 / 3 * 4 = 8 characters.
    text.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // Three bytes make 24 bits, read back as four 6-bit indices. "Man" is 0x4D616E, which
        // splits into 19, 22, 5 and 46, giving "TWFu".
        const std::uint32_t group = std::uint32_t{bytes[i]} << 16 | std::uint32_t{bytes[i + 1]} << 8 | bytes[i + 2];
        text += ALPHABET[group >> 18 & 63];
        text += ALPHABET[group >> 12 & 63];
        text += ALPHABET[group >> 6 & 63];
        text += ALPHABET[group & 63];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        // One byte left over gives two characters and "==", two give three and "=". "M" alone is
        // 0x4D0000: indices 19 and 16, so "TQ==".
        std::uint32_t group = std::uint32_t{bytes[i]} << 16;
        if (rest == 2) group |= std::uint32_t{bytes[i + 1]} << 8;
        text += ALPHABET[group >> 18 & 63];
        text += ALPHABET[group >> 12 & 63];
        text += rest == 2 ? ALPHABET[group >> 6 & 63] : '=';
        text += '=';
    }
    return text;
}

Result<Bytes> Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0)
        return Result<Bytes>::Fail("base64 text length " + std::to_string(text.size()) + " is not a multiple of 4");
    std::size_t padding = 0;
    // At most two '=' count as padding. A third one lies before firstPad and is refused below:
    // "====" fails at position 0.
    if (!text.empty() && text.back() == '=') ++padding;
    if (padding == 1 && text.size() >= 2 && text[text.size() - 2] == '=') ++padding;
    const std::size_t firstPad = text.size() - padding;

    Bytes bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        std::uint32_t group = 0;
        for (std::size_t j = i; j < i + 4; ++j) {
            // A padding '=' keeps this zero, so the group still fills 24 bits and the byte shifts
            // below hold.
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
        // Padded groups also yield three bytes here; the resize at the end cuts the surplus.
        // "TQ==" gives 4D 00 00, then loses two.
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

// Built from a range, so zero bytes are copied rather than ending the string.
std::string ToString(std::span<const std::uint8_t> bytes) { return std::string(bytes.begin(), bytes.end()); }

}  // namespace cr::crypto
