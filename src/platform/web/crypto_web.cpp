// The browser's implementation of crypto.h: the digests, the key derivation, DES and the random source come
// from crypto-js (bundled into the page) through a small JavaScript bridge; padding, hex and Base64 are our
// own code, the same as the desktop's, so both accept and refuse exactly the same saved texts. crypto-js's own
// PKCS#7 unpadding checks nothing, so the cipher runs without padding and the padding is added and checked
// here, as OpenSSL checks it.

#include "platform/store/crypto.h"

#include <emscripten.h>

#include <cstdio>
#include <cstdlib>

#include "platform/log.h"

namespace cr::crypto {
namespace {

constexpr std::size_t DES_BLOCK = 8;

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

Result<Bytes> Call(const char* op, std::span<const std::uint8_t> a, std::span<const std::uint8_t> b,
                   const std::string& c, int n, std::size_t expected) {
    char* raw = cr_crypto_call(op, HexLower(a).c_str(), HexLower(b).c_str(), c.c_str(), n);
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
    if (key8.size() != DES_BLOCK)
        return Result<Bytes>::Fail("a DES key has 8 bytes, not " + std::to_string(key8.size()));
    if (iv8.size() != DES_BLOCK)
        return Result<Bytes>::Fail("a DES initialisation vector has 8 bytes, not " + std::to_string(iv8.size()));
    if (!encrypt && (input.empty() || input.size() % DES_BLOCK != 0))
        return Result<Bytes>::Fail("DES cipher text must be a whole number of 8-byte blocks, not " +
                                   std::to_string(input.size()) + " bytes");
    if (encrypt) {
        // PKCS#7: 1 to 8 bytes, each holding the count, so a whole block of plain text gains a block.
        Bytes padded(input.begin(), input.end());
        const std::size_t pad = DES_BLOCK - input.size() % DES_BLOCK;
        padded.insert(padded.end(), pad, static_cast<std::uint8_t>(pad));
        const std::string data = HexLower(padded);
        return Call("des-encrypt", key8, iv8, data, 0, padded.size());
    }
    Result<Bytes> plain = Call("des-decrypt", key8, iv8, HexLower(input), 0, input.size());
    if (!plain) return plain;
    Bytes& p = *plain.value;
    const std::size_t pad = p.back();
    bool good = pad >= 1 && pad <= DES_BLOCK && pad <= p.size();
    for (std::size_t i = 0; good && i < pad; ++i) good = p[p.size() - 1 - i] == pad;
    if (!good) return Result<Bytes>::Fail("DES-CBC decryption failed: wrong key or damaged data (bad padding)");
    p.resize(p.size() - pad);
    return plain;
}



// Names a rejected character so that the log line says what was wrong with a saved text.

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





}  // namespace cr::crypto
