#include "platform/random.h"

namespace cr {

std::uint32_t Random::Next() {
    ++draws_;
    return static_cast<std::uint32_t>(gen_());
}

float Random::Value() {
    // 24 bits fill a float's mantissa exactly; dividing by 2^24 - 1 makes both 0 and 1 reachable.
    return static_cast<float>(Next() >> 8) / 16777215.0f;
}

float Random::Range(float a, float b) { return a + (b - a) * Value(); }

int Random::Range(int a, int b) {
    if (b <= a) return a;
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
    // Multiply-shift maps 32 random bits onto the span without the bias of a modulo.
    const auto offset = (static_cast<std::uint64_t>(Next()) * span) >> 32;
    return static_cast<int>(a + static_cast<std::int64_t>(offset));
}

}  // namespace cr
