// The result screens and the best scores as a player meets them: whole games played in the headless
// scene, saves in a real prefs.json in a data folder, the screens read from what is drawn. A game is
// won on a ring of one colour (every ball meets its own) and lost on a ring of four that nobody turns.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "game/best_scores.h"
#include "game/game_manager.h"
#include "platform/camera.h"
#include "platform/draw/draw_list.h"
#include "platform/game_object.h"
#include "platform/native/prefs_file.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "ring/gyro.h"
#include "scene/game_scene.h"
#include "scene/game_world.h"
#include "scene/view_layout.h"
#include "scene/view_table.h"
#include "support/run_game.h"
#include "ui/texts.h"

namespace cr {
namespace {

namespace fs = std::filesystem;

constexpr int SLIDE_FRAMES = 32;      // a view slides in over 0.5 s
constexpr int GAME_FRAMES = 60 * 90;  // far more than any of these games takes

// A level of the file, as text: a ring of one colour (every ball is absorbed) or of four (an untouched
// ring breaks); `goal` a score to reach, or HEAL.
constexpr int HEAL = -1;
std::string Level(int colors, int goal, const char* speed = "3") {
    const std::string arcs =
        colors == 1 ? R"([{"COLOR_TYPE":"TYPE_1","SUB_ARCS":[0,1,2,3,4,5,6,7,8,9,10,11]}])"
                    : R"([{"COLOR_TYPE":"TYPE_1","SUB_ARCS":[0,1,2]},{"COLOR_TYPE":"TYPE_2","SUB_ARCS":[3,4,5]},
                          {"COLOR_TYPE":"TYPE_3","SUB_ARCS":[6,7,8]},{"COLOR_TYPE":"TYPE_4","SUB_ARCS":[9,10,11]}])";
    const std::string set = colors == 1 ? "[0]" : "[0,1,2,3]";
    const std::string goalPart = goal >= 0 ? R"("GOAL_TYPE":"REACH_SCORE","GOAL_SCORE":)" + std::to_string(goal)
                                           : std::string(R"("GOAL_TYPE":"FILL_HEALTH")");
    return "{" + goalPart + R"(,"COLOR_SET":)" + set + R"(,"ARCS":)" + arcs +
           R"(,"EMITTERS":[{"TYPE":"RANDOM_BALL","F":1}],"BALL":{"MIN_BALL_SPEED":)" + speed +
           R"(,"MAX_BALL_SPEED":)" + speed + "}}";
}

std::string LevelFile(const std::vector<std::string>& levels) {
    std::string text = "[";
    for (const std::string& l : levels) text += (text.size() > 1 ? "," : "") + l;
    return text + "]";
}

using testing::FreshDir;

// One start of the game on a data folder, as a player's run: prefs.json read at start, written by the game.
class GameStart {
public:
    GameStart(const fs::path& dataDir, const std::string& levelFileText)
        : prefs(std::make_unique<FilePrefsStorage>(dataDir)),
          scene(SceneSettings{.screenWidth = 1080, .screenHeight = 1920, .seed = 7}) {
        scene.GetServices().prefs = &prefs;
        scene.GetServices().audio = &audio;
        testing::UseLevelFile(scene, dataDir, levelFileText);
        run = testing::BuildHeadless(scene, {.dataDir = dataDir});
        Frames(5);
    }
    ~GameStart() { Texts::Reset(); }

