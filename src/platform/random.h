#pragma once
// The game's one source of chance. Three kinds of draw, all from one generator, so a seed replays a run.
// The arithmetic is our own (not <random>'s distributions) so every standard library draws the same numbers.

#include <cstdint>
#include <random>

namespace cr {

class Random {
public:
    explicit Random(std::uint32_t seed = 1) : gen_(seed) {}

    void Seed(std::uint32_t seed) {
        gen_.seed(seed);
        draws_ = 0;
    }
    // A float in [0, 1], both ends included.
    float Value();
    // A float in [a, b], both ends included.
    float Range(float a, float b);
    // An integer in [a, b): b is never drawn. Gives a when the range is empty.
    int Range(int a, int b);

    std::uint64_t Draws() const { return draws_; }

private:
    std::uint32_t Next();

    std::mt19937 gen_;
    std::uint64_t draws_ = 0;
};

}  // namespace cr
