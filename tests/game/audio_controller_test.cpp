#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "fx/audio_controller.h"
#include "game/game_data.h"
#include "platform/audio.h"
#include "platform/audio_source.h"
#include "platform/store/prefs_store.h"
#include "platform/scene.h"

namespace cr {
namespace {

std::shared_ptr<const AudioClip> Clip(const std::string& name) {
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    return c;
}

// The sound object as the scene builds it: the controller with its clips, and the source to copy on a
// child object (with a volume of its own, which the copies share).
struct SoundScene {
    explicit SoundScene(PrefMap saved = {}, float sourceVolume = 1)
        : prefs(std::make_unique<MemoryPrefsStorage>(std::move(saved))) {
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
    std::vector<int> Channels() const {
        std::vector<int> out;
        for (const auto& r : audio.requests) out.push_back(r.channel);
        return out;
    }
    int ChannelOf(int poolEntry) const { return ac->ass[static_cast<std::size_t>(poolEntry)]->Channel(); }

    RecordingAudio audio;
    PrefsStore prefs;
    Scene scene;
    GameData* data = nullptr;
    AudioController* ac = nullptr;
};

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
        if (i > 0) {
            EXPECT_EQ(source->Object().Parent(), &s.ac->Object()) << i;
        }
    }
    EXPECT_EQ(channels.size(), 10u) << "every source mixes on a channel of its own";
}

TEST(AudioControllerTest, SoundsGoToTheSourcesInStrictTurn) {
    SoundScene s;
    s.scene.Frame(InputState{});
    for (int i = 0; i < 11; ++i) s.ac->PlayHit();
    std::vector<int> expected;
    for (int i = 0; i < 10; ++i) expected.push_back(s.ChannelOf(i));
    expected.push_back(s.ChannelOf(0));  // the eleventh goes back to the first source
    EXPECT_EQ(s.Channels(), expected);
    EXPECT_EQ(s.ac->cas, 1);
}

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
    s.ac->hit.reset();
    s.ac->PlayHit();
    EXPECT_TRUE(s.audio.requests.empty());
    EXPECT_EQ(s.ac->cas, 0);
}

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
    EXPECT_EQ(s.audio.requests.size(), table.size());
}

TEST(AudioControllerTest, TheSavedSettingTakesOverOnTheFirstFrame) {
    SoundScene s({{"SOUND", 0}});
    EXPECT_TRUE(s.ac->isSoundOn) << "on from creation";
    s.scene.Frame(InputState{});
    EXPECT_FALSE(s.ac->isSoundOn);
    s.ac->PlayHit();
    EXPECT_TRUE(s.audio.requests.empty());
}

}  // namespace
}  // namespace cr
