#pragma once
// The fuzz targets: each takes one input and gives back the empty text when the code under test behaved,
// or a sentence saying which promise it broke. libFuzzer runs them (tests/fuzz/fuzz_entry.cpp aborts on a
// broken promise, and the sanitizers catch the rest); test_reliability replays every corpus file through the
// same functions in the normal and the sanitizer build, so a fixed finding stays fixed.
//
// Header-only on purpose: the fuzz build (clang, its own CMake file) and the test build (the main CMake
// file, which only compiles *_test.cpp files) both include it without either build knowing about the other.

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/autoplay.h"
#include "app/replay.h"
#include "balls/emitter_strategy.h"
#include "game/des_encryption.h"
#include "game/game_data.h"
#include "game/level_check.h"
#include "game/level_check_json.h"
#include "game/level_environment.h"
#include "game/level_manager.h"
#include "game/secure_prefs.h"
#include "platform/audio.h"
#include "platform/json_depth.h"
#include "platform/log.h"
#include "platform/native/prefs_file.h"
#include "platform/store/prefs_store.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "ring/gyro.h"
#include "scene/game_scene.h"
#include "ui/texts.h"

namespace cr::fuzz {

namespace detail {

namespace fs = std::filesystem;

// One scratch folder per process for the readers that only read files; removed at exit.
inline const fs::path& ScratchDir() {
    static const fs::path dir = [] {
        std::string pattern = (fs::temp_directory_path() / "chromaring-fuzz-XXXXXX").string();
        const char* made = ::mkdtemp(pattern.data());
        if (!made) std::abort();  // nothing can be tested without it
        return fs::path(made);
    }();
    static const struct Cleanup {
        ~Cleanup() {
            std::error_code ec;
            fs::remove_all(dir, ec);
        }
    } cleanup;
    return dir;
}

inline void WriteFile(const fs::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::optional<std::string> ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The ring's default palette, as the game checks a level file before anything of the game exists.
inline const FixedLevelEnvironment& RingPalette() {
    static const FixedLevelEnvironment env = [] {
        const Gyro probe;
        return FixedLevelEnvironment(probe.availableColors, probe.deadZone);
    }();
    return env;
}

// What the game relies on in a level the check let through, or the empty text: colours for every colour
// type a ball can take and no more, a table of weights the emitter can build, speeds a ball can be caught at,
// and arcs on the ring's own segments.
inline std::string PlayableLevelProblem(const Level& level) {
    if (level.NumOfColors() < 1 || level.NumOfColors() > 4)
        return "its colour set has " + std::to_string(level.NumOfColors()) + " colours";
    long long weights = 0;
    for (const auto& e : level.emitters) weights += e->Frequency > 0 ? e->Frequency : 0;
    if (weights < 1 || weights > MAX_TOTAL_WEIGHT) return "its weights add up to " + std::to_string(weights);
    for (const float speed : {level.minBallSpeed, level.maxBallSpeed})
        if (!(speed >= SLOWEST_BALL_SPEED && speed <= FASTEST_BALL_SPEED))
            return "it has the speed " + std::to_string(speed);
    for (const ArcInfo& arc : level.arcs)
        for (const int segment : arc.subArcs)
            if (segment < 0 || segment >= GAME_RING_SEGMENTS) return "an arc has segment " + std::to_string(segment);
    return {};
}

}  // namespace detail

// The level reader. The game refuses a file ValidateLevelFile complains about, and relies on the rest: no
// exception may leave the check (the scene builder calls it unguarded), and every entry of a file it accepts
// must build, also past the end of the file where the last definition is used again.
inline std::string Levels(std::string_view data) {
    const FixedLevelEnvironment& env = detail::RingPalette();
    std::string problems;
    try {
        problems = ValidateLevelFile(data, env);
    } catch (const std::exception& e) {
        return std::string("ValidateLevelFile let an exception out: ") + e.what();
    }
    if (!problems.empty()) return {};
    try {
        LevelManager manager(data, 0, env);
        for (int index = 0; index <= manager.LevelCount(); ++index) {
            manager.SetLevel(index);
            const std::unique_ptr<Level> level = manager.GetLevel();
            if (level->levelNum != index + 1) return "level index " + std::to_string(index) + " built a wrong number";
            if (std::string broken = detail::PlayableLevelProblem(*level); !broken.empty())
                return "level index " + std::to_string(index) + " passed the check, but " + broken;
        }
    } catch (const std::exception& e) {
        return std::string("a level file that passed the check failed to build: ") + e.what();
    }
    return {};
}

// A level file that passes the check, played by the built-in player in the real scene for a few seconds of game
// time: whatever a designer writes that the check lets through must not stop the game.
inline std::string LevelPlay(std::string_view data) {
    const detail::fs::path file = detail::ScratchDir() / "levels.json";
    detail::WriteFile(file, data);
    struct ResetTexts {
        ~ResetTexts() { Texts::Reset(); }
    } resetTexts;
    try {
        Scene scene(SceneSettings{.screenWidth = 1080, .screenHeight = 1920, .seed = 1});
        PrefsStore prefs(std::make_unique<MemoryPrefsStorage>());
        SilentAudio audio;
        Resources resources;
        resources.Override("levels", file);
        scene.GetServices().prefs = &prefs;
        scene.GetServices().audio = &audio;
        scene.GetServices().resources = &resources;
        scene::SceneContext context;
        context.headless = true;
        context.dataDir = detail::ScratchDir() / "data";
        std::string error;
        const std::unique_ptr<scene::SceneRun> run = scene::BuildGameScene(scene, context, error);
        if (!run) return error.empty() ? "the scene was refused without a reason" : std::string();
        AutoPlayer player(scene, {});
        // Fast frames (a tenth of a second, below the cap) so the few frames cover several waves of balls.
        constexpr int FRAMES = 300;
        for (int i = 0; i < FRAMES; ++i) {
            InputState in;
            run->BeforeFrame(in);
            player.BeforeFrame(in);
            scene.Frame(0.1f, in);
        }
    } catch (const std::exception& e) {
        return std::string("playing a level file that passed the check threw: ") + e.what();
    }
    return {};
}

// The text reader: never more than one log line, a logged failure leaves the table empty, and only the keys the
// game knows end up in the table. The pattern formatter then runs over whatever was read.
inline std::string TextFile(std::string_view data) {
    const detail::fs::path file = detail::ScratchDir() / "texts.json";
    detail::WriteFile(file, data);
    Resources resources(detail::ScratchDir());
    resources.Override("texts_en", file);
    struct ResetTexts {
        ~ResetTexts() { Texts::Reset(); }
    } resetTexts;
    log::Capture capture;
    Texts::Load(resources);
    if (capture.lines.size() > 1) return "the text reader logged " + std::to_string(capture.lines.size()) + " lines";
    if (capture.lines.size() == 1 && !Texts::texts.empty()) return "a failed text file still filled the table";
    for (const auto& [key, text] : Texts::texts) {
        bool known = false;
        for (const Texts::Entry& e : Texts::KEYS) known = known || e.key == key;
        if (!known) return "the table holds a key the game does not know: " + key;
        (void)Texts::Format(text, -2147483647 - 1);
        (void)Texts::Format(text, std::string_view(text));
    }
    return {};
}

// The preference file loader. A file either loads, or is renamed to prefs.json.bad unchanged and the store
// starts empty. What loads must survive a save and a second load exactly (kind and bits of every value), and
// the saved file must load without a single complaint.
inline std::string PrefsFile(std::string_view data) {
    namespace fs = detail::fs;
    const fs::path dir = detail::ScratchDir() / "prefs";
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    detail::WriteFile(dir / "prefs.json", data);

    log::Capture capture;
    FilePrefsStorage storage(dir);
    const PrefMap loaded = storage.Load();
    const bool setAside = fs::exists(dir / "prefs.json.bad");
    if (setAside) {
        if (!loaded.empty()) return "a file kept aside as damaged still gave values";
        if (fs::exists(dir / "prefs.json")) return "a damaged file was kept aside but is also still in place";
        if (detail::ReadBytes(dir / "prefs.json.bad") != std::string(data)) return "prefs.json.bad is not the file";
        return {};
    }
    if (!storage.Save(loaded)) return "saving the loaded values failed";
    capture.lines.clear();
    const PrefMap again = FilePrefsStorage(dir).Load();
    if (!capture.lines.empty()) return "a file the game wrote itself was complained about: " + capture.lines.front();
    if (again != loaded) return "values changed through a save and a load";
    return {};
}

// The secure level record. The first byte picks what the rest is:
//   even: a stored text, decrypted as it stands. A failure gives an empty text and says why on standard
//         output; success says nothing. SecurePrefs gives the same answer from the store.
//   odd:  a decrypted record, encrypted with the build's password and read by GameData from the store: the
//         level index always lands in the range the level manager keeps, and the record decrypts silently.
inline std::string SecureRecord(std::string_view data) {
    if (data.empty()) return {};
    const bool asPlainRecord = (static_cast<unsigned char>(data.front()) & 1) != 0;
    const std::string rest(data.substr(1));
    log::Capture capture;
    const DESEncryption cipher;

    if (!asPlainRecord) {
        std::string plain = "left over";
        const bool ok = cipher.TryDecrypt(rest, SecurePrefs::PassText(), plain);
        if (!ok && !plain.empty()) return "a failed decryption gave a text";
        if (!ok && !rest.empty() && capture.stdoutLines.size() != 1)
            return "a failed decryption wrote " + std::to_string(capture.stdoutLines.size()) + " lines";
        if (ok && !capture.stdoutLines.empty()) return "a successful decryption wrote to standard output";
        PrefsStore store(std::make_unique<MemoryPrefsStorage>());
        store.SetString(SecurePrefs::GenerateMD5(GameData::SECURE_DATA), rest);
        if (SecurePrefs(store).GetString(GameData::SECURE_DATA) != plain)
            return "SecurePrefs disagrees with TryDecrypt";
        return {};
    }

    PrefMap saved;
    try {
        saved[SecurePrefs::GenerateMD5(GameData::SECURE_DATA)] =
            cipher.Encrypt(rest, SecurePrefs::PassText(), DESEncryption::IV{1, 2, 3, 4, 5, 6, 7, 8});
    } catch (const std::exception& e) {
        return std::string("encrypting a record failed: ") + e.what();
    }
    Scene scene;
    PrefsStore store(std::make_unique<MemoryPrefsStorage>(std::move(saved)));
    scene.GetServices().prefs = &store;
    const GameData& data_ = scene.CreateObject("GameData").AddComponent<GameData>();
    scene.AwakePending();
    if (data_.currentLevel < 0 || data_.currentLevel > LevelManager::MAX_LEVEL_INDEX)
        return "the saved level index " + std::to_string(data_.currentLevel) + " is out of range";
    if (!capture.stdoutLines.empty()) return "a record the game encrypted did not decrypt: " + capture.stdoutLines[0];
    return {};
}

// The replay reader. A refusal names its reason; an accepted recording keeps to what the app relies on (a
// screen size the backend accepts, frames no later than the last, frame times in 0..10 s), and recording its
// input again gives a file that reads back to the same input and frame times.
inline std::string ReplayFile(std::string_view data) {
    std::string error;
    const std::optional<app::Replay> replay = app::ParseReplay(std::string(data), error);
    if (!replay) return error.empty() ? "a refused recording gave no reason" : std::string();
    const app::ReplayHeader& h = replay->header;
    if (h.width < 1 || h.height < 1 || h.width > 16384 || h.height > 16384)
        return "an accepted screen size is unusable";
    for (const auto& [frame, f] : replay->frames) {
        if (frame > replay->lastFrame) return "a frame lies after the last frame";
        if (f.deltaTime && !(*f.deltaTime >= 0 && *f.deltaTime <= 10)) return "an accepted frame time is out of range";
    }

    constexpr float FIXED_FRAME = 1.0f / 60.0f;
    const auto active = [](const InputState& in) {
        return in.pointerDown || in.pointerHeld || in.pointerUp || in.AnyKeyOrPad();
    };
    const detail::fs::path file = detail::ScratchDir() / "replay.jsonl";
    {
        app::ReplayRecorder recorder;
        if (!recorder.Open(file.string(), h, error)) return "cannot write " + file.string();
        for (const auto& [frame, f] : replay->frames)
            recorder.Frame(frame, f.input, f.deltaTime.value_or(FIXED_FRAME));
    }
    const std::optional<std::string> text = detail::ReadBytes(file);
    const std::optional<app::Replay> again = app::ParseReplay(text.value_or(""), error);
    if (!again) return "a re-recorded replay does not read back: " + error;
    if (again->header.seed != h.seed || again->header.width != h.width || again->header.height != h.height)
        return "the re-recorded header differs";
    for (const auto& [frame, f] : replay->frames) {
        const auto it = again->frames.find(frame);
        const bool listed = it != again->frames.end();
        const float dt = f.deltaTime.value_or(FIXED_FRAME);
        const float dtAgain = listed ? it->second.deltaTime.value_or(FIXED_FRAME) : FIXED_FRAME;
        if (dt != dtAgain) return "frame " + std::to_string(frame) + " changed its time when recorded again";
        if (!active(f.input)) continue;
        if (!listed) return "frame " + std::to_string(frame) + " lost its input when recorded again";
        const InputState& a = f.input;
        const InputState& b = it->second.input;
        if (a.pointerDown != b.pointerDown || a.pointerHeld != b.pointerHeld || a.pointerUp != b.pointerUp ||
            a.keysDown != b.keysDown || a.keysHeld != b.keysHeld || !(a.turn == b.turn) ||
            !(a.pointer.x == b.pointer.x) || !(a.pointer.y == b.pointer.y))
            return "frame " + std::to_string(frame) + " changed its input when recorded again";
    }
    return {};
}

// The readers of the game's JSON files against nesting. The first byte picks the reader, where the nesting
// goes and what it is made of; the next two how deep it goes (up to 131,070 levels, far past what a reader
// that recursed over it could take); the rest of the input sits at its deepest point. A text nested deeper than
// MAX_JSON_NESTING must be refused by its reader in the nesting's own words (the level check's JSON document
// included), and no deeper one may crash a reader or break the promises of that reader's own target.
inline std::string Nesting(std::string_view data) {
    if (data.size() < 3) return {};
    const auto pick = static_cast<unsigned char>(data[0]);
    const std::size_t depth =
        2 * (static_cast<std::size_t>(static_cast<unsigned char>(data[1])) |
             static_cast<std::size_t>(static_cast<unsigned char>(data[2])) << 8);
    // Arrays, objects or both in turn, by two bits of the first byte.
    const int kind = (pick >> 2) & 3;
    std::string open, close;
    open.reserve(depth * 5);
    for (std::size_t i = 0; i < depth; ++i) {
        const bool array = kind == 0 || (kind == 2 && i % 2 == 0) || (kind == 3 && i % 3 != 0);
        open += array ? "[" : "{\"K\":";
        close += array ? ']' : '}';
    }
    std::reverse(close.begin(), close.end());
    const std::string nested = open + std::string(data.substr(3)) + close;
    const int where = pick >> 4;  // the place in the file, per reader

    switch (pick % 3) {
        case 0: {  // a level file
            static constexpr const char* PLACES[] = {"GOAL_TYPE", "GOAL_SCORE", "COLOR_SET", "ARCS", "EMITTERS", "BALL"};
            const std::string text =
                where >= 6 ? nested
                           : R"([{"GOAL_TYPE":"REACH_SCORE","COLOR_SET":[0,1],")" + std::string(PLACES[where]) +
                                 "\":" + nested + "}]";
            const bool tooDeep = JsonNesting(text) > MAX_JSON_NESTING;
            std::string problems;
            try {
                problems = ValidateLevelFile(text, detail::RingPalette());
                const CheckedLevelFile checked = CheckLevelFile(
                    text, {.palette = detail::RingPalette().Palette(), .deadZone = detail::RingPalette().DeadZone(),
                           .segments = GAME_RING_SEGMENTS});
                // As --check-levels --json prints it: a text that is not UTF-8 must not stop the report.
                (void)CheckedLevelFileJson(checked, "levels.json")
                    .dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
            } catch (const std::exception& e) {
                return std::string("the level check let an exception out: ") + e.what();
            }
            if (tooDeep)
                return problems == "the level file: nested deeper than 64 levels"
                           ? std::string()
                           : "a level file nested too deep was not refused for it: " + problems.substr(0, 200);
            return Levels(text);
        }
        case 1: {  // a text file
            const std::string text = where >= 8 ? nested : R"({"score":)" + nested + "}";
            if (JsonNesting(text) <= MAX_JSON_NESTING) return TextFile(text);
            const detail::fs::path file = detail::ScratchDir() / "deep-texts.json";
            detail::WriteFile(file, text);
            Resources resources(detail::ScratchDir());
            resources.Override("texts_en", file);
            struct ResetTexts {
                ~ResetTexts() { Texts::Reset(); }
            } resetTexts;
            log::Capture capture;
            Texts::Load(resources);
            if (capture.lines.size() != 1 || capture.lines[0] != "texts: " + file.string() + ": nested deeper than 64 levels")
                return "a text file nested too deep was not refused for it in one line";
            if (!Texts::texts.empty()) return "a text file nested too deep filled the table";
            return {};
        }
        default: {  // a recording: in the header, in a frame's keys, or in a key it ignores
            const std::string header = R"({"chromaring_replay":1,"seed":1})";
            const std::string text = where % 3 == 0   ? R"({"chromaring_replay":1,"seed":)" + nested + "}\n"
                                     : where % 3 == 1 ? header + "\n" + R"({"f":2,"k":)" + nested + "}\n"
                                                      : header + "\n" + R"({"f":2,"d":1,"x":)" + nested + ",\"p\":[1,2]}\n";
            // Each line is measured on its own, as the reader reads them. The first line too deep must be what
            // refuses the recording, unless a line before it does already.
            std::istringstream lines(text);
            std::string before;
            int number = 0;
            int firstTooDeep = 0;
            for (std::string line; std::getline(lines, line);) {
                ++number;
                if (JsonNesting(line) > MAX_JSON_NESTING) {
                    firstTooDeep = number;
                    break;
                }
                before += line + "\n";
            }
            if (firstTooDeep == 0) return ReplayFile(text);
            std::string error;
            if (app::ParseReplay(text, error)) return "a recording with a line nested too deep was accepted";
            std::string errorBefore;
            const bool fineBefore = app::ParseReplay(before, errorBefore) || errorBefore == "empty recording";
            const std::string expected = "line " + std::to_string(firstTooDeep) + ": nested deeper than 64 levels";
            if (fineBefore && error != expected) return "a line nested too deep was refused as: " + error;
            if (!error.empty()) return {};
            return "a refused recording gave no reason";
        }
    }
}

struct Target {
    std::string_view name;  // also the folder of its seeds: tests/fuzz/corpus/<name>/
    std::string (*run)(std::string_view data);
};

inline constexpr Target TARGETS[] = {
    {"levels", &Levels},          {"level_play", &LevelPlay},      {"texts", &TextFile},
    {"prefs", &PrefsFile},        {"secure", &SecureRecord},       {"replay", &ReplayFile},
    {"nesting", &Nesting},
};

}  // namespace cr::fuzz
