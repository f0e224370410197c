/*
 * Turns the text of a music file into tracks whose notes are timed in samples, ready for
 * MusicStream to play. ReadMusic parses the JSON and gives each member of the top object to
 * ReadTrack, which checks values as it reads them, converts beats to samples, writes out repeated
 * patterns as single notes and sorts the result. The small helpers let absent or mistyped members
 * be tested without exceptions. The first problem ends the whole read, and tracks already finished
 * are dropped with it.
 */
#include "scene/music_track.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "scene/synth.h"

namespace cr::scene {
namespace {

using nlohmann::json;

constexpr std::pair<std::string_view, Instrument> INSTRUMENTS[] = {
    {"pad", Instrument::Pad},   {"keys", Instrument::Keys},   {"pluck", Instrument::Pluck}, {"bass", Instrument::Bass},
    {"kick", Instrument::Kick}, {"snare", Instrument::Snare}, {"hat", Instrument::Hat},
};

// The type is tested first because get<double>() throws on a value that is not a number, such as
// the null Member returns.
bool Positive(const json& j) { return j.is_number() && j.get<double>() > 0; }

// The words of a note's names, split where a stream's >> would split them (the C locale's white space);
// a stream per note was a tenth of reading the file, which every start does.
std::vector<std::string_view> Words(std::string_view text) {
    constexpr std::string_view SPACE = " \t\n\v\f\r";
    std::vector<std::string_view> words;
    for (std::size_t at = text.find_first_not_of(SPACE); at != std::string_view::npos;
         at = text.find_first_not_of(SPACE, at)) {
        // The last word has no space after it, so npos is cut to the text's size: "A3 C4" gives
        // ends 2 and 5. The views point into the caller's text, which must outlive them.
        const std::size_t end = std::min(text.find_first_of(SPACE, at), text.size());
        words.push_back(text.substr(at, end - at));
        at = end;
    }
    return words;
}

// A member of an object, or null: never throws, whatever the file holds.
const json& Member(const json& o, const char* key) {
    // Static, so the reference returned for an absent member stays valid after the call.
    static const json none;
    if (!o.is_object()) return none;
    const auto it = o.find(key);
    return it != o.end() ? *it : none;
}

// A number member, the fallback when absent; false when it is there but not a number.
bool NumberOr(const json& o, const char* key, double fallback, double& out) {
    const json& j = Member(o, key);
    out = j.is_number() ? j.get<double>() : fallback;
    // An explicit null in the file counts as absent and takes the fallback.
    return j.is_null() || j.is_number();
}

// One track, or an error naming what is wrong with it.
bool ReadTrack(const std::string& name, const json& t, int rate, MusicTrack& track, std::string& error) {
    const std::string where = "music track '" + name + "'";
    if (!Positive(Member(t, "bpm")) || !Positive(Member(t, "beats"))) {
        error = where + ": needs a bpm and a number of beats above 0";
        return false;
    }
    double trackVolume = 1;
    if (!NumberOr(t, "volume", 1.0, trackVolume)) {
        error = where + ": volume must be a number";
        return false;
    }
    // Indexing a const object needs the key to exist, which the bpm and beats check above has
    // settled. At 48000 samples a second and 80 bpm a beat is 36000 samples.
    const double perBeat = 60.0 * rate / t["bpm"].get<double>();
    const double beats = t["beats"].get<double>();
    track.name = name;
    track.loopSamples = std::llround(beats * perBeat);
    const json& parts = Member(t, "parts");
    if (!parts.is_array()) {
        error = where + ": parts must be a list";
        return false;
    }
    for (std::size_t p = 0; p < parts.size(); ++p) {
        const json& part = parts[p];
        const std::string at = where + ", part " + std::to_string(p + 1);
        const json& instrument = Member(part, "instrument");
        const std::string kind = instrument.is_string() ? instrument.get<std::string>() : std::string();
        const auto found = std::find_if(std::begin(INSTRUMENTS), std::end(INSTRUMENTS),
                                        [&](const auto& e) { return e.first == kind; });
        if (found == std::end(INSTRUMENTS)) {
            error = at + ": no instrument '" + kind + "'";
            return false;
        }
        double volume = 1, every = 0;
        const json& notes = Member(part, "notes");
        if (!NumberOr(part, "volume", 1.0, volume) || !NumberOr(part, "every", 0.0, every) || !notes.is_array() ||
            every < 0) {
            error = at + ": volume and every are numbers, notes a list";
            return false;
        }
        // Only whole repeats fit: 32 beats with a pattern of 5 give 6. The small addition saves a
        // repeat when division lands just under a whole number, as 0.3 / 0.1 does.
        const int repeats = every > 0 ? static_cast<int>(std::floor(beats / every + 1e-9)) : 1;
        for (const json& n : notes) {
            // The size is tested before any element is read, since indexing a const array past its
            // end is undefined.
            if (!n.is_array() || n.size() < 3 || !n[0].is_number() || !Positive(n[1]) || !n[2].is_string() ||
                (n.size() > 3 && !n[3].is_number())) {
                error = at + ": a note is [beat, beats, \"names\", velocity], not " + n.dump();
                return false;
            }
            const double beat = n[0].get<double>(), held = n[1].get<double>();
            const double velocity = n.size() > 3 ? n[3].get<double>() : 1.0;
            // Only the start is limited; a note may be held beyond the pattern or the loop.
            if (beat < 0 || beat >= (every > 0 ? every : beats)) {
                error = at + ": the note " + n.dump() + " starts outside the loop";
                return false;
            }
            for (const std::string_view noteName : Words(n[2].get_ref<const std::string&>())) {
                const int midi = synth::NoteNumber(noteName);
                if (midi < 0 || midi > 127) {
                    error = at + ": no note '" + std::string(noteName) + "'";
                    return false;
                }
                for (int r = 0; r < repeats; ++r) {
                    MusicNote note;
                    // Rounded once from the full beat position, so rounding errors do not add up
                    // over the repeats.
                    note.start = std::llround((beat + r * every) * perBeat);
                    note.length = std::max<std::int64_t>(1, std::llround(held * perBeat));
                    note.hz = static_cast<float>(synth::NoteFrequency(midi));
                    note.velocity = static_cast<float>(velocity * volume * trackVolume);
                    note.instrument = found->second;
                    track.notes.push_back(note);
                }
            }
        }
    }
    // MusicStream::Render walks the notes with one forward index, so they must be in start order.
    // Stable, so notes on the same sample keep the file's order; a note's index also seeds its
    // noise.
    std::stable_sort(track.notes.begin(), track.notes.end(),
                     [](const MusicNote& a, const MusicNote& b) { return a.start < b.start; });
    return true;
}

}  // namespace

MusicTracks ReadMusic(std::string_view text, int rate, std::string& error) {
    // With exceptions off, broken syntax yields a discarded value, which the object check below
    // rejects too.
    const json doc = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!doc.is_object()) {
        error = "the music file is not a JSON object";
        return {};
    }
    MusicTracks tracks;
    for (const auto& [name, t] : doc.items()) {
        auto track = std::make_shared<MusicTrack>();
        if (!ReadTrack(name, t, rate, *track, error)) return {};
        tracks.emplace(name, std::move(track));
    }
    return tracks;
}

}  // namespace cr::scene
