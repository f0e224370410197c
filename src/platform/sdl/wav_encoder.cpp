/*
 * Writes a 44-byte header, then the samples, byte by byte into one buffer reserved at full size.
 */
#include "platform/sdl/wav_encoder.h"

namespace cr::sdl {
namespace {

// WAV fields are little-endian whatever the machine.
void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    // Low byte first: 0x1234 goes out as 34, 12.
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
}
// The array holds four letters and the terminator, which isn't written; a tag of another length
// won't compile.
void PutTag(std::vector<std::uint8_t>& out, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

}  // namespace

std::vector<std::uint8_t> EncodeWav(const AudioClip& clip) {
    constexpr std::uint16_t CHANNELS = 1, BITS = 16;
    // A zero or negative rate falls back to 44100.
    const auto rate = static_cast<std::uint32_t>(clip.sampleRate > 0 ? clip.sampleRate : 44100);
    const auto dataBytes = static_cast<std::uint32_t>(clip.samples.size() * sizeof(std::int16_t));
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // Counts what follows this field, 44 - 8 header bytes plus data: 100 samples give 236.
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, CHANNELS);
    Put32(out, rate);
    // Bytes per second: 44100 gives 88200.
    Put32(out, rate * CHANNELS * BITS / 8);
    Put16(out, CHANNELS * BITS / 8);
    Put16(out, BITS);
    PutTag(out, "data");
    Put32(out, dataBytes);
    // The cast keeps the bit pattern, so -2 becomes 0xFFFE.
    for (std::int16_t s : clip.samples) Put16(out, static_cast<std::uint16_t>(s));
    return out;
}

}  // namespace cr::sdl
