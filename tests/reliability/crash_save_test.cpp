// Saves survive a crash: the game is killed (SIGKILL, no chance to clean up) over and over while the built-in
// player plays and saves, and after every kill prefs.json must load as the next start would load it and hold
// either the record from before the run or one the run wrote — never a broken, empty or mixed one.
//
// When the kill lands. The game saves at start (the run count), and then at each level the player reaches,
// every few hundredths of a second of wall time on the headless backend; one save (write, flush, rename) takes
// about a millisecond, so kills at random moments alone would rarely land inside one. Half the cycles
// therefore kill at a random moment in the first half second; the other half watch the data folder (inotify)
// and kill between 0 and 1.5 ms after the game creates the temporary file of its 1st to 4th save, which cuts
// about two in three of those saves short (the rest land just after the rename). A kill inside a save leaves that
// temporary file behind, and the test counts those, so the report says how many cycles really cut a save short.
//
// SIGKILL stops the process but not the operating system, so this checks the order of write and rename,
// not what a power cut would leave on the disk (that is what the flushes in the save are for).
//
// The test runs CHROMARING_KILL_CYCLES cycles (100 unless set) on CHROMARING_KILL_WORKERS games at once
// (up to 4); scripts/crash-saves runs the full 500.
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/inotify.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game/game_data.h"
#include "game/secure_prefs.h"
#include "platform/log.h"
#include "platform/native/prefs_file.h"
#include "platform/store/prefs_store.h"
#include "platform/scene.h"
#include "reliability/game_process.h"

namespace cr::reliability {
namespace {

int EnvInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

// What a start of the game reads from the data folder.
struct Record {
    bool exists = false;
    int run = 1;
    bool soundOn = true;
    int level = 0;
    bool hasLevelRecord = false;

    bool operator==(const Record&) const = default;
    std::string Describe() const {
        if (!exists) return "no prefs.json";
        std::ostringstream s;
        s << "run " << run << ", sound " << (soundOn ? "on" : "off") << ", level "
          << (hasLevelRecord ? std::to_string(level) : std::string("not saved"));
        return s.str();
    }
};

// Loads a copy of the saved file through the game's own store and GameData, exactly as the next start does
// (the copy, because that start counts itself and saves). `why` says what was wrong with it, if anything.
// Not thread-safe (the log capture and GameData's instance are global): callers hold CHECK_LOCK.
Record LoadAsTheGameWould(const fs::path& saved, const fs::path& scratch, std::string& why) {
    Record r;
    if (!fs::exists(saved)) return r;
    r.exists = true;
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    fs::copy_file(saved, scratch / "prefs.json");

    log::Capture capture;
    PrefsStore store(std::make_unique<FilePrefsStorage>(scratch));
    if (!capture.lines.empty()) why = "loading complained: " + capture.lines.front();
    // Every file the game writes holds the run count: a file without it is an empty or broken record.
    if (why.empty() && !store.HasKey(std::string(GameData::GAME_RUN))) why = "the record has no run count";

    Scene scene;
    scene.GetServices().prefs = &store;
    const GameData& data = scene.CreateObject("GameData").AddComponent<GameData>();
    scene.AwakePending();
    r.run = data.gameRun;
    r.soundOn = data.isSoundOn;
    r.level = data.currentLevel;
    SecurePrefs secure(store);
    r.hasLevelRecord = secure.HasKey(GameData::SECURE_DATA);
    if (why.empty() && !capture.stdoutLines.empty())
        why = "the level record does not decrypt: " + capture.stdoutLines[0];
    // The level record is exactly the text the game writes, not just something that happens to decrypt.
    if (why.empty() && r.hasLevelRecord && secure.GetString(GameData::SECURE_DATA) != data.SecureDataToJSON())
        why = "the level record reads \"" + secure.GetString(GameData::SECURE_DATA) + "\"";
    return r;
}

// The old record, or one that a run starting from it can have written: the run counted once, the sound setting
// untouched (the player never changes it), the level the same or further on, and saved when it moved.
std::string Judge(const Record& before, const Record& after) {
    if (after == before) return {};
    if (before.exists && !after.exists) return "prefs.json is gone";
    const bool plausible = after.run == before.run + 1 && after.soundOn == before.soundOn &&
                           after.level >= before.level && (after.level == before.level || after.hasLevelRecord) &&
                           (after.hasLevelRecord || !before.hasLevelRecord);
    if (plausible) return {};
    return "went from \"" + before.Describe() + "\" to \"" + after.Describe() + "\"";
}

int CountTemporaryFiles(const fs::path& dir) {
    int n = 0;
    for (const std::string& name : Listing(dir)) n += name.starts_with("prefs.json.tmp-");
    return n;
}

std::mutex CHECK_LOCK;

struct Tally {
    std::atomic<int> cycles{0};
    std::atomic<int> killed{0};
    std::atomic<int> timedKills{0};
    std::atomic<int> saveKills{0};
    std::atomic<int> insideSave{0};  // kills that left a half-written temporary file
    std::atomic<int> lost{0};        // records broken, empty, or neither old nor new
    std::mutex problemsLock;
    std::vector<std::string> problems;

