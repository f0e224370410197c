// The "Shapes" switch of the settings screen, in the whole game scene with its saves in a data folder as
// the game keeps them: what opening the screen does, what a tap does, and what the next start finds.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "fx/color_symbol_mark.h"
#include "game/game_data.h"
#include "platform/camera.h"
#include "platform/native/prefs_file.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "ring/gyro.h"
#include "scene/game_scene.h"
#include "scene/game_world.h"
#include "scene/view_layout.h"
#include "ui/texts.h"

namespace cr {
namespace {

namespace fs = std::filesystem;

constexpr int SLIDE_FRAMES = 32;  // a view slides in over 0.5 s

using testing::FreshDir;

// One start of the game on a data folder: its saves go through the preference file there.
class GameStart {
public:
    explicit GameStart(const fs::path& dataDir)
        : prefs(std::make_unique<FilePrefsStorage>(dataDir)),
          scene(SceneSettings{.screenWidth = 1080, .screenHeight = 1920, .seed = 1}) {
        scene.GetServices().prefs = &prefs;
        scene.GetServices().audio = &audio;
        run = testing::BuildHeadless(scene, {.dataDir = dataDir});
        Frame();
    }
    ~GameStart() { Texts::Reset(); }

    void Frame(const InputState& in = {}) { scene.Frame(in); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    void OpenSettings() {
        scene::OpenView(scene, "settings");
        Frames(SLIDE_FRAMES);
    }
    // A press and a release on the named object where the screen shows it.
    void Tap(const char* name) {
        const GameObject* o = scene.Find(name);
        ASSERT_NE(o, nullptr) << name;
        testing::TapOn(scene, *o, [this](const InputState& in) { Frame(in); });
    }
    Toggle& ShapesToggle() const { return *scene.Find("ShapesToggle")->GetComponent<Toggle>(); }
    // The ring's shapes, one per coloured arc, all shown or all hidden.
    int RingShapesShown() const {
        int shown = 0;
        for (GameObject* s : Gyro::g->symbols) shown += s->GetComponentInChildren<ColorSymbolMark>()->IsShown();
        return shown;
    }
    int ColouredArcs() const {
        int n = 0;
        for (const auto& arc : Gyro::g->arcs) n += !arc->IsDeadZone();
        return n;
    }

    PrefsStore prefs;
    RecordingAudio audio;
    Scene scene;  // after what it points at, so it goes first
    std::unique_ptr<scene::SceneRun> run;
};

TEST(ShapesSetting, OpeningTheSettingsShowsTheSavedStateWithoutSavingOrClicking) {
    const struct {
        const char* name;
        const char* file;  // prefs.json before the start; empty: none
        bool on;
    } cases[] = {{"never set", "", false},
                 {"saved off", R"({"SHAPES":0})", false},
                 {"saved on", R"({"SHAPES":1})", true},
                 {"not a number", R"({"SHAPES":"yes"})", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = FreshDir("open");
        if (*c.file) std::ofstream(dir / "prefs.json") << c.file;
        GameStart game(dir);
        EXPECT_EQ(GameData::gd->isShapesOn, c.on);
        const nlohmann::json before = testing::SavedPrefsFile(dir);  // the start itself counts the run
        const std::size_t sounds = game.audio.requests.size();
        game.OpenSettings();
        EXPECT_EQ(game.ShapesToggle().IsOn(), c.on);
        EXPECT_EQ(testing::SavedPrefsFile(dir), before) << "opening the screen saved";
        EXPECT_EQ(game.audio.requests.size(), sounds) << "opening the screen clicked";
        EXPECT_EQ(game.scene.Find("ShapesRow")->FindDescendant("Label")->GetComponent<Text>()->text, "Shapes");
        EXPECT_EQ(game.RingShapesShown(), c.on ? game.ColouredArcs() : 0);
    }
}

TEST(ShapesSetting, TheSwitchShowsTheShapesAtOnceSavesAndTheNextStartKeepsIt) {
    const fs::path dir = FreshDir("switch");
    {
        GameStart first(dir);
        ASSERT_GT(first.ColouredArcs(), 0);
        EXPECT_EQ(first.RingShapesShown(), 0) << "off until the player turns it on";
        first.OpenSettings();
        const std::size_t sounds = first.audio.requests.size();
        first.Tap("ShapesRow");
        EXPECT_EQ(first.audio.requests.size(), sounds + 1) << "one click";
        EXPECT_TRUE(first.ShapesToggle().IsOn());
        EXPECT_TRUE(GameData::gd->isShapesOn);
        EXPECT_EQ(testing::SavedPrefsFile(dir).value("SHAPES", -1), 1);
        EXPECT_EQ(first.RingShapesShown(), first.ColouredArcs());
        EXPECT_TRUE(GameData::gd->isSoundOn) << "the sound row is a row of its own";
    }
    {
        GameStart second(dir);
        EXPECT_TRUE(GameData::gd->isShapesOn);
        EXPECT_EQ(second.RingShapesShown(), second.ColouredArcs()) << "applied from the start";
        second.OpenSettings();
        EXPECT_TRUE(second.ShapesToggle().IsOn());
        second.Tap("ShapesRow");
        EXPECT_FALSE(second.ShapesToggle().IsOn());
        EXPECT_EQ(testing::SavedPrefsFile(dir).value("SHAPES", -1), 0);
        EXPECT_EQ(second.RingShapesShown(), 0);
    }
    GameStart third(dir);
    EXPECT_FALSE(GameData::gd->isShapesOn);
    EXPECT_EQ(third.RingShapesShown(), 0);
}

}  // namespace
}  // namespace cr
