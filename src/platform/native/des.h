#pragma once
// DES (FIPS 46-3) in CBC mode with PKCS#7 padding, worked out here: the saved level record is sealed with it,
// and OpenSSL keeps DES only in its legacy provider, whose loading cost the first frame of a returning
// player's start.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace cr::crypto {

// One key's sixteen round keys, made once and used for every block.
class Des {
public:
    explicit Des(std::span<const std::uint8_t, 8> key);
    std::uint64_t Encrypt(std::uint64_t block) const;
    std::uint64_t Decrypt(std::uint64_t block) const;

private:
    std::uint64_t Rounds(std::uint64_t block, bool backwards) const;
    std::array<std::uint64_t, 16> roundKeys_{};  // 48 bits each
};

// The plain text padded to whole blocks, always with at least one byte of padding.
std::vector<std::uint8_t> PlainDesCbcEncrypt(std::span<const std::uint8_t, 8> key, std::span<const std::uint8_t, 8> iv,
                                             std::span<const std::uint8_t> plain);
// Nothing when the padding does not check out (a wrong key or damaged data). The cipher text must be a
// whole, non-zero number of blocks; the caller checks.
std::optional<std::vector<std::uint8_t>> PlainDesCbcDecrypt(std::span<const std::uint8_t, 8> key,
                                                            std::span<const std::uint8_t, 8> iv,
                                                            std::span<const std::uint8_t> cipher);

}  // namespace cr::crypto
