#pragma once
// WAV files of the mix: 16-bit PCM, mono, written as the samples come (the sizes are filled in at the
// end), and read back for tests and measurements.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace cr {

class WavWriter {
public:
    WavWriter() = default;
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    bool Open(const std::filesystem::path& file, int rate, std::string& error);
    // Samples in -1..1; anything beyond is held at full scale.
    void Write(const float* samples, std::size_t count);
    // Fills in the sizes and closes. False when anything could not be written.
    bool Close(std::string& error);
    bool IsOpen() const { return file_ != nullptr; }
    std::uint64_t SamplesWritten() const { return written_; }

private:
    std::FILE* file_ = nullptr;
    std::uint64_t written_ = 0;
    bool failed_ = false;
    int rate_ = 0;
    std::vector<std::uint8_t> bytes_;  // reused by every Write
};

struct WavData {
    int rate = 0;
    int channels = 0;
    std::vector<float> samples;  // interleaved, -1..1 (16-bit PCM / 32768)
};

// Reads a 16-bit PCM WAV; nothing, with the reason, when it is something else.
std::optional<WavData> ReadWav(const std::filesystem::path& file, std::string& error);

}  // namespace cr