    void Frame(const InputState& in = {}) { scene.Frame(in); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Taps the button `name`; `view` names the screen it is on when two screens have one of that name.
    void Tap(const char* name, const char* view = nullptr) {
        const GameObject* o = view ? scene.Find(view)->FindDescendant(name) : scene.Find(name);
        ASSERT_NE(o, nullptr) << name;
        testing::TapOn(scene, *o, [this](const InputState& in) { Frame(in); });
    }
    std::string Shown() const { return scene::ShownView(scene); }
    int Sounds(const std::string& clip) const {
        return static_cast<int>(std::count_if(audio.requests.begin(), audio.requests.end(),
                                              [&](const RecordingAudio::Request& r) { return r.clip == clip; }));
    }

    // Every text drawn inside the camera's picture this frame.
    std::vector<std::string> TextsOnScreen() const {
        DrawList list;
        BuildDrawList(scene, list);
        const float halfH = list.orthographicSize;
        const float halfW = halfH * static_cast<float>(list.pixelWidth) / static_cast<float>(list.pixelHeight);
        std::vector<std::string> out;
        for (const DrawItem& item : list.items)
            if (item.kind == DrawKind::Text && item.text && !item.text->empty() &&
                std::abs(item.position.x - list.cameraPosition.x) < halfW &&
                std::abs(item.position.y - list.cameraPosition.y) < halfH)
                out.push_back(*item.text);
        return out;
    }
    bool OnScreen(const std::string& text) const {
        const std::vector<std::string> texts = TextsOnScreen();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    // The fill of the game-over screen's goal bar as drawn; nothing when it is not drawn.
    std::optional<float> GoalBarDrawn() const {
        const GameObject* bar = scene.Find("GameOverView")->FindDescendant("GoalMeter");
        if (!bar || !bar->ActiveInHierarchy()) return std::nullopt;
        const GameObject* fill = bar->FindDescendant("Bar");
        const Color color = fill->GetComponent<UIImage>()->color;
        DrawList list;
        BuildDrawList(scene, list);
        for (const DrawItem& item : list.items)
            if (item.kind == DrawKind::Image && item.color == color && item.position.x == fill->Position().x &&
                item.position.y == fill->Position().y)
                return item.fillAmount;
        return std::nullopt;
    }

    // Presses play on the main menu and lets the game run to its result screen. The score is the one
    // the game ended on; the scale of the best line is followed from the end of the game on.
    struct Played {
        int score = 0;
        int chimesAfterTheEnd = 0;
        float largestBestScale = 1;
        float bestScaleAtRest = 1;
    };
    Played PlayToTheResult(const char* screen) {
        Played p;
        Tap("PlayButton");
        GameManager& gm = *GameManager::gm;
        for (int i = 0; i < GAME_FRAMES && !gm.isGameOver; ++i) Frame();
        EXPECT_TRUE(gm.isGameOver) << "the game never ended";
        p.score = gm.Score;
        const int chimes = Sounds("multiplierUp");
        const GameObject* best = scene.Find(screen)->FindDescendant("Best");
        for (int i = 0; i < 60 * 3; ++i) {
            Frame();
            p.largestBestScale = std::max(p.largestBestScale, best->LocalScale().y);
        }
        p.bestScaleAtRest = best->LocalScale().y;
        p.chimesAfterTheEnd = Sounds("multiplierUp") - chimes;
        return p;
    }

    PrefsStore prefs;
    RecordingAudio audio;
    Scene scene;  // after what it points at, so it goes first
    std::unique_ptr<scene::SceneRun> run;
};

void WriteFile(const fs::path& dir, const nlohmann::json& prefs) { std::ofstream(dir / "prefs.json") << prefs.dump(); }

// ---- a won game

// A game won on level 1, with level 1's best as the file held it before: the screen says what it came
// to, the file keeps the higher of the two, and the next start's main menu shows that best again once
// the player is back on level 1.
TEST(Results, AWonGameShowsItsScoreTheBestAndTheNextGoalAndTheBestOutlivesARestart) {
    const std::string file = LevelFile({Level(1, 60), Level(4, 500)});
    struct Case {
        const char* name;
        std::optional<nlohmann::json> kept;  // BEST_1 in prefs.json before the game
        bool beaten;                         // the game's score becomes the best
    };
    for (const Case& c : {Case{"no best yet", std::nullopt, true}, Case{"a low best", 10, true},
                         Case{"a best out of reach", 100000, false}, Case{"a text in its place", "900", true},
                         Case{"a fraction", 99999.5, true}, Case{"below zero", -40, true}}) {
        SCOPED_TRACE(c.name);
        const fs::path dir = FreshDir("won");
        if (c.kept) WriteFile(dir, {{"BEST_1", *c.kept}});
        int score = 0;
        {
            GameStart game(dir, file);
            const GameStart::Played p = game.PlayToTheResult("LevelCompleteView");
            score = p.score;
            ASSERT_GE(score, 60);
            EXPECT_EQ(game.Shown(), "complete");
            EXPECT_TRUE(game.OnScreen("Level 1 completed!"));
            EXPECT_TRUE(game.OnScreen("Score: " + std::to_string(score)));
            EXPECT_TRUE(game.OnScreen("Next: Reach 500 points!"));
            if (c.beaten) {
                EXPECT_TRUE(game.OnScreen("New best!"));
                EXPECT_EQ(p.chimesAfterTheEnd, 1) << "a new best is heard once";
                EXPECT_GT(p.largestBestScale, 1.1f) << "and swells";
                EXPECT_EQ(p.bestScaleAtRest, 1.0f) << "then settles";
            } else {
                EXPECT_TRUE(game.OnScreen("Best: 100000"));
                EXPECT_FALSE(game.OnScreen("New best!"));
                EXPECT_EQ(p.chimesAfterTheEnd, 0);
                EXPECT_EQ(p.largestBestScale, 1.0f);
            }
            // Kept as soon as the game ended, before the player leaves the screen.
            EXPECT_EQ(testing::SavedPrefsFile(dir).value("BEST_1", nlohmann::json()), c.beaten ? nlohmann::json(score) : *c.kept);
        }
        const int best = c.beaten ? score : 100000;
        GameStart again(dir, file);
        EXPECT_TRUE(again.OnScreen("Next level: 1")) << "the completed level was never left";
        EXPECT_TRUE(again.OnScreen("Best: " + std::to_string(best)));
    }
}

// With less motion asked for, a new best keeps its colour and its chime but does not swell.
TEST(Results, ANewBestWithReducedMotionDoesNotSwell) {
    const fs::path dir = FreshDir("calm");
    WriteFile(dir, {{"REDUCE_MOTION", 1}});
    GameStart game(dir, LevelFile({Level(1, 30)}));
    const GameStart::Played p = game.PlayToTheResult("LevelCompleteView");
    ASSERT_EQ(game.Shown(), "complete");
    EXPECT_TRUE(game.OnScreen("New best!"));
    EXPECT_EQ(p.chimesAfterTheEnd, 1);
    EXPECT_EQ(p.largestBestScale, 1.0f);
}

// The next level's goal in words, whatever kind it is; past the last level the last one comes again.
TEST(Results, TheCompleteScreenTellsTheGoalOfTheLevelThatComesNext) {
    struct Case {
        const char* name;
        std::vector<std::string> levels;
        const char* next;
    };
    for (const Case& c : {Case{"a score", {Level(1, 30), Level(1, 750)}, "Next: Reach 750 points!"},
                          Case{"a heal", {Level(1, 30), Level(4, HEAL)}, "Next: Heal the ring to full!"},
                          Case{"the last level again", {Level(1, 40)}, "Next: Reach 40 points!"}}) {
        SCOPED_TRACE(c.name);
        GameStart game(FreshDir("next"), LevelFile(c.levels));
        game.PlayToTheResult("LevelCompleteView");
        ASSERT_EQ(game.Shown(), "complete");
        EXPECT_TRUE(game.OnScreen(c.next));
    }
}

// ---- the main menu

// Back on the main menu after a won level, the menu offers the next level and that level's best, or
// no best at all while it has none.
TEST(Results, TheMainMenuShowsTheBestOfTheLevelItStarts) {
    for (const bool kept : {true, false}) {
        SCOPED_TRACE(kept ? "level 2 has a best" : "level 2 has none");
        const fs::path dir = FreshDir("menu");
        WriteFile(dir, kept ? nlohmann::json{{"BEST_2", 321}} : nlohmann::json::object());
        GameStart game(dir, LevelFile({Level(1, 30), Level(4, 500)}));
        game.PlayToTheResult("LevelCompleteView");
        game.Tap("MenuButton", "LevelCompleteView");
        game.Frames(SLIDE_FRAMES);
        ASSERT_EQ(game.Shown(), "menu");
        EXPECT_TRUE(game.OnScreen("Next level: 2"));
        const std::vector<std::string> texts = game.TextsOnScreen();
        const auto best =
            std::find_if(texts.begin(), texts.end(), [](const std::string& t) { return t.starts_with("Best"); });
        if (kept) EXPECT_TRUE(best != texts.end() && *best == "Best: 321");
        else EXPECT_TRUE(best == texts.end()) << *best;
    }
}

// ---- the screens opened by name

// --view gameover and --view complete show a game of the current level with numbers a game could end
// on, and keep nothing: no best is written, and a game started from there begins at 0.
TEST(Results, TheResultScreensOpenedByNameShowASampleAndKeepNothing) {
    for (const char* view : {"gameover", "complete"}) {
        SCOPED_TRACE(view);
        const fs::path dir = FreshDir("view");
        GameStart game(dir, LevelFile({Level(4, 500), Level(4, 800)}));
        scene::OpenView(game.scene, view);
        game.Frames(SLIDE_FRAMES);
        ASSERT_EQ(game.Shown(), view);
        const int sample = GameManager::gm->lastResult.score;
        EXPECT_GT(sample, 0);
        EXPECT_TRUE(game.OnScreen("Score: " + std::to_string(sample)));
        if (std::string(view) == "gameover") {
            EXPECT_LT(sample, 500) << "a lost game falls short";
            EXPECT_TRUE(game.OnScreen("Level 1"));
            EXPECT_TRUE(game.OnScreen(std::to_string(500 - sample) + " points short of the goal"));
            game.Tap("MenuButton", "GameOverView");
        } else {
            EXPECT_GE(sample, 500) << "a won game reached the goal";
            EXPECT_TRUE(game.OnScreen("Next: Reach 800 points!"));
            game.Tap("MenuButton", "LevelCompleteView");
        }
        // Home, then the first play of the run, which starts the game as it stands.
        game.Frames(SLIDE_FRAMES);
        ASSERT_EQ(game.Shown(), "menu");
        game.Tap("PlayButton");
        ASSERT_TRUE(GameManager::gm->isPlaying);
        EXPECT_EQ(GameManager::gm->Score, 0) << "the sample is not carried into a game";
        EXPECT_FALSE(game.prefs.HasKey(BestScores::Key(1)));
        EXPECT_FALSE(testing::SavedPrefsFile(dir).contains(BestScores::Key(1)));
    }
}

// The game program itself, on a data folder holding a best: the screen it draws (its --draw-list) reads
// that best from prefs.json, and the sample leaves the file's bests as they were.
TEST(Results, TheProgramsResultScreensReadTheBestFromTheDataFolder) {
    for (const char* view : {"gameover", "complete"}) {
        SCOPED_TRACE(view);
        const fs::path dir = FreshDir("program");
        WriteFile(dir, {{"BEST_1", 4321}});
        const fs::path levels = dir / "levels.json";
        std::ofstream(levels) << LevelFile({Level(4, 500), Level(4, 800)});
        const fs::path out = dir / "draw.json";
        const testing::ProcessResult r = testing::RunGameBinary(
            "--headless --data-dir " + dir.string() + " --levels " + levels.string() + " --view " + view +
            " --draw-list " + out.string() + " --at-frame 60 --frames 61");
        ASSERT_EQ(r.exitCode, 0) << r.output;
        std::ifstream in(out);
        const nlohmann::json list = nlohmann::json::parse(in, nullptr, false);
        ASSERT_TRUE(list.is_object()) << r.output;
        const float width = list["screen"][0], height = list["screen"][1];
        std::vector<std::string> shown;
        for (const nlohmann::json& item : list["items"]) {
            if (item["kind"] != "text") continue;
            const float x = item["rect"][0], y = item["rect"][1], w = item["rect"][2], h = item["rect"][3];
            if (x + w > 0 && x < width && y + h > 0 && y < height) shown.push_back(item["text"]);
        }
        const auto has = [&](const std::string& t) { return std::find(shown.begin(), shown.end(), t) != shown.end(); };
        EXPECT_TRUE(has("Best: 4321"));
        EXPECT_FALSE(has("New best!"));
        EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](const std::string& t) {
            return t.starts_with("Score: ") && t != "Score: 0";
        }));
        if (std::string(view) == "gameover") EXPECT_TRUE(has("Level 1"));
        else EXPECT_TRUE(has("Next: Reach 800 points!"));
        const nlohmann::json saved = testing::SavedPrefsFile(dir);
        EXPECT_EQ(saved.value("BEST_1", 0), 4321);
        for (const auto& entry : saved.items())
            if (entry.key() != "BEST_1") {
                EXPECT_FALSE(entry.key().starts_with("BEST_")) << entry.key();
            }
    }
}

