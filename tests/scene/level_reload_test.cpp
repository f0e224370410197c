// Live reload with --debug: an edit of the level file on disk rebuilds the level in play; an edit the
// game could not use shows the checker's words in a panel and keeps the last good level.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "game/game_manager.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/store/prefs_store.h"
#include "platform/ui.h"
#include "scene/game_scene.h"
#include "scene/level_reload.h"

namespace cr {
namespace {

namespace fs = std::filesystem;

std::string LevelFile(const std::string& goalType, int goalScore) {
    return R"([{"GOAL_TYPE":")" + goalType + R"(","GOAL_SCORE":)" + std::to_string(goalScore) +
           R"(,"COLOR_SET":[0,2],
  "ARCS":[{"COLOR_TYPE":"TYPE_1","SUB_ARCS":[0,1,2,3,4,5]},{"COLOR_TYPE":"TYPE_2","SUB_ARCS":[6,7,8,9,10,11]}],
  "EMITTERS":[{"TYPE":"RANDOM_BALL","F":1}]}])";
}

struct ReloadWorld {
    explicit ReloadWorld(bool debug)
        : dir(fs::temp_directory_path() / ("chromaring-reload-" + std::to_string(::getpid()))),
          scene(SceneSettings{.screenWidth = 540, .screenHeight = 960, .seed = 1}),
          prefs(std::make_unique<MemoryPrefsStorage>()) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        Write(LevelFile("REACH_SCORE", 50));
        scene.GetServices().prefs = &prefs;
        scene.GetServices().resources->Override("levels", dir / "levels.json");
        scene::SceneContext ctx;
        ctx.headless = true;
        ctx.debug = debug;
        ctx.dataDir = dir / "data";
        std::string error;
        run = scene::BuildGameScene(scene, ctx, error);
        EXPECT_TRUE(run) << error;
        for (int i = 0; i < 5; ++i) scene.Frame({});
    }
    ~ReloadWorld() { fs::remove_all(dir); }

    void Write(const std::string& text) { std::ofstream(dir / "levels.json", std::ios::trunc) << text; }
    int Goal() const { return GameManager::gm && GameManager::gm->level ? GameManager::gm->level->goalScore : -1; }

    fs::path dir;
    Scene scene;
    PrefsStore prefs;
    std::unique_ptr<scene::SceneRun> run;
};

TEST(LevelReload, AGoodEditRebuildsTheLevelABrokenOneShowsWhyAndKeepsTheLastGood) {
    ReloadWorld w(true);
    scene::LevelReload* reload = scene::LevelReload::lr;
    ASSERT_NE(reload, nullptr);
    ASSERT_NE(reload->panel, nullptr);
    EXPECT_EQ(w.Goal(), 50);
    EXPECT_FALSE(reload->CheckNow()) << "nothing changed on disk";
    EXPECT_FALSE(reload->panel->ActiveSelf());

    // A good edit: the level in play is rebuilt from it.
    w.Write(LevelFile("REACH_SCORE", 700));
    EXPECT_TRUE(reload->CheckNow());
    EXPECT_EQ(w.Goal(), 700);
    EXPECT_TRUE(GameManager::gm->isPlaying) << "a new game of the edited level starts";
    EXPECT_EQ(reload->Problem(), "");

    // A broken edit: the checker's words on screen, the last good level still in play.
    w.Write(LevelFile("REACH_SCOR", 900));
    EXPECT_FALSE(reload->CheckNow());
    EXPECT_NE(reload->Problem().find("level 1: GOAL_TYPE"), std::string::npos) << reload->Problem();
    EXPECT_EQ(w.Goal(), 700);
    EXPECT_TRUE(reload->panel->ActiveSelf());
    ASSERT_FALSE(reload->lines.empty());
    EXPECT_EQ(reload->lines[0]->text.rfind("the level file", 0), 0u) << reload->lines[0]->text;
    std::string shown;
    for (const Text* t : reload->lines) shown += t->text + " ";
    EXPECT_NE(shown.find("GOAL_TYPE"), std::string::npos) << shown;
    for (int i = 0; i < 60; ++i) w.scene.Frame({});
    EXPECT_EQ(w.Goal(), 700) << "frames go on with the last good level";

    // Mended, through the frame loop's own look at the files.
    reload->pollSeconds = 0;
    w.Write(LevelFile("REACH_SCORE", 55));
    w.scene.Frame({});
    EXPECT_EQ(w.Goal(), 55);
    EXPECT_FALSE(reload->panel->ActiveSelf());
    EXPECT_EQ(reload->Problem(), "");
}

TEST(LevelReload, OnlyWithDebug) {
    ReloadWorld w(false);
    EXPECT_EQ(scene::LevelReload::lr, nullptr);
    EXPECT_EQ(w.scene.Find("LevelReload"), nullptr);
}

}  // namespace
}  // namespace cr
