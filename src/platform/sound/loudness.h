#pragma once
// Loudness and peaks measured the way broadcasters do (ITU-R BS.1770): the K-weighted mean square in
// LUFS, and the true peak between samples. The game sets its clips' levels with these, and the tests
// and the sound record are judged by them.

#include <cstddef>
#include <vector>

namespace cr::loudness {

// The K-weighting filter (a high shelf for the head, a high-pass for the ear) at any rate.
class KWeighting {
public:
    explicit KWeighting(int rate);
    float Process(float x);

private:
    struct Biquad {
        double b0, b1, b2, a1, a2;
        double z1 = 0, z2 = 0;
        double Process(double x);
    };
    Biquad shelf_, highPass_;
};

// The loudest 400 ms window (momentary loudness, LUFS): how loud one event sounds. Silence before and
// after counts, so a sound shorter than the window is judged over the whole window. -inf for silence.
double MaxMomentary(const float* x, std::size_t count, int rate);
// Integrated loudness with the absolute (-70) and relative (-10) gates: how loud a stretch sounds.
double Integrated(const float* x, std::size_t count, int rate);
// The highest peak, between samples included (8 times oversampled), as a gain (1: full scale).
double TruePeak(const float* x, std::size_t count);
double SamplePeak(const float* x, std::size_t count);

inline double MaxMomentary(const std::vector<float>& x, int rate) { return MaxMomentary(x.data(), x.size(), rate); }
inline double Integrated(const std::vector<float>& x, int rate) { return Integrated(x.data(), x.size(), rate); }
inline double TruePeak(const std::vector<float>& x) { return TruePeak(x.data(), x.size()); }

double ToDb(double gain);

}  // namespace cr::loudness
