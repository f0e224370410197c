#pragma once
// MD5 of a byte string, worked out here rather than by OpenSSL: the save's keys are digests, and
// reading a save with no encrypted record then needs no OpenSSL set-up at start.

#include <array>
#include <cstdint>
#include <string_view>

namespace cr::crypto {

std::array<std::uint8_t, 16> PlainMd5(std::string_view data);

}  // namespace cr::crypto
