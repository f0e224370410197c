// The volume rows of the settings screen, in the whole game scene with its saves in a data folder as
// the game keeps them: a tap on minus or plus changes the level the mix plays at, clicks, is saved in
// prefs.json under its own key, and the next start begins with it; the sound switch keeps its meaning.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "fx/audio_controller.h"
#include "game/game_data.h"
#include "platform/camera.h"
#include "platform/native/prefs_file.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "scene/game_scene.h"
#include "scene/game_world.h"
#include "scene/view_layout.h"
#include "ui/texts.h"

namespace cr {
namespace {

namespace fs = std::filesystem;

constexpr int SLIDE_FRAMES = 32;  // a view slides in over 0.5 s

using testing::FreshDir;

// One run of the game over a data folder, with sound requests recorded instead of heard. Building
// a second one over the same folder stands for a restart, since the folder is all the two share.
class GameStart {
public:
    explicit GameStart(const fs::path& dataDir)
        : prefs(std::make_unique<FilePrefsStorage>(dataDir)),
          scene(SceneSettings{.screenWidth = 1080, .screenHeight = 1920, .seed = 1}) {
        // The scene keeps plain addresses of this object's own members, so both must outlive it.
        scene.GetServices().prefs = &prefs;
        scene.GetServices().audio = &audio;
        run = testing::BuildHeadless(scene, {.dataDir = dataDir});
        Frame();
        scene::OpenView(scene, "settings");
        // The slide is run out here so that a test's first tap meets the rows at rest.
        for (int i = 0; i < SLIDE_FRAMES; ++i) Frame();
    }
    // The body runs before any member is destroyed, so the scene still exists while the texts are
    // reset.
    ~GameStart() { Texts::Reset(); }

    void Frame(const InputState& in = {}) { scene.Frame(in); }
    // A failed ASSERT_NE returns from this helper only; the calling test records the failure and
    // goes on.
    void Tap(const char* name) {
        const GameObject* o = scene.Find(name);
        ASSERT_NE(o, nullptr) << name;
        testing::TapOn(scene, *o, [this](const InputState& in) { Frame(in); });
    }
    float Level(AudioBus bus) const { return audio.levels[static_cast<int>(bus)]; }
    // Counts from the start of this run, so an expected 1 after one tap also says that opening the
    // screen clicked nothing.
    int Clicks() const {
        int n = 0;
        for (const auto& r : audio.requests) n += r.clip == "buttonClick";
        return n;
    }
    // Lit bars of a row's meter.
    int Lit(const char* row) const {
        // The row, its Meter and an image on each child must exist, as the pointers are followed
        // unchecked. Each comparison adds 0 or 1.
        int lit = 0;
        const GameObject* meter = scene.Find(row)->FindDescendant("Meter");
        for (std::size_t i = 0; i < meter->ChildCount(); ++i)
            lit += meter->Child(i).GetComponent<UIImage>()->color.g > 0.6f;
        return lit;
    }

    PrefsStore prefs;
    RecordingAudio audio;
    Scene scene;  // after what it points at, so it goes first
    // Declared last and so destroyed first, while the scene it was built from is still there.
    std::unique_ptr<scene::SceneRun> run;
};

TEST(VolumeSetting, MinusAndPlusStepTheLevelAtOnceClickAndAreSaved) {
    const fs::path dir = FreshDir("steps");
    {
        GameStart game(dir);
        EXPECT_EQ(game.Level(AudioBus::Effects), 1.0f) << "full until the player turns it down";
        EXPECT_EQ(game.Lit("EffectsRow"), GameData::VOLUME_STEPS);
        EXPECT_FALSE(testing::SavedPrefsFile(dir).contains("EFFECTS_VOLUME")) << "opening the screen saves nothing";
        EXPECT_EQ(game.scene.Find("MusicRow")->FindDescendant("Label")->GetComponent<Text>()->text, "Music");

        game.Tap("EffectsDown");
        EXPECT_EQ(game.Level(AudioBus::Effects), AudioController::VolumeLevel(GameData::VOLUME_STEPS - 1));
        EXPECT_EQ(game.Lit("EffectsRow"), GameData::VOLUME_STEPS - 1);
        EXPECT_EQ(game.Clicks(), 1);
        // VOLUME_STEPS taps reach zero from full; the two extra ones push against the bottom.
        for (int i = 0; i < GameData::VOLUME_STEPS + 2; ++i) game.Tap("MusicDown");
        EXPECT_EQ(game.Level(AudioBus::Music), 0.0f) << "the bottom step is silence, and it holds there";
        EXPECT_EQ(game.Lit("MusicRow"), 0);
        // One tap up must give step 1. Had the extra taps been counted below zero, to -2, this
        // would only reach -1.
        game.Tap("MusicUp");
        EXPECT_EQ(game.Level(AudioBus::Music), AudioController::VolumeLevel(1));

        // Read while the game is still running, so the taps themselves must have saved, not the
        // shutdown.
        const nlohmann::json saved = testing::SavedPrefsFile(dir);
        ASSERT_TRUE(saved.is_object());
        EXPECT_EQ(saved.at("EFFECTS_VOLUME"), GameData::VOLUME_STEPS - 1);
        EXPECT_EQ(saved.at("MUSIC_VOLUME"), 1);
        // The equality above would also accept a float of the same value, so the stored type is
        // checked separately.
        EXPECT_TRUE(saved.at("EFFECTS_VOLUME").is_number_integer());
        EXPECT_FALSE(saved.contains("SOUND")) << "the sound switch was not touched";
    }
    // The first run ended with its block, so these levels can only come from the folder.
    GameStart next(dir);
    EXPECT_EQ(next.Level(AudioBus::Effects), AudioController::VolumeLevel(GameData::VOLUME_STEPS - 1));
    EXPECT_EQ(next.Level(AudioBus::Music), AudioController::VolumeLevel(1));
    EXPECT_EQ(next.Lit("MusicRow"), 1);
}

TEST(VolumeSetting, SoundOffStillSilencesEverythingWhateverTheVolumes) {
    const fs::path dir = FreshDir("off");
    GameStart game(dir);
    EXPECT_EQ(game.audio.CurrentMusic(), "menu");
    game.Tap("SoundRow");
    EXPECT_FALSE(GameData::gd->isSoundOn);
    game.Frame();
    EXPECT_EQ(game.audio.CurrentMusic(), "") << "no music with sound off";
    // Taken after the switch was tapped, so a sound from that tap is not counted against the
    // volume buttons. Comparing the whole count catches any clip, not just the click.
    const std::size_t asked = game.audio.requests.size();
    game.Tap("EffectsUp");
    game.Tap("MusicUp");
    EXPECT_EQ(game.audio.requests.size(), asked) << "no click either";
    EXPECT_EQ(game.audio.CurrentMusic(), "");
    EXPECT_EQ(testing::SavedPrefsFile(dir).at("SOUND"), 0);
}

}  // namespace
}  // namespace cr
