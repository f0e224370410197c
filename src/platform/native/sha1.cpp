/*
 * Computes SHA-1 over input fed in pieces, and builds keyed digests and password-derived keys on
 * top of it. Update gathers bytes into 64-byte blocks and hands each full one to Block, which
 * mixes it into state_; Finish sends its padding through Update too, then writes the state out
 * big-endian. HmacSha1 holds two states that have already absorbed the padded key, and Mac works
 * on copies of them, so one object serves many messages. PlainPbkdf2HmacSha1 relies on that,
 * calling Mac once per iteration for each 20 bytes of output.
 */
#include "platform/native/sha1.h"

#include <algorithm>
#include <cstring>

namespace cr::crypto {
namespace {

// n must stay within 1 to 31: at 0 the right shift would be by 32, which is undefined for a 32-bit
// value.
constexpr std::uint32_t Rotl(std::uint32_t v, int n) { return (v << n) | (v >> (32 - n)); }

constexpr std::size_t BLOCK = 64;

}  // namespace

Sha1::Sha1() : state_{0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u, 0xC3D2E1F0u} {}

void Sha1::Block(const std::uint8_t* block) {
    std::array<std::uint32_t, 80> w;
    for (std::size_t t = 0; t < 16; ++t)
        w[t] = static_cast<std::uint32_t>(block[t * 4]) << 24 | static_cast<std::uint32_t>(block[t * 4 + 1]) << 16 |
               static_cast<std::uint32_t>(block[t * 4 + 2]) << 8 | static_cast<std::uint32_t>(block[t * 4 + 3]);
    for (std::size_t t = 16; t < 80; ++t) w[t] = Rotl(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1);

    std::uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3], e = state_[4];
    for (std::size_t t = 0; t < 80; ++t) {
        std::uint32_t f, k;
        if (t < 20) {
            f = (b & c) | (~b & d);
            k = 0x5A827999u;
        } else if (t < 40) {
            f = b ^ c ^ d;
            k = 0x6ED9EBA1u;
        } else if (t < 60) {
            f = (b & c) | (b & d) | (c & d);
            k = 0x8F1BBCDCu;
        } else {
            f = b ^ c ^ d;
            k = 0xCA62C1D6u;
        }
        const std::uint32_t temp = Rotl(a, 5) + f + e + k + w[t];
        e = d;
        d = c;
        c = Rotl(b, 30);
        b = a;
        a = temp;
    }
    state_[0] += a;
    state_[1] += b;
    state_[2] += c;
    state_[3] += d;
    state_[4] += e;
}

void Sha1::Update(std::span<const std::uint8_t> data) {
    total_ += data.size();
    std::size_t i = 0;
    if (buffered_ > 0) {
        const std::size_t take = std::min(BLOCK - buffered_, data.size());
        std::memcpy(buffer_.data() + buffered_, data.data(), take);
        buffered_ += take;
        i = take;
        if (buffered_ < BLOCK) return;
        Block(buffer_.data());
        buffered_ = 0;
    }
    // The buffer is empty here, so whole blocks are hashed straight from the caller's bytes. With
    // 60 bytes buffered and 100 new ones, 4 complete the buffer, 64 are hashed in place and 32 are
    // kept for the next call.
    for (; i + BLOCK <= data.size(); i += BLOCK) Block(data.data() + i);
    if (i < data.size()) {
        buffered_ = data.size() - i;
        std::memcpy(buffer_.data(), data.data() + i, buffered_);
    }
}

Sha1Digest Sha1::Finish() {
    // Taken before the padding goes in, because Update adds the padding to total_ as well.
    const std::uint64_t bits = total_ * 8;
    // A 1 bit, zeros up to 56 bytes into a block, then the length in bits, big-endian.
    std::array<std::uint8_t, BLOCK + 8> pad{};
    pad[0] = 0x80;
    // Counts the 0x80 byte too, so it is at least 1. With 55 bytes buffered it is 1 and the length
    // ends this block; with 56 it is 64, the length ends the next block, and pad is filled to its
    // full 72 bytes.
    const std::size_t zeros = (buffered_ < 56 ? 56 - buffered_ : 120 - buffered_);
    for (int i = 0; i < 8; ++i) pad[zeros + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(bits >> (56 - 8 * i));
    Update(std::span(pad.data(), zeros + 8));
    Sha1Digest digest;
    for (std::size_t i = 0; i < 5; ++i)
        for (std::size_t j = 0; j < 4; ++j) digest[i * 4 + j] = static_cast<std::uint8_t>(state_[i] >> (24 - 8 * j));
    return digest;
}

Sha1Digest Sha1Of(std::span<const std::uint8_t> data) {
    Sha1 sha;
    sha.Update(data);
    return sha.Finish();
}

HmacSha1::HmacSha1(std::span<const std::uint8_t> key) {
    // A key longer than a block is replaced by its digest (RFC 2104).
    std::array<std::uint8_t, BLOCK> block{};
    if (key.size() > BLOCK) {
        const Sha1Digest digest = Sha1Of(key);
        std::memcpy(block.data(), digest.data(), digest.size());
    } else if (!key.empty()) {
        std::memcpy(block.data(), key.data(), key.size());
    }
    std::array<std::uint8_t, BLOCK> pad;
    for (std::size_t i = 0; i < BLOCK; ++i) pad[i] = block[i] ^ 0x36;
    // The pad is exactly one block, so it is compressed at once and nothing stays buffered.
    inner_.Update(pad);
    for (std::size_t i = 0; i < BLOCK; ++i) pad[i] = block[i] ^ 0x5c;
    outer_.Update(pad);
}

Sha1Digest HmacSha1::Mac(std::span<const std::uint8_t> message) const {
    Sha1 inner = inner_;
    inner.Update(message);
    const Sha1Digest innerDigest = inner.Finish();
    Sha1 outer = outer_;
    outer.Update(innerDigest);
    return outer.Finish();
}

std::vector<std::uint8_t> PlainPbkdf2HmacSha1(std::span<const std::uint8_t> password,
                                              std::span<const std::uint8_t> salt, int iterations,
                                              std::size_t length) {
    const HmacSha1 prf(password);
    std::vector<std::uint8_t> key;
    key.reserve(length);
    std::vector<std::uint8_t> first(salt.begin(), salt.end());
    first.resize(salt.size() + 4);
    // Block numbers start at 1 and follow the salt as four big-endian bytes. A length of 0 skips
    // the loop and gives an empty key.
    for (std::uint32_t index = 1; key.size() < length; ++index) {
        for (int i = 0; i < 4; ++i) first[salt.size() + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(index >> (24 - 8 * i));
        Sha1Digest u = prf.Mac(first);
        Sha1Digest t = u;
        // Starts at 1 because the Mac over the salt was the first iteration.
        for (int round = 1; round < iterations; ++round) {
            u = prf.Mac(u);
            for (std::size_t i = 0; i < t.size(); ++i) t[i] ^= u[i];
        }
        // The last block may be cut short: a length of 24 takes 20 bytes, then 4.
        const std::size_t take = std::min(t.size(), length - key.size());
        key.insert(key.end(), t.begin(), t.begin() + static_cast<std::ptrdiff_t>(take));
    }
    return key;
}

}  // namespace cr::crypto