    void Problem(const std::string& p) {
        ++lost;
        std::lock_guard lock(problemsLock);
        problems.push_back(p);
    }
};

// Waits until the game has created the temporary file of its `nth` save (or the deadline passes).
bool WaitForSave(int inotifyFd, int nth, std::chrono::steady_clock::time_point deadline) {
    alignas(inotify_event) char buffer[4096];
    int seen = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{inotifyFd, POLLIN, 0};
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (::poll(&p, 1, static_cast<int>(std::max<std::int64_t>(left.count(), 1))) <= 0) continue;
        const ssize_t n = ::read(inotifyFd, buffer, sizeof buffer);
        for (ssize_t at = 0; at < n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
            if (e->len > 0 && std::string_view(e->name).starts_with("prefs.json.tmp-") && ++seen == nth) return true;
            at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
        }
    }
    return false;
}

void Worker(int worker, int cycles, int workers, std::uint32_t seed, Tally& tally) {
    TempDir dir("kill-" + std::to_string(worker));
    const fs::path data = dir / "data";
    const fs::path scratch = dir / "check";
    fs::create_directories(data);
    std::mt19937 random(seed + static_cast<std::uint32_t>(worker));
    Record before;

    for (int cycle = worker; cycle < cycles; cycle += workers) {
        const bool atSave = cycle % 2 == 1;
        const int tempBefore = CountTemporaryFiles(data);
        const int watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
        if (atSave) ::inotify_add_watch(watch, data.c_str(), IN_CREATE);

        // Far more frames than the game can play before the kill: it never ends on its own.
        const pid_t pid = StartGame({"--headless", "--autoplay", "--seed", std::to_string(seed + cycle), "--frames",
                                     "100000000", "--data-dir", data.string()});
        if (pid < 0) {
            tally.Problem("cycle " + std::to_string(cycle) + ": the game could not be started");
            ::close(watch);
            continue;
        }
        const auto started = std::chrono::steady_clock::now();
        const int nthSave = std::uniform_int_distribution(1, 4)(random);
        if (atSave && WaitForSave(watch, nthSave, started + std::chrono::seconds(20))) {
            ++tally.saveKills;
            std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution(0, 1500)(random)));
        } else {
            ++tally.timedKills;
            std::this_thread::sleep_until(started +
                                          std::chrono::microseconds(std::uniform_int_distribution(0, 500'000)(random)));
        }
        ::kill(pid, SIGKILL);
        const int status = WaitFor(pid);
        ::close(watch);
        ++tally.cycles;
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) ++tally.killed;
        else
            tally.Problem("cycle " + std::to_string(cycle) + ": the game ended by itself before the kill (status " +
                          std::to_string(status) + ")");
        if (CountTemporaryFiles(data) > tempBefore) ++tally.insideSave;
        if (fs::exists(data / "prefs.json.bad")) {
            tally.Problem("cycle " + std::to_string(cycle) + ": a start found prefs.json damaged and set it aside");
            fs::remove(data / "prefs.json.bad");
        }

        std::string why;
        Record after;
        {
            std::lock_guard lock(CHECK_LOCK);
            after = LoadAsTheGameWould(data / "prefs.json", scratch, why);
        }
        if (why.empty()) why = Judge(before, after);
        if (!why.empty()) tally.Problem("cycle " + std::to_string(cycle) + " (seed " + std::to_string(seed + cycle) +
                                        "): " + why);
        before = after;
    }
}

TEST(CrashSafeSaves, EveryKillLeavesTheOldOrTheNewRecord) {
    const int cycles = EnvInt("CHROMARING_KILL_CYCLES", 100);
    int workers = EnvInt("CHROMARING_KILL_WORKERS", 0);
    if (workers <= 0) workers = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    const auto seed = static_cast<std::uint32_t>(EnvInt("CHROMARING_KILL_SEED", 1));

    Tally tally;
    std::vector<std::thread> threads;
    for (int w = 0; w < std::min(workers, cycles); ++w)
        threads.emplace_back(Worker, w, cycles, workers, seed, std::ref(tally));
    for (std::thread& t : threads) t.join();

    // One line that scripts/crash-saves and the README quote.
    std::cout << "crash-saves (seed " << seed << ", " << workers << " at once): " << tally.cycles << " cycles, "
              << tally.killed << " killed (" << tally.timedKills << " at a random moment, " << tally.saveKills
              << " during a save), " << tally.insideSave << " cut a save short, " << tally.lost << " records lost\n";
    EXPECT_EQ(tally.cycles.load(), cycles);
    EXPECT_EQ(tally.killed.load(), cycles);
    EXPECT_EQ(tally.lost.load(), 0);
    for (std::size_t i = 0; i < std::min<std::size_t>(tally.problems.size(), 10); ++i)
        ADD_FAILURE() << tally.problems[i];
    // Without kills inside a save the test would prove nothing about saving; this fails if the game stops saving
    // through a temporary file, so that the watch above no longer finds its saves.
    EXPECT_GT(tally.insideSave.load(), 0) << "no kill landed inside a save";
}

// The judge itself, on the cases a kill can produce, so a lenient judge cannot hide lost records.
TEST(CrashSafeSaves, TheJudgeTellsOldAndNewRecordsFromBrokenOnes) {
    const Record none;
    const Record first{.exists = true, .run = 2};
    const Record later{.exists = true, .run = 5, .soundOn = true, .level = 3, .hasLevelRecord = true};
    const struct {
        const char* name;
        Record before, after;
        bool accepted;
    } cases[] = {
        {"nothing saved yet, nothing saved", none, none, true},
        {"first start saved its run count", none, first, true},
        {"the old record stays", later, later, true},
        {"a run counted, no level reached",
         later, {.exists = true, .run = 6, .level = 3, .hasLevelRecord = true}, true},
        {"a run counted, two levels reached",
         later, {.exists = true, .run = 6, .level = 5, .hasLevelRecord = true}, true},
        {"the file vanished", later, none, false},
        {"the run counted twice", later, {.exists = true, .run = 7, .level = 3, .hasLevelRecord = true}, false},
        {"the run count went back", later, {.exists = true, .run = 1, .level = 3, .hasLevelRecord = true}, false},
        {"the level went back", later, {.exists = true, .run = 6, .level = 2, .hasLevelRecord = true}, false},
        {"the level record vanished", later, {.exists = true, .run = 6, .level = 0}, false},
        {"the sound setting changed", later,
         {.exists = true, .run = 6, .soundOn = false, .level = 3, .hasLevelRecord = true}, false},
        {"the level moved without being saved", first, {.exists = true, .run = 3, .level = 1}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(Judge(c.before, c.after).empty(), c.accepted) << c.name;
}

// And the loader, on the damage a torn write would cause: each must be reported, not read as a fresh start.
TEST(CrashSafeSaves, TheLoaderReportsTornAndEmptyFiles) {
    TempDir dir("torn");
    const std::string record = "{\n  \"38F99ABBC1D339C277C0669E7BC373C0\": \"XHRjtlUmdaJu9tHh7eFx2P7gMpGRBSMP\",\n"
                               "  \"RUN\": 2\n}";
    const struct {
        const char* name;
        std::string text;
        bool good;
    } cases[] = {
        {"a whole record the game wrote", record, true},
        {"empty", "", false},
        {"cut in the middle", record.substr(0, record.size() / 2), false},
        {"an empty object", "{}", false},
        {"the level record cut short",
         "{\"38F99ABBC1D339C277C0669E7BC373C0\": \"XHRjtlUmdaJu9tHh\", \"RUN\": 2}", false},
    };
    for (const auto& c : cases) {
        WriteBytes(dir / "prefs.json", c.text);
        std::string why;
        std::lock_guard lock(CHECK_LOCK);
        LoadAsTheGameWould(dir / "prefs.json", dir / "check", why);
        EXPECT_EQ(why.empty(), c.good) << c.name << ": " << why;
    }
}

}  // namespace
}  // namespace cr::reliability
