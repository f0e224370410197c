/*
 * Checks how sounds are shared out over a pool of sources and how the saved settings control them.
 * Waking the controller fills the pool from one source, the first frame applies the saved
 * settings, and after that a play request takes the next source in turn and reaches the recording
 * audio device, whose requests the tests read. A request that plays nothing leaves the turn where
 * it was. Later tests cover pitch and volume variation, the rising absorb scale and the bus
 * levels.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "fx/audio_controller.h"
#include "game/game_data.h"
#include "game/game_manager.h"
#include "game_test_scene.h"
#include "platform/audio.h"
#include "platform/audio_source.h"
#include "platform/store/prefs_store.h"
#include "platform/scene.h"

namespace cr {
namespace {

// The name is what a recorded request reports as its clip, so the tests can tell sounds apart
// without real audio data.
std::shared_ptr<const AudioClip> Clip(const std::string& name) {
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    return c;
}

// The sound object as the scene builds it: the controller with its clips, and the source to copy on a
// child object (with a volume of its own, which the copies share).
struct SoundScene {
    // The services and the clips are set before AwakePending, because waking builds the pool from
    // orgAS. The first frame is left to the tests, as some look at the state before the saved
    // settings apply.
    explicit SoundScene(PrefMap saved = {}, float sourceVolume = 1, std::uint32_t seed = 1)
        : prefs(std::make_unique<MemoryPrefsStorage>(std::move(saved))), scene(SceneSettings{.seed = seed}) {
        scene.GetServices().audio = &audio;
        scene.GetServices().prefs = &prefs;
        data = &scene.CreateObject("GameData").AddComponent<GameData>();
        GameObject& sound = scene.CreateObject("Sound");
        GameObject& sourceObject = scene.CreateObject("Audio Source", &sound);
        AudioSource& org = sourceObject.AddComponent<AudioSource>();
        org.volume = sourceVolume;
        ac = &sound.AddComponent<AudioController>();
        ac->orgAS = &org;
        ac->buttonClick = Clip("buttonClick");
        ac->newGame = Clip("newGame");
        ac->absorbBall = Clip("absorbBall");
        ac->hit = Clip("hit");
        ac->multiplierUp = Clip("multiplierUp");
        ac->gameOver = Clip("gameOver");
        ac->levelComplete = Clip("levelComplete");
        scene.AwakePending();
    }
    // The channels in the order in which the sounds were requested.
    std::vector<int> Channels() const {
        std::vector<int> out;
        for (const auto& r : audio.requests) out.push_back(r.channel);
        return out;
    }
    // Lets a test name a source by its place in the pool instead of relying on actual channel
    // numbers.
    int ChannelOf(int poolEntry) const { return ac->ass[static_cast<std::size_t>(poolEntry)]->Channel(); }

    // Declared before the scene, as is prefs, so both are destroyed after it and the service
    // pointers hold as long as the scene does.
    RecordingAudio audio;
    PrefsStore prefs;
    Scene scene;
    GameData* data = nullptr;
    AudioController* ac = nullptr;
};

// The volume of 0.5 differs from the usual 1, so copies that did not take it over from the source
// would be noticed.
TEST(AudioControllerTest, ThePoolIsTheSourceAndNineCopiesOnChildObjects) {
    SoundScene s({}, 0.5f);
    EXPECT_EQ(AudioController::ac, s.ac);
    EXPECT_EQ(s.ac->ass[0], s.ac->orgAS);
    std::set<int> channels;
    for (int i = 0; i < AudioController::POOL_SIZE; ++i) {
        AudioSource* source = s.ac->ass[static_cast<std::size_t>(i)];
        ASSERT_NE(source, nullptr) << i;
        EXPECT_EQ(source->volume, 0.5f) << i;
        channels.insert(source->Channel());
        // Entry 0 is the original source, placed by the fixture, so the parent check is for the
        // copies.
        if (i > 0) {
            EXPECT_EQ(source->Object().Parent(), &s.ac->Object()) << i;
        }
    }
    EXPECT_EQ(channels.size(), 10u) << "every source mixes on a channel of its own";
}

TEST(AudioControllerTest, SoundsGoToTheSourcesInStrictTurn) {
    SoundScene s;
    // Gets the first frame over with, since that is when the saved sound setting replaces the
    // initial one.
    s.scene.Frame(InputState{});
    for (int i = 0; i < 11; ++i) s.ac->PlayHit();
    std::vector<int> expected;
    for (int i = 0; i < 10; ++i) expected.push_back(s.ChannelOf(i));
    expected.push_back(s.ChannelOf(0));  // the eleventh goes back to the first source
    EXPECT_EQ(s.Channels(), expected);
    // Eleven plays over ten sources wrap round once, so the next turn is entry 1.
    EXPECT_EQ(s.ac->cas, 1);
}

// Two hits move the turn to 2. The three sounds asked for while muted neither play nor move it, so
// the next audible sound comes from entry 2.
TEST(AudioControllerTest, WithSoundOffNothingPlaysAndTheTurnStaysPut) {
    SoundScene s;
    s.scene.Frame(InputState{});
    s.ac->PlayHit();
    s.ac->PlayHit();
    s.ac->TurnSoundOn(false);
    EXPECT_FALSE(s.ac->IsSoundOn());
    s.ac->PlayHit();
    s.ac->PlayButtonPressed();
    s.ac->PlayGameOver();
    EXPECT_EQ(s.audio.requests.size(), 2u);
    EXPECT_EQ(s.ac->cas, 2);
    s.ac->TurnSoundOn(true);
    s.ac->PlayAbsorbBall();
    ASSERT_EQ(s.audio.requests.size(), 3u);
    EXPECT_EQ(s.audio.requests.back().channel, s.ChannelOf(2));
}

TEST(AudioControllerTest, AMissingClipPlaysNothingAndKeepsTheTurn) {
    SoundScene s;
    s.scene.Frame(InputState{});
    // Dropping the clip leaves a null pointer, which the controller has to accept without using up
    // a source.
    s.ac->hit.reset();
    s.ac->PlayHit();
    EXPECT_TRUE(s.audio.requests.empty());
    EXPECT_EQ(s.ac->cas, 0);
}

// The recorded volume is the source's volume times the operation's own: a click gives 0.5 * 0.2 =
// 0.1, the others 0.5. New game and retry share one clip.
TEST(AudioControllerTest, EachOperationPlaysItsClipAtItsVolume) {
    struct Case {
        const char* name;
        std::function<void(AudioController&)> play;
        const char* clip;
        float volume;
    };
    const std::vector<Case> table = {
        {"button", [](AudioController& a) { a.PlayButtonPressed(); }, "buttonClick", 0.2f},
        {"new game", [](AudioController& a) { a.PlayNewGame(); }, "newGame", 1},
        {"retry", [](AudioController& a) { a.PlayRetryGame(); }, "newGame", 1},
        {"absorb", [](AudioController& a) { a.PlayAbsorbBall(); }, "absorbBall", 1},
        {"hit", [](AudioController& a) { a.PlayHit(); }, "hit", 1},
        {"multiplier", [](AudioController& a) { a.PlayMultiplierUp(); }, "multiplierUp", 1},
        {"game over", [](AudioController& a) { a.PlayGameOver(); }, "gameOver", 1},
        {"level complete", [](AudioController& a) { a.PlayLevelComplete(); }, "levelComplete", 1},
    };
    // A source at half volume halves every sound; the click stays at a fifth of the others.
    SoundScene s({}, 0.5f);
    s.scene.Frame(InputState{});
    for (const Case& c : table) {
        c.play(*s.ac);
        ASSERT_FALSE(s.audio.requests.empty()) << c.name;
        EXPECT_EQ(s.audio.requests.back().clip, c.clip) << c.name;
        EXPECT_FLOAT_EQ(s.audio.requests.back().volume, 0.5f * c.volume) << c.name;
    }
    // One request for each operation, so none of them plays a second sound.
    EXPECT_EQ(s.audio.requests.size(), table.size());
}

// The stored 0 is not yet applied when the object is created, so the flag reads true until the
// first frame has run.
TEST(AudioControllerTest, TheSavedSettingTakesOverOnTheFirstFrame) {
    SoundScene s({{"SOUND", 0}});
    EXPECT_TRUE(s.ac->isSoundOn) << "on from creation";
    s.scene.Frame(InputState{});
    EXPECT_FALSE(s.ac->isSoundOn);
    s.ac->PlayHit();
    EXPECT_TRUE(s.audio.requests.empty());
}

// Plays one varying clip 200 times and checks the range, that a seed repeats its series, and that
// the scene's random generator is not drawn from. Drawing from it would let sound change the
// course of a game.
TEST(AudioControllerTest, EachPlayVariesAsItsClipAllowsFromTheSoundsOwnChance) {
    auto varied = std::make_shared<AudioClip>();
    varied->name = "varied";
    varied->pitchVariation = 0.05f;
    varied->volumeVariationDb = 2;
    // Builds a whole new scene for each call, so that two runs with the same seed have nothing in
    // common but that seed.
    auto play = [&](std::uint32_t seed) {
        SoundScene s({}, 1, seed);
        s.scene.Frame(InputState{});
        const std::uint64_t gameDraws = s.scene.GetRandom().Draws();
        for (int i = 0; i < 200; ++i) s.ac->PlayAudio(varied.get(), 0.5f);
        EXPECT_EQ(s.scene.GetRandom().Draws(), gameDraws) << "the game's own draws are untouched";
        return s.audio.requests;
    };
    const std::vector<RecordingAudio::Request> first = play(7), again = play(7), other = play(8);
    std::set<float> pitches;
    for (const auto& r : first) {
        EXPECT_GE(r.pitch, 0.95f);
        EXPECT_LE(r.pitch, 1.05f);
        // A change of 2 dB is a factor of 10^(2/20), about 1.26, so volumes lie between about
        // 0.397 and 0.629. The factors 0.9999 and 1.0001 leave room for float rounding.
        EXPECT_GE(r.volume, 0.5f * std::pow(10.0f, -2.0f / 20) * 0.9999f);
        EXPECT_LE(r.volume, 0.5f * std::pow(10.0f, 2.0f / 20) * 1.0001f);
        pitches.insert(r.pitch);
    }
    // Float pitches may repeat by chance, so fewer than 200 different values are accepted.
    EXPECT_GT(pitches.size(), 150u) << "repeats differ";
    ASSERT_EQ(again.size(), first.size());
    // One differing pitch is enough, since two seeds may agree on single draws.
    bool differs = false;
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(again[i].pitch, first[i].pitch) << "the same seed, the same sounds";
        EXPECT_EQ(again[i].volume, first[i].volume);
        differs |= other[i].pitch != first[i].pitch;
    }
    EXPECT_TRUE(differs) << "another seed, other variations";
}

// Multiplier m picks step m, held within the scale: 0 counts as 1, and 9 picks the third and last
// of three steps.
TEST(AudioControllerTest, TheAbsorbSoundStepsUpTheScaleWithTheMultiplierAndHoldsAtTheTop) {
    testing::TestGame game(testing::LevelFile({testing::FourArcLevel("REACH_SCORE", -1)}));
    game.Frame();
    for (const char* name : {"step 1", "step 2", "step 3"}) game.ac->absorbScale.push_back(Clip(name));
    const std::vector<std::pair<int, const char*>> table = {{0, "step 1"}, {1, "step 1"}, {2, "step 2"},
                                                            {3, "step 3"}, {9, "step 3"}};
    for (const auto& [multiplier, clip] : table) {
        // Set directly to reach a step without playing up to it; the controller reads the
        // multiplier at the moment of the sound.
        game.gm->scoreMultiplier = multiplier;
        game.ac->PlayAbsorbBall();
        EXPECT_EQ(game.audio.requests.back().clip, clip) << "multiplier " << multiplier;
    }
    game.ac->absorbScale.clear();
    game.ac->absorbBall = Clip("absorbBall");
    game.ac->PlayAbsorbBall();
    EXPECT_EQ(game.audio.requests.back().clip, "absorbBall") << "without a scale, the one clip";
}

// A step is worth 6 dB, so one below the top gives 10^(-6/20), about 0.501. Step 0 is full silence
// instead of one more 6 dB down, and lower numbers count as 0.
TEST(AudioControllerTest, TheVolumeStepsSetTheBusLevelsFromTheSavedSettings) {
    EXPECT_EQ(AudioController::VolumeLevel(GameData::VOLUME_STEPS), 1.0f);
    EXPECT_NEAR(AudioController::VolumeLevel(GameData::VOLUME_STEPS - 1), 0.501f, 0.001f);
    EXPECT_NEAR(AudioController::VolumeLevel(1), std::pow(10.0f, -6.0f * (GameData::VOLUME_STEPS - 1) / 20), 1e-6f);
    EXPECT_EQ(AudioController::VolumeLevel(0), 0.0f);
    EXPECT_EQ(AudioController::VolumeLevel(-2), 0.0f);

    SoundScene s({{"EFFECTS_VOLUME", 1}, {"MUSIC_VOLUME", 0}});
    s.scene.Frame(InputState{});
    EXPECT_EQ(s.audio.levels[static_cast<int>(AudioBus::Effects)], AudioController::VolumeLevel(1));
    EXPECT_EQ(s.audio.levels[static_cast<int>(AudioBus::Music)], 0.0f);
    // A step above the top is cut to the top, both in the setting that is read back and in the bus
    // level.
    s.ac->SetMusicVolume(GameData::VOLUME_STEPS + 3);
    EXPECT_EQ(s.ac->MusicVolume(), GameData::VOLUME_STEPS);
    EXPECT_EQ(s.audio.levels[static_cast<int>(AudioBus::Music)], 1.0f);
}

}  // namespace
}  // namespace cr