// ---- a lost game

// A lost game tells its level, its score, the best and how far the goal was, in words and as a bar.
TEST(Results, ALostGameShowsHowFarTheGoalWas) {
    struct Case {
        const char* name;
        int goal;  // HEAL: the ring was to be healed
    };
    for (const Case& c : {Case{"a score to reach", 2000}, Case{"a ring to heal", HEAL}}) {
        SCOPED_TRACE(c.name);
        const fs::path dir = FreshDir("lost");
        // The lost level is the second: the screen must name the level played, not the first.
        WriteFile(dir, {{"BEST_2", 1500}, {"BEST_1", 7}});
        GameStart game(dir, LevelFile({Level(1, 30), Level(4, c.goal, "4")}));
        const int firstScore = game.PlayToTheResult("LevelCompleteView").score;
        ASSERT_EQ(game.Shown(), "complete");
        game.Tap("NextLevelButton");
        game.Frames(SLIDE_FRAMES);
        GameManager& gm = *GameManager::gm;
        for (int i = 0; i < GAME_FRAMES && !gm.isGameOver; ++i) game.Frame();
        ASSERT_TRUE(gm.isGameOver);
        const int score = gm.Score, health = Gyro::g->GetHealth();
        ASSERT_LT(score, 1500) << "this game was to fall short of the best";
        ASSERT_GT(score, 0) << "and to score something, so the bar has a share to show";
        game.Frames(60 * 2);
        ASSERT_EQ(game.Shown(), "gameover");
        EXPECT_TRUE(game.OnScreen("Level 2"));
        EXPECT_TRUE(game.OnScreen("Game over"));
        EXPECT_TRUE(game.OnScreen("Score: " + std::to_string(score)));
        EXPECT_TRUE(game.OnScreen("Best: 1500")) << "a lower score leaves the best";
        const std::optional<float> bar = game.GoalBarDrawn();
        ASSERT_TRUE(bar.has_value());
        if (c.goal == HEAL) {
            EXPECT_TRUE(game.OnScreen("Ring healed to " + std::to_string(health) + "% of full"));
            EXPECT_FLOAT_EQ(*bar, static_cast<float>(health) / 100.0f);
        } else {
            EXPECT_TRUE(game.OnScreen(std::to_string(c.goal - score) + " points short of the goal"));
            EXPECT_FLOAT_EQ(*bar, static_cast<float>(score) / static_cast<float>(c.goal));
        }
        const nlohmann::json saved = testing::SavedPrefsFile(dir);
        EXPECT_EQ(saved.value("BEST_2", 0), 1500);
        EXPECT_EQ(saved.value("BEST_1", 0), firstScore) << "each level keeps its own best";
    }
}

}  // namespace
}  // namespace cr
