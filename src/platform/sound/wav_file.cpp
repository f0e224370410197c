/*
 * Turns float samples into a 16-bit mono WAV file and parses such files back into floats. Open
 * writes a header for zero samples, each Write appends converted samples, and Close goes back to
 * put in the final header. Write failures are only remembered in failed_ and come out of Close.
 * ReadWav walks the chunks until it meets the samples.
 */
#include "platform/sound/wav_file.h"

#include <algorithm>
#include <cmath>
#include <cerrno>
#include <cstring>

#include "platform/resources.h"

namespace cr {
namespace {

void Put16(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v & 0xFF);
    p[1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
}
void Put32(std::uint8_t* p, std::uint32_t v) {
    Put16(p, v & 0xFFFF);
    Put16(p + 2, v >> 16);
}
// Goes through uint8_t first, because a signed char of 0x80 or more would otherwise sign-extend
// over the upper bits. The caller makes sure both bytes exist.
std::uint32_t Get16(const std::string& s, std::size_t at) {
    return static_cast<std::uint8_t>(s[at]) | static_cast<std::uint32_t>(static_cast<std::uint8_t>(s[at + 1])) << 8;
}
std::uint32_t Get32(const std::string& s, std::size_t at) { return Get16(s, at) | Get16(s, at + 2) << 16; }

// The 44-byte header of a mono 16-bit PCM file holding `samples` samples.
void Header(std::uint8_t* h, int rate, std::uint64_t samples) {
    // Capped so that 36 + data still fits the 32-bit RIFF size; 48000 samples give 96000 here and
    // 96036 there.
    const auto data = static_cast<std::uint32_t>(std::min<std::uint64_t>(samples * 2, 0xFFFFFFFFull - 36));
    std::memcpy(h, "RIFF", 4);
    Put32(h + 4, 36 + data);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    Put32(h + 16, 16);
    Put16(h + 20, 1);  // PCM
    Put16(h + 22, 1);  // mono
    Put32(h + 24, static_cast<std::uint32_t>(rate));
    Put32(h + 28, static_cast<std::uint32_t>(rate) * 2);
    Put16(h + 32, 2);
    Put16(h + 34, 16);
    std::memcpy(h + 36, "data", 4);
    Put32(h + 40, data);
}

}  // namespace

WavWriter::~WavWriter() {
    std::string ignored;
    Close(ignored);
}

bool WavWriter::Open(const std::filesystem::path& file, int rate, std::string& error) {
    // Finishes a file still open from an earlier Open, so its header is completed and its handle
    // is not leaked.
    Close(error);
    file_ = std::fopen(file.string().c_str(), "wb");
    if (!file_) {
        error = "cannot write " + file.string() + ": " + std::strerror(errno);
        return false;
    }
    written_ = 0;
    failed_ = false;
    std::uint8_t h[44];
    Header(h, rate, 0);
    failed_ = std::fwrite(h, 1, sizeof h, file_) != sizeof h;
    rate_ = rate;
    return !failed_;
}

void WavWriter::Write(const float* samples, std::size_t count) {
    if (!file_) return;
    std::vector<std::uint8_t>& bytes = bytes_;
    bytes.resize(count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        // NaN would pass through clamp and has no defined rounding, so non-finite samples become
        // silence.
        const float x = std::isfinite(samples[i]) ? std::clamp(samples[i], -1.0f, 1.0f) : 0.0f;
        // Scaling by 32767 keeps +1 within int16_t; ReadWav divides by 32768, so a full-scale
        // sample returns as about 0.99997.
        const auto v = static_cast<std::int16_t>(std::lround(x * 32767.0f));
        Put16(&bytes[2 * i], static_cast<std::uint16_t>(v));
    }
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) failed_ = true;
    written_ += count;
}

bool WavWriter::Close(std::string& error) {
    if (!file_) return true;
    std::uint8_t h[44];
    Header(h, rate_, written_);
    if (std::fseek(file_, 0, SEEK_SET) != 0 || std::fwrite(h, 1, sizeof h, file_) != sizeof h) failed_ = true;
    // Closing flushes what is still buffered, so a failure here also means lost data.
    if (std::fclose(file_) != 0) failed_ = true;
    file_ = nullptr;
    if (failed_) error = "the sound record could not be written completely";
    return !failed_;
}

std::optional<WavData> ReadWav(const std::filesystem::path& file, std::string& error) {
    const std::optional<std::string> text = ReadFile(file, 1u << 30);
    if (!text) {
        error = "cannot read " + file.string();
        return std::nullopt;
    }
    const std::string& s = *text;
    if (s.size() < 12 || s.compare(0, 4, "RIFF") != 0 || s.compare(8, 4, "WAVE") != 0) {
        error = "not a WAV file";
        return std::nullopt;
    }
    WavData wav;
    int bits = 0, format = 0;
    for (std::size_t at = 12; at + 8 <= s.size();) {
        const std::string id = s.substr(at, 4);
        const std::size_t size = Get32(s, at + 4);
        const std::size_t body = at + 8;
        if (body + size > s.size()) {
            error = "the WAV file is cut short";
            return std::nullopt;
        }
        if (id == "fmt " && size >= 16) {
            format = static_cast<int>(Get16(s, body));
            wav.channels = static_cast<int>(Get16(s, body + 2));
            wav.rate = static_cast<int>(Get32(s, body + 4));
            bits = static_cast<int>(Get16(s, body + 14));
        } else if (id == "data") {
            // Both start at 0, so a data chunk that comes before any fmt chunk is refused here
            // too.
            if (format != 1 || bits != 16) {
                error = "only 16-bit PCM is read";
                return std::nullopt;
            }
            // Counts samples across all channels; an odd last byte is dropped.
            wav.samples.resize(size / 2);
            for (std::size_t i = 0; i < wav.samples.size(); ++i)
                wav.samples[i] = static_cast<float>(static_cast<std::int16_t>(Get16(s, body + 2 * i))) / 32768.0f;
            return wav;
        }
        // Chunks are padded to even length: a size of 5 moves on by 6.
        at = body + size + (size & 1);
    }
    error = "the WAV file has no samples";
    return std::nullopt;
}

}  // namespace cr
