#include "platform/sound/loudness.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace cr::loudness {
namespace {

constexpr double PI = 3.14159265358979323846;

// Mean square to LUFS for one channel.
double Lufs(double meanSquare) {
    return meanSquare > 0 ? -0.691 + 10.0 * std::log10(meanSquare) : -std::numeric_limits<double>::infinity();
}

std::vector<double> WeightedSquares(const float* x, std::size_t count, int rate) {
    KWeighting k(rate);
    std::vector<double> sq(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double v = k.Process(x[i]);
        sq[i] = v * v;
    }
    return sq;
}

// The modified Bessel function I0, for the Kaiser window.
double BesselI0(double x) {
    double sum = 1, term = 1;
    for (int k = 1; k < 40; ++k) {
        term *= (x / (2 * k)) * (x / (2 * k));
        sum += term;
    }
    return sum;
}

}  // namespace

// The filter's analogue prototypes (shelf at 1682 Hz, +4 dB; high-pass at 38 Hz) brought to the rate by
// the bilinear transform; at 48 kHz these are the coefficients the recommendation lists.
KWeighting::KWeighting(int rate) {
    const double fs = rate;
    {
        const double f0 = 1681.974450955533, g = 3.999843853973347, q = 0.7071752369554196;
        const double k = std::tan(PI * f0 / fs);
        const double vh = std::pow(10.0, g / 20.0);
        const double vb = std::pow(vh, 0.4996667741545416);
        const double a0 = 1.0 + k / q + k * k;
        shelf_ = {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
                  2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
    }
    {
        const double f0 = 38.13547087602444, q = 0.5003270373238773;
        const double k = std::tan(PI * f0 / fs);
        const double a0 = 1.0 + k / q + k * k;
        highPass_ = {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
    }
}

double KWeighting::Biquad::Process(double x) {
    const double y = b0 * x + z1;
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return y;
}

float KWeighting::Process(float x) { return static_cast<float>(highPass_.Process(shelf_.Process(x))); }

double MaxMomentary(const float* x, std::size_t count, int rate) {
    // Past the end the window only loses what it held, apart from the filter's ringing, which 20 ms of
    // silence takes in: a window reaching beyond that can only be quieter.
    const auto window = static_cast<std::size_t>(0.4 * rate);
    const std::size_t total = count + static_cast<std::size_t>(0.02 * rate);
    std::vector<float> recent(window, 0.0f);  // the squares in the window, as a ring
    KWeighting k(rate);
    double sum = 0, best = 0;
    for (std::size_t i = 0; i < total; ++i) {
        const float v = k.Process(i < count ? x[i] : 0.0f);
        const float square = v * v;
        float& slot = recent[i % window];
        sum += static_cast<double>(square) - slot;
        slot = square;
        best = std::max(best, sum);
    }
    return Lufs(best / static_cast<double>(window));
}

double Integrated(const float* x, std::size_t count, int rate) {
    const std::vector<double> sq = WeightedSquares(x, count, rate);
    const auto block = static_cast<std::size_t>(0.4 * rate), hop = block / 4;
    std::vector<double> blocks;
    for (std::size_t start = 0; start + block <= sq.size(); start += hop) {
        double sum = 0;
        for (std::size_t i = start; i < start + block; ++i) sum += sq[i];
        blocks.push_back(sum / static_cast<double>(block));
    }
    auto gatedMean = [&](double gate) {
        double sum = 0;
        std::size_t n = 0;
        for (double b : blocks)
            if (Lufs(b) > gate) {
                sum += b;
                ++n;
            }
        return n ? sum / static_cast<double>(n) : 0.0;
    };
    const double ungated = gatedMean(-70.0);
    if (ungated <= 0) return -std::numeric_limits<double>::infinity();
    return Lufs(gatedMean(Lufs(ungated) - 10.0));
}

double TruePeak(const float* x, std::size_t count) {
    // 8 phases of a Kaiser-windowed sinc 64 taps long: finer and longer than the limiter's own
    // detector, so measuring with it is a check rather than a copy.
    constexpr int PHASES = 8, HALF = 32;
    static const auto taps = [] {
        std::vector<double> t(PHASES * 2 * HALF);
        const double beta = 8.0;
        for (int p = 0; p < PHASES; ++p) {
            const double f = static_cast<double>(p) / PHASES;
            for (int i = 0; i < 2 * HALF; ++i) {
                const double d = (i - HALF + 1) - f;
                const double sinc = d == 0 ? 1.0 : std::sin(PI * d) / (PI * d);
                const double r = d / HALF;
                const double w = std::fabs(r) < 1 ? BesselI0(beta * std::sqrt(1 - r * r)) / BesselI0(beta) : 0.0;
                t[static_cast<std::size_t>(p * 2 * HALF + i)] = sinc * w;
            }
        }
        return t;
    }();
    static const double l1 = [] {
        double most = 0;
        for (int p = 0; p < PHASES; ++p) {
            double sum = 0;
            for (int i = 0; i < 2 * HALF; ++i) sum += std::fabs(taps[static_cast<std::size_t>(p * 2 * HALF + i)]);
            most = std::max(most, sum);
        }
        return most;
    }();
    const auto n = static_cast<std::ptrdiff_t>(count);
    // The loudest sample of each stretch of 2 * HALF bounds every point the filter makes from it, so
    // stretches that cannot beat the peak found so far are skipped without a doubt.
    constexpr std::ptrdiff_t SPAN = 2 * HALF;
    std::vector<double> spanMax(static_cast<std::size_t>(n / SPAN + 1), 0.0);
    for (std::ptrdiff_t i = 0; i < n; ++i) {
        double& m = spanMax[static_cast<std::size_t>(i / SPAN)];
        m = std::max(m, static_cast<double>(std::fabs(x[i])));
    }
    double peak = SamplePeak(x, count);
    for (std::ptrdiff_t c = 0; c < n; ++c) {
        const std::ptrdiff_t lo = std::max<std::ptrdiff_t>(0, c - HALF + 1) / SPAN;
        const std::ptrdiff_t hi = std::min(n - 1, c + HALF) / SPAN;
        double near = 0;
        for (std::ptrdiff_t b = lo; b <= hi; ++b) near = std::max(near, spanMax[static_cast<std::size_t>(b)]);
        if (near * l1 <= peak) continue;
        for (int p = 1; p < PHASES; ++p) {
            double v = 0;
            for (int i = 0; i < 2 * HALF; ++i) {
                const std::ptrdiff_t k = c - HALF + 1 + i;
                if (k >= 0 && k < n) v += taps[static_cast<std::size_t>(p * 2 * HALF + i)] * x[k];
            }
            peak = std::max(peak, std::fabs(v));
        }
    }
    return peak;
}

double SamplePeak(const float* x, std::size_t count) {
    double peak = 0;
    for (std::size_t i = 0; i < count; ++i) peak = std::max(peak, static_cast<double>(std::fabs(x[i])));
    return peak;
}

double ToDb(double gain) { return gain > 0 ? 20.0 * std::log10(gain) : -std::numeric_limits<double>::infinity(); }

}  // namespace cr::loudness
