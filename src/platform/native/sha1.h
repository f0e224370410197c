#pragma once
// SHA-1, HMAC-SHA1 and PBKDF2-HMAC-SHA1 worked out here: the level record's key is derived with them, and
// doing it ourselves keeps OpenSSL (its loading, providers and fetches) out of a start that reads a record.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace cr::crypto {

using Sha1Digest = std::array<std::uint8_t, 20>;

// A running digest: feed bytes in any pieces, then Finish once.
class Sha1 {
public:
    Sha1();
    void Update(std::span<const std::uint8_t> data);
    Sha1Digest Finish();

private:
    friend class HmacSha1;
    void Block(const std::uint8_t* block);
    std::array<std::uint32_t, 5> state_;
    std::array<std::uint8_t, 64> buffer_{};
    std::size_t buffered_ = 0;
    std::uint64_t total_ = 0;  // bytes fed so far
};

Sha1Digest Sha1Of(std::span<const std::uint8_t> data);

// HMAC keyed once; each Mac starts from the saved inner and outer states, so a key used many times (PBKDF2's
// rounds) is hashed into them only once.
class HmacSha1 {
public:
    explicit HmacSha1(std::span<const std::uint8_t> key);
    Sha1Digest Mac(std::span<const std::uint8_t> message) const;

private:
    Sha1 inner_, outer_;
};

// RFC 2898 with HMAC-SHA1; the caller checks iterations >= 1.
std::vector<std::uint8_t> PlainPbkdf2HmacSha1(std::span<const std::uint8_t> password,
                                              std::span<const std::uint8_t> salt, int iterations,
                                              std::size_t length);

}  // namespace cr::crypto
