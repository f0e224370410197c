// The browser's implementation of crypto.h: the digests, the key derivation, DES and the random source come
// from crypto-js (bundled into the page) through a small JavaScript bridge; padding, hex and Base64 are our
// own code, the same as the desktop's, so both accept and refuse exactly the same saved texts. crypto-js's own
// PKCS#7 unpadding checks nothing, so the cipher runs without padding and the padding is added and checked
// here, as OpenSSL checks it.

#include "platform/crypto.h"

#include <emscripten.h>

#include <cstdio>
#include <cstdlib>

#include "platform/log.h"

namespace cr::crypto {
namespace {

constexpr std::size_t kDesBlock = 8;

// Every bridge call takes and gives bytes as hex text and answers with a malloc'd string: the hex of the
// result, or "!" and the reason. `c` is a third byte string, or the iteration count for "pbkdf2"; `n` the
// number of bytes asked for.
// clang-format off
EM_JS(char*, cr_crypto_call, (const char* op, const char* a, const char* b, const char* c, int n), {
    var answer;
    try {
        if (typeof CryptoJS === "undefined") throw new Error("crypto-js is not loaded");
        var C = CryptoJS;
        var hex = C.enc.Hex;
        var name = UTF8ToString(op);
        var A = hex.parse(UTF8ToString(a)), B = hex.parse(UTF8ToString(b));
        var D = name === "pbkdf2" ? null : hex.parse(UTF8ToString(c));
        var out;
        if (name === "md5") {
            out = C.MD5(A);
        } else if (name === "pbkdf2") {
            out = C.PBKDF2(A, B, {keySize: Math.ceil(n / 4), iterations: UTF8ToString(c) | 0, hasher: C.algo.SHA1});
            out.sigBytes = n;
        } else if (name === "des-encrypt" || name === "des-decrypt") {
            var options = {iv: B, mode: C.mode.CBC, padding: C.pad.NoPadding};
            out = name === "des-encrypt" ? C.DES.encrypt(D, A, options).ciphertext
                                         : C.DES.decrypt(C.lib.CipherParams.create({ciphertext: D}), A, options);
        } else if (name === "random") {
            out = C.lib.WordArray.random(n);
            out.sigBytes = n;
        } else {
            throw new Error("no crypto operation " + name);
        }
        answer = hex.stringify(out);
    } catch (e) {
        answer = "!" + (e && e.message ? e.message : String(e));
    }
    var size = lengthBytesUTF8(answer) + 1;
    var p = _malloc(size);
    stringToUTF8(answer, p, size);
    return p;
});
// clang-format on

std::string LowerHex(std::span<const std::uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (std::uint8_t b : bytes) {
        text += kDigits[b >> 4];
        text += kDigits[b & 0x0f];
    }
    return text;
}

Result<Bytes> Call(const char* op, std::span<const std::uint8_t> a, std::span<const std::uint8_t> b,
                   const std::string& c, int n, std::size_t expected) {
    char* raw = cr_crypto_call(op, LowerHex(a).c_str(), LowerHex(b).c_str(), c.c_str(), n);
    std::string answer = raw ? raw : "!no answer from the page";
    std::free(raw);
    if (!answer.empty() && answer[0] == '!') return Result<Bytes>::Fail(std::string(op) + " failed in crypto-js: " + answer.substr(1));
    Result<Bytes> bytes = HexDecode(answer);
    if (!bytes) return Result<Bytes>::Fail(std::string(op) + ": crypto-js gave no bytes: " + bytes.error);
    if (bytes.value->size() != expected)
        return Result<Bytes>::Fail(std::string(op) + ": crypto-js gave " + std::to_string(bytes.value->size()) +
                                   " bytes, not " + std::to_string(expected));
    return bytes;
}

std::span<const std::uint8_t> BytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

Result<Bytes> RunDes(bool encrypt, std::span<const std::uint8_t> key8, std::span<const std::uint8_t> iv8,
                     std::span<const std::uint8_t> input) {
    if (key8.size() != kDesBlock)
        return Result<Bytes>::Fail("a DES key has 8 bytes, not " + std::to_string(key8.size()));
    if (iv8.size() != kDesBlock)
        return Result<Bytes>::Fail("a DES initialisation vector has 8 bytes, not " + std::to_string(iv8.size()));
    if (!encrypt && (input.empty() || input.size() % kDesBlock != 0))
        return Result<Bytes>::Fail("DES cipher text must be a whole number of 8-byte blocks, not " +
                                   std::to_string(input.size()) + " bytes");
    if (encrypt) {
        // PKCS#7: 1 to 8 bytes, each holding the count, so a whole block of plain text gains a block.
        Bytes padded(input.begin(), input.end());
        const std::size_t pad = kDesBlock - input.size() % kDesBlock;
        padded.insert(padded.end(), pad, static_cast<std::uint8_t>(pad));
        const std::string data = LowerHex(padded);
        return Call("des-encrypt", key8, iv8, data, 0, padded.size());
    }
    Result<Bytes> plain = Call("des-decrypt", key8, iv8, LowerHex(input), 0, input.size());
    if (!plain) return plain;
    Bytes& p = *plain.value;
    const std::size_t pad = p.back();
    bool good = pad >= 1 && pad <= kDesBlock && pad <= p.size();
    for (std::size_t i = 0; good && i < pad; ++i) good = p[p.size() - 1 - i] == pad;
    if (!good) return Result<Bytes>::Fail("DES-CBC decryption failed: wrong key or damaged data (bad padding)");
    p.resize(p.size() - pad);
    return plain;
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

}  // namespace

std::array<std::uint8_t, 16> Md5(std::string_view data) {
    std::array<std::uint8_t, 16> digest{};
    // MD5 cannot report a failure to its callers; an all-zero digest is a usable (if weak) key and the log says why.
    const Result<Bytes> r = Call("md5", BytesOf(data), {}, "", 0, digest.size());
    if (!r) {
        log::Line("MD5 failed, using a zero digest: " + r.error);
        return digest;
    }
    std::copy(r.value->begin(), r.value->end(), digest.begin());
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
    if (length > (1u << 20)) return Result<Bytes>::Fail("PBKDF2 key of " + std::to_string(length) + " bytes is too long");
    return Call("pbkdf2", BytesOf(password), salt, std::to_string(iterations), static_cast<int>(length), length);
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
    if (n == 0) return Result<Bytes>::Ok(Bytes{});
    if (n > (1u << 20)) return Result<Bytes>::Fail("no more than 1 MiB of random bytes at once, not " + std::to_string(n));
    return Call("random", {}, {}, "", static_cast<int>(n), n);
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
