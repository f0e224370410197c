#pragma once
// The game's two tunes as notes: a calm one for the menus and a driving one for play, read from the
// music file (resource "music"). Each track is one loop; times are in samples at the mixer's rate, so
// the loop is exactly as long every time round.
//
// The file: {"menu": TRACK, "play": TRACK}, a TRACK being
//   {"bpm": 80, "beats": 32, "volume": 1, "parts": [PART, ...]}
// and a PART {"instrument": "pad", "volume": 0.5, "every": 4, "notes": [[beat, beats, "A3 C4 E4", velocity], ...]}:
// each note starts at a beat of the loop and is held for a number of beats; several names make a chord;
// the velocity (0..1) is optional. With "every", the notes are a pattern of that many beats, repeated
// through the loop.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace cr::scene {

enum class Instrument { Pad, Keys, Pluck, Bass, Kick, Snare, Hat };

struct MusicNote {
    std::int64_t start = 0;   // sample of the loop it starts on
    std::int64_t length = 0;  // samples held
    float hz = 440;
    float velocity = 1;       // the part's volume included
    Instrument instrument = Instrument::Pad;
};

struct MusicTrack {
    std::string name;
    std::int64_t loopSamples = 0;
    std::vector<MusicNote> notes;  // by start
};

using MusicTracks = std::map<std::string, std::shared_ptr<const MusicTrack>, std::less<>>;

// The tracks of a music file. A problem gives no tracks and says what it is in `error`.
MusicTracks ReadMusic(std::string_view json, int rate, std::string& error);

}  // namespace cr::scene
