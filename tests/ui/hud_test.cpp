// The play view's heads-up display on a real scene: the generated ring, a game controller reading a
// small level file, and the HUD components polling them frame by frame.

#include <gtest/gtest.h>

#include <unistd.h>

#include <clocale>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/game_manager.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "ring/arc.h"
#include "ring/gyro.h"
#include "scene/ring_art.h"
#include "ui/goal_hint.h"
#include "ui/hint.h"
#include "ui/level_multiplier_view_updater.h"
#include "ui/level_progress_update.h"
#include "ui/level_progress_view_updater.h"
#include "ui/score_ui_updater.h"
#include "ui/speed_text.h"
#include "ui/texts.h"

namespace cr {
namespace {

namespace fs = std::filesystem;

constexpr float FRAME_DT = 1.0f / 60.0f;
constexpr Color RESTING_BAR{0.2f, 0.6f, 1.0f, 0.9f};
constexpr Color SCORE_COUNTING{1, 1, 0, 1};
constexpr Color LIFE_COUNTING{1, 0, 0, 1};
constexpr Color COMPLETED_COLOR{0, 1, 0, 1};

nlohmann::json LevelJson(const std::string& goal, int goalScore) {
    return {{"GOAL_TYPE", goal},
            {"GOAL_SCORE", goalScore},
            {"COLOR_SET", {0, 1, 2}},
            {"ARCS",
             {{{"COLOR_TYPE", "TYPE_1"}, {"SUB_ARCS", {0, 1, 2, 3}}},
              {{"COLOR_TYPE", "TYPE_2"}, {"SUB_ARCS", {4, 5, 6, 7}}},
              {{"COLOR_TYPE", "TYPE_3"}, {"SUB_ARCS", {8, 9, 10, 11}}}}},
            {"BALL", {{"MIN_BALL_SPEED", 1.3}, {"MAX_BALL_SPEED", 3.0}, {"BALL_SPEED_MULT_FACTOR", 0.1}}}};
}

// Level 1 (index 0) has a score goal of 500, level 2 heals the ring, level 3 never ends.
const nlohmann::json LEVELS = nlohmann::json::array(
    {LevelJson("REACH_SCORE", 500), LevelJson("FILL_HEALTH", 0), LevelJson("REACH_SCORE", -1)});

const nlohmann::json TEXTS = {
    {"completed", "Done"},           {"level_score_hud", "points to go"}, {"level_life_hud", "health"},
    {"reach_points_goal", "Reach {0} points!"}, {"heal_to_max", "Heal the ring!"},
};

class HudTest : public testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("chromaring-hud-" + std::to_string(::getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
        Write("levels.json", LEVELS.dump());
        Write("texts.json", TEXTS.dump());
        Resources& resources = *scene.GetServices().resources;
        resources.Override("levels", dir_ / "levels.json");
        resources.Override("texts_en", dir_ / "texts.json");
        Texts::Load(resources);

        // The ring before the controller: building the first level reads the ring's palette.
        scene::BuildRing(scene);
        GameObject& gmObject = scene.CreateObject("GameManager");
        manager = &gmObject.AddComponent<GameManager>();

        score = &AddText("Score", "score");
        scoreUpdater = &score->Object().AddComponent<ScoreUIUpdater>();
        multiplier = &AddText("Multiplier", "x ?");
        multiplier->Object().AddComponent<LevelMultiplierViewUpdater>();

        GameObject& barObject = scene.CreateObject("ProgressBar");
        bar = &barObject.AddComponent<UIImage>();
        bar->color = RESTING_BAR;
        bar->fillAmount = 1;  // as drawn in the scene; the first frame empties it
        barUpdater = &barObject.AddComponent<LevelProgressViewUpdater>();

        goalLine = &AddText("GoalLine", "goal");
        auto& progress = goalLine->Object().AddComponent<LevelProgressUpdate>();
        progress.scoreCountingColor = SCORE_COUNTING;
        progress.lifeCountingColor = LIFE_COUNTING;
        progress.completedColor = COMPLETED_COLOR;

        speed = &AddText("Speed", "speed");
        speed->Object().AddComponent<SpeedText>();

        message = &AddText("GoalHint", "goal message");
        message->color = {1, 0.5f, 0.25f, 1};
        goalHint = &message->Object().AddComponent<GoalHint>();

        GameObject& hintObject = scene.CreateObject("Hint");
        hand = &scene.CreateObject("Hand", &hintObject);
        hint = &hintObject.AddComponent<Hint>();
        hint->hand = hand;
        hintObject.SetActive(false);
        manager->hint = hint;

        scene.AwakePending();
        gyro = Gyro::g;
        ASSERT_EQ(GameManager::gm, manager);
        ASSERT_NE(gyro, nullptr);
        ASSERT_NE(manager->level, nullptr) << manager->levelError;
    }
    void TearDown() override {
        Texts::Reset();
        fs::remove_all(dir_);
    }

    void Write(const std::string& name, const std::string& content) {
        std::ofstream(dir_ / name, std::ios::binary | std::ios::trunc) << content;
    }
    Text& AddText(const std::string& name, const std::string& sceneText) {
        Text& t = scene.CreateObject(name).AddComponent<Text>();
        t.text = sceneText;
        return t;
    }
    void Frame(bool pointerDown = false) {
        InputState in;
        in.pointerDown = pointerDown;
        in.pointerHeld = pointerDown;
        scene.Frame(FRAME_DT, in);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Multiplier and progress as the controller would leave them, then one frame for the bar to see it.
    void SetMultiplier(int m, int p) {
        manager->scoreMultiplier = m;
        manager->scoreMultiplierProgress = p;
        Frame();
    }
    // Every coloured arc at this health.
    void SetRingHealth(int h) {
        for (auto& arc : gyro->arcs) arc->hpoints = h;
    }

    Scene scene{SceneSettings{.screenWidth = 1000, .screenHeight = 1000}};
    fs::path dir_;
    GameManager* manager = nullptr;
    Gyro* gyro = nullptr;
    Text* score = nullptr;
    ScoreUIUpdater* scoreUpdater = nullptr;
    Text* multiplier = nullptr;
    UIImage* bar = nullptr;
    LevelProgressViewUpdater* barUpdater = nullptr;
    Text* goalLine = nullptr;
    Text* speed = nullptr;
    Text* message = nullptr;
    GoalHint* goalHint = nullptr;
    Hint* hint = nullptr;
    GameObject* hand = nullptr;
};

// OutQuad, written out here so the expectations do not lean on the engine's curves.
float OutQuad(float t) { return 1 - (1 - t) * (1 - t); }

// ---------------------------------------------------------------- score

TEST_F(HudTest, ScoreShowsZeroOnTheFirstFrameThenEveryTenthFrame) {
    Frame();
    EXPECT_EQ(score->text, "0");

    manager->Score = 30;
    for (int frame = 2; frame <= 10; ++frame) {
        Frame();
        ASSERT_EQ(score->text, "0") << "frame " << frame;
    }
    Frame();  // frame 11: the next reading
    EXPECT_EQ(score->text, "30");

    // An unchanged score is not written again: a text changed behind the HUD's back stays.
    score->text = "stale";
    Frames(10);  // through frame 21
    EXPECT_EQ(score->text, "stale");
    manager->Score = 40;
    Frames(9);
    EXPECT_EQ(score->text, "stale");
    Frame();  // frame 31
    EXPECT_EQ(score->text, "40");
}

TEST_F(HudTest, ScoreIsReadOnTheConfiguredFrames) {
    Frame();  // the controller's first frame clears the score; the readings start after it
    for (int every : {1, 3, 10}) {
        SCOPED_TRACE(every);
        scoreUpdater->updateEveryXFrames = every;
        scoreUpdater->cframe = 0;  // next frame reads
        int lastRead = -1;
        // The score changes every frame; the text must always show the one of the last reading.
        for (int k = 0; k < 3 * every + 2; ++k) {
            manager->Score = 1000 * every + k;
            Frame();
            if (k % every == 0) lastRead = manager->Score;
            ASSERT_EQ(score->text, std::to_string(lastRead)) << "frame " << k;
        }
    }
}

// ---------------------------------------------------------------- multiplier

TEST_F(HudTest, MultiplierLabelFollowsTheController) {
    Frame();
    EXPECT_EQ(multiplier->text, "x ?") << "no game yet: the scene's text stays";

    manager->PlayGame();
    Frame();
    EXPECT_EQ(multiplier->text, "x 1");
    manager->AddScore(10);  // 1 of 1: up to 2
    Frame();
    EXPECT_EQ(multiplier->text, "x 2");
    manager->AddScore(10);
    manager->AddScore(10);  // 2 of 2: up to 3
    Frame();
    EXPECT_EQ(multiplier->text, "x 3");
    manager->TakeHit(ColorType::TYPE_1, 10);
    Frame();
    EXPECT_EQ(multiplier->text, "x 2");

    multiplier->text = "stale";
    Frames(3);
    EXPECT_EQ(multiplier->text, "stale") << "rebuilt only when the multiplier changes";
}

// ---------------------------------------------------------------- progress bar

TEST_F(HudTest, BarStartsEmptyAndShowsTheFirstValueAtOnce) {
    Frame();
    EXPECT_EQ(bar->fillAmount, 0.0f);
    EXPECT_EQ(barUpdater->color, RESTING_BAR);

    SetMultiplier(3, 1);
    EXPECT_FLOAT_EQ(bar->fillAmount, 1.0f / 3.0f);
    EXPECT_FALSE(barUpdater->sequence.IsActive());
}

TEST_F(HudTest, BarAnimatesAProgressChangeAtTheSameMultiplier) {
    const struct {
        int m, from, to;
    } cases[] = {
        {3, 1, 2},  // a ball absorbed
        {2, 1, 0},  // back to 0 without the multiplier changing
        {5, 4, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "x" << c.m << " " << c.from << " -> " << c.to);
        SetMultiplier(c.m, c.from);
        Frames(30);  // whatever ran before has ended
        const float start = static_cast<float>(c.from) / static_cast<float>(c.m);
        const float end = static_cast<float>(c.to) / static_cast<float>(c.m);
        ASSERT_FLOAT_EQ(bar->fillAmount, start);

        SetMultiplier(c.m, c.to);
        EXPECT_FLOAT_EQ(bar->fillAmount, start) << "moves from the next frame on";
        Frames(6);  // 0.1 s of 0.2
        EXPECT_NEAR(bar->fillAmount, start + (end - start) * OutQuad(0.5f), 1e-5);
        Frames(5);
        EXPECT_NE(bar->fillAmount, end);
        Frame();  // 0.2 s
        EXPECT_EQ(bar->fillAmount, end);
        EXPECT_EQ(bar->color, RESTING_BAR);
        Frames(3);
        EXPECT_EQ(bar->fillAmount, end);
    }
}

TEST_F(HudTest, BarFillsDimsFadesAndRestsEmptyWhenTheMultiplierRises) {
    SetMultiplier(2, 1);
    ASSERT_FLOAT_EQ(bar->fillAmount, 0.5f);

    SetMultiplier(3, 0);
    EXPECT_FLOAT_EQ(bar->fillAmount, 0.5f);
    EXPECT_EQ(bar->color, RESTING_BAR);
    Frames(6);  // 0.1 s: filling and dimming together
    EXPECT_NEAR(bar->fillAmount, 0.5f + 0.5f * OutQuad(0.5f), 1e-5);
    EXPECT_NEAR(bar->color.a, 0.9f + (0.8f - 0.9f) * OutQuad(0.5f), 1e-5);
    Frames(6);  // 0.2 s: full and dimmed
    EXPECT_NEAR(bar->fillAmount, 1.0f, 1e-5);
    EXPECT_NEAR(bar->color.a, 0.8f, 1e-5);
    Frames(6);  // 0.3 s: fading out, still full
    EXPECT_NEAR(bar->fillAmount, 1.0f, 1e-5);
    EXPECT_NEAR(bar->color.a, 0.8f * (1 - OutQuad(0.5f)), 1e-5);
    Frames(5);
    EXPECT_GT(bar->color.a, 0.0f);
    EXPECT_NEAR(bar->fillAmount, 1.0f, 1e-5);
    Frame();  // 0.4 s: empty and back at the resting alpha
    EXPECT_EQ(bar->fillAmount, 0.0f);
    EXPECT_EQ(bar->color, RESTING_BAR);
    Frames(5);
    EXPECT_EQ(bar->fillAmount, 0.0f);
    EXPECT_EQ(bar->color, RESTING_BAR);
}

TEST_F(HudTest, BarFillsEmptiesAndRefillsWhenTwoBallsCountInOneFrame) {
    SetMultiplier(2, 1);
    SetMultiplier(3, 1);  // rose and already one ball into the new multiplier
    EXPECT_FLOAT_EQ(bar->fillAmount, 0.5f);
    Frames(11);
    EXPECT_GT(bar->fillAmount, 0.99f) << "nearly full just before 0.2 s";
    Frame();  // 0.2 s: the jump to empty, refilling from there
    EXPECT_LT(bar->fillAmount, 1e-5f);
    Frames(6);
    EXPECT_NEAR(bar->fillAmount, (1.0f / 3.0f) * OutQuad(0.5f), 1e-5);
    Frames(5);
    EXPECT_LT(bar->fillAmount, 1.0f / 3.0f);
    Frame();  // 0.4 s
    EXPECT_FLOAT_EQ(bar->fillAmount, 1.0f / 3.0f);
    EXPECT_EQ(bar->color, RESTING_BAR);
}

TEST_F(HudTest, BarEmptiesAtOnceWhenTheMultiplierFalls) {
    const struct {
        int fromM, fromP, toM, toP;
    } cases[] = {
        {3, 2, 2, 0},  // a hit
        {5, 3, 1, 0},  // a new game
        {4, 1, 3, 1},  // a fall that keeps some progress
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "x" << c.fromM << " -> x" << c.toM);
        SetMultiplier(c.fromM, c.fromP);
        Frames(30);
        SetMultiplier(c.toM, c.toP);
        const float expected = static_cast<float>(c.toP) / static_cast<float>(c.toM);
        EXPECT_FLOAT_EQ(bar->fillAmount, expected);
        Frames(12);
        EXPECT_FLOAT_EQ(bar->fillAmount, expected) << "and stays: no animation";
        EXPECT_EQ(bar->color, RESTING_BAR);
    }
}

TEST_F(HudTest, AnInterruptedAnimationJumpsToItsEndBeforeTheNextStarts) {
    // Within one multiplier: 1/4 -> 2/4, interrupted at 0.1 s by 3/4.
    SetMultiplier(4, 1);
    SetMultiplier(4, 2);
    Frames(5);
    ASSERT_LT(bar->fillAmount, 0.5f);
    SetMultiplier(4, 3);
    EXPECT_FLOAT_EQ(bar->fillAmount, 0.5f) << "where the stopped animation was heading";
    Frames(12);
    EXPECT_FLOAT_EQ(bar->fillAmount, 0.75f);

    // A rise, interrupted while dimmed: the next value starts from empty at the resting colour, and
    // nothing of the stopped fade reaches the bar afterwards.
    SetMultiplier(5, 0);
    Frames(8);
    ASSERT_LT(bar->color.a, 0.9f);
    ASSERT_GT(bar->fillAmount, 0.75f);
    SetMultiplier(5, 1);
    EXPECT_EQ(bar->fillAmount, 0.0f);
    EXPECT_EQ(bar->color, RESTING_BAR);
    Frames(12);
    EXPECT_FLOAT_EQ(bar->fillAmount, 0.2f);
    EXPECT_EQ(bar->color, RESTING_BAR);
    Frames(12);
    EXPECT_FLOAT_EQ(bar->fillAmount, 0.2f);
    EXPECT_EQ(bar->color, RESTING_BAR);
}

TEST_F(HudTest, BarFollowsARealGame) {
    Frame();
    manager->PlayGame();
    Frame();
    EXPECT_EQ(bar->fillAmount, 0.0f);  // first value: x1, nothing yet
    manager->AddScore(10);           // x2, 0 of 2
    Frames(25);
    EXPECT_EQ(bar->fillAmount, 0.0f);
    EXPECT_EQ(bar->color, RESTING_BAR);
    manager->AddScore(10);  // 1 of 2
    Frames(13);             // the frame that sees it, then 0.2 s
    EXPECT_FLOAT_EQ(bar->fillAmount, 0.5f);
    manager->TakeHit(ColorType::TYPE_1, 10);  // back to x1
    Frame();
    EXPECT_EQ(bar->fillAmount, 0.0f);
}

// ---------------------------------------------------------------- goal line

TEST_F(HudTest, GoalLineCountsPointsToAScoreGoal) {
    const struct {
        int score;
        const char* text;
        Color color;
    } cases[] = {
        {0, "500 points to go", SCORE_COUNTING},
        {480, "20 points to go", SCORE_COUNTING},
        {499, "1 points to go", SCORE_COUNTING},
        {500, "Done", COMPLETED_COLOR},
        {620, "Done", COMPLETED_COLOR},
        {30, "470 points to go", SCORE_COUNTING},
    };
    Frame();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.score);
        manager->Score = c.score;
        Frame();
        EXPECT_EQ(goalLine->text, c.text);
        EXPECT_EQ(goalLine->color, c.color);
    }
    // Rebuilt only when the points left change.
    goalLine->text = "stale";
    Frame();
    EXPECT_EQ(goalLine->text, "stale");
}

TEST_F(HudTest, GoalLineOfAnEndlessLevelIsInfinity) {
    manager->ResetToLevel(2);
    ASSERT_EQ(manager->level->goalScore, -1);
    for (int s : {0, 480, 100000}) {
        SCOPED_TRACE(s);
        manager->Score = s;
        Frame();
        EXPECT_EQ(goalLine->text, "∞");
        EXPECT_EQ(goalLine->color, SCORE_COUNTING);
    }
}

TEST_F(HudTest, GoalLineShowsTheRingsHealthForAHealthGoal) {
    manager->ResetToLevel(1);
    Frame();
    EXPECT_EQ(goalLine->text, std::to_string(Arc::FILL_LIFE_HEALTH) + "% health");
    EXPECT_EQ(goalLine->color, LIFE_COUNTING);

    const struct {
        int health;
        const char* text;
        Color color;
    } cases[] = {
        {99, "99% health", LIFE_COUNTING},
        {100, "Done", COMPLETED_COLOR},
        {0, "0% health", LIFE_COUNTING},
        {55, "55% health", LIFE_COUNTING},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.health);
        SetRingHealth(c.health);
        ASSERT_EQ(gyro->GetHealth(), c.health);
        Frame();
        EXPECT_EQ(goalLine->text, c.text);
        EXPECT_EQ(goalLine->color, c.color);
    }
    // Healing through the controller reaches the line too: 89 + 10 on every arc.
    SetRingHealth(10);
    for (ColorType ct : {ColorType::TYPE_1, ColorType::TYPE_2, ColorType::TYPE_3}) manager->Heal(ct, 89);
    Frame();
    EXPECT_EQ(goalLine->text, "99% health");
}

TEST_F(HudTest, GoalLineIsRewrittenWhenAScoreGoalComesBack) {
    Frame();
    EXPECT_EQ(goalLine->text, "500 points to go");
    // To an endless level and back with the same points left: the line must not keep the "∞".
    manager->level->goalScore = -1;
    Frame();
    EXPECT_EQ(goalLine->text, "∞");
    manager->level->goalScore = 500;
    Frame();
    EXPECT_EQ(goalLine->text, "500 points to go");
    // The same through a health goal.
    manager->level->goal = GoalType::FILL_HEALTH;
    SetRingHealth(40);
    Frame();
    EXPECT_EQ(goalLine->text, "40% health");
    manager->level->goal = GoalType::REACH_SCORE;
    Frame();
    EXPECT_EQ(goalLine->text, "500 points to go");
    EXPECT_EQ(goalLine->color, SCORE_COUNTING);
}

// ---------------------------------------------------------------- ball speed

TEST(SpeedTextTest, TwoDecimalsWithAPoint) {
    const struct {
        float speed;
        const char* text;
    } cases[] = {
        {1.3f, "Ball speed: 1.30"}, {0.0f, "Ball speed: 0.00"},    {3.0f, "Ball speed: 3.00"},
        {1.5f, "Ball speed: 1.50"}, {12.3456f, "Ball speed: 12.35"}, {1.0f / 3.0f, "Ball speed: 0.33"},
        {2.999f, "Ball speed: 3.00"}, {1.6f, "Ball speed: 1.60"},
    };
    for (const auto& c : cases) EXPECT_EQ(SpeedText::SpeedLine(c.speed), c.text) << c.speed;

    // A device whose numbers use a decimal comma changes nothing.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") || std::setlocale(LC_NUMERIC, "fr_FR.UTF-8")) {
        EXPECT_EQ(SpeedText::SpeedLine(1.3f), "Ball speed: 1.30");
        std::setlocale(LC_NUMERIC, "C");
    }
}

TEST_F(HudTest, SpeedLineFollowsTheBallSpeedEveryFrame) {
    Frame();
    EXPECT_EQ(speed->text, "Ball speed: 1.30");
    manager->BallSpeed = 2.25f;
    Frame();
    EXPECT_EQ(speed->text, "Ball speed: 2.25");
}

// ---------------------------------------------------------------- goal message

TEST_F(HudTest, GoalMessageIsHiddenFromCreation) {
    EXPECT_EQ(GoalHint::gh, goalHint);
    EXPECT_FALSE(message->Object().ActiveSelf());
    Frames(3);
    EXPECT_FALSE(message->Object().ActiveSelf());
}

TEST_F(HudTest, GoalMessageFadesInHoldsAndFadesOutOverThreePointNineSeconds) {
    Frame();
    manager->PlayGame();  // shows the message
    ASSERT_TRUE(message->Object().ActiveSelf());
    EXPECT_EQ(message->text, "Reach 500 points!");
    EXPECT_EQ(message->color, (Color{1, 0.5f, 0.25f, 0}));

    const struct {
        int frame;  // frames since the message was shown
        float alpha;
    } timeline[] = {
        {12, OutQuad(0.5f)},        // 0.2 s of the 0.4 s fade-in
        {24, 1.0f},                 // 0.4 s: fully in
        {100, 1.0f},                // held
        {204, 1.0f},                // 3.4 s: the hold ends
        {219, 1 - OutQuad(0.5f)},   // 3.65 s: half-way through the 0.5 s fade-out
    };
    int at = 0;
    for (const auto& t : timeline) {
        Frames(t.frame - at);
        at = t.frame;
        SCOPED_TRACE(t.frame);
        ASSERT_TRUE(message->Object().ActiveSelf());
        EXPECT_NEAR(message->color.a, t.alpha, 1e-5);
        EXPECT_EQ(message->color.r, 1.0f);
    }
    Frames(233 - at);
    EXPECT_TRUE(message->Object().ActiveSelf()) << "3.88 s";
    EXPECT_GT(message->color.a, 0.0f);
    Frame();  // 3.9 s
    EXPECT_FALSE(message->Object().ActiveSelf());
    EXPECT_EQ(message->color.a, 0.0f);
}

TEST_F(HudTest, GoalMessageNamesTheGoalOfTheLevel) {
    const struct {
        int levelIndex;
        const char* text;
    } cases[] = {
        {0, "Reach 500 points!"},
        {1, "Heal the ring!"},
        {2, "Reach ∞ points!"},  // an endless level: no number that can never be reached
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.levelIndex);
        manager->ResetToLevel(c.levelIndex);  // starts a game, which shows the message
        EXPECT_EQ(goalHint->GetGoalText(), c.text);
        EXPECT_TRUE(message->Object().ActiveSelf());
        EXPECT_EQ(message->text, c.text);
    }
}

TEST_F(HudTest, ASecondShowingIsNotCutShortByTheFirst) {
    Frame();
    goalHint->ShowGoalHint();
    Frames(100);
    goalHint->ShowGoalHint();
    EXPECT_EQ(message->color.a, 0.0f);
    Frames(134);  // the first showing would have ended here
    EXPECT_TRUE(message->Object().ActiveSelf());
    EXPECT_NEAR(message->color.a, 1.0f, 1e-5);
    Frames(100);
    EXPECT_FALSE(message->Object().ActiveSelf());
}

// ---------------------------------------------------------------- hand hint

TEST_F(HudTest, HandHintAppearsOnlyWhenShownAndSwingsBackAndForth) {
    const float sceneAngle = hand->LocalRotation();
    Frames(5);
    Frame(/*pointerDown=*/true);
    EXPECT_FALSE(hint->Object().ActiveSelf());
    EXPECT_EQ(hand->LocalRotation(), sceneAngle) << "nothing moves before it is shown";
    EXPECT_FALSE(hint->s.IsActive());

    manager->PlayGame();  // the first game of the run shows it
    ASSERT_TRUE(hint->Object().ActiveSelf());
    EXPECT_EQ(hand->LocalRotation(), -30.0f);

    // The sequence's sine curve over the tween's quadratic one: at 0.3 s of 1.2 the sine gives
    // (1 - cos(pi/4)) / 2 of the time.
    const float sineAtQuarter = (1 - std::cos(3.14159265f / 4)) / 2;
    const struct {
        int frame;
        float angle;
    } swing[] = {
        {18, -30 + 60 * OutQuad(sineAtQuarter)},
        {36, -30 + 60 * OutQuad(0.5f)},
        {72, 30},                                  // one way
        {108, -30 + 60 * OutQuad(0.5f)},           // on its way back
        {144, -30},                                // back
        {216, 30},                                 // and on, without end
    };
    int at = 0;
    for (const auto& s : swing) {
        Frames(s.frame - at);
        at = s.frame;
        SCOPED_TRACE(s.frame);
        EXPECT_NEAR(hand->LocalRotation(), s.angle, 1e-3);
        ASSERT_TRUE(hint->Object().ActiveSelf());
    }

    Frame(/*pointerDown=*/true);
    EXPECT_FALSE(hint->Object().ActiveSelf()) << "the first touch hides it";
    EXPECT_TRUE(hint->s.IsActive()) << "kept for the next showing";

    manager->PlayAgain();  // a later game of the run: no hint
    Frame();
    EXPECT_FALSE(hint->Object().ActiveSelf());
}

TEST_F(HudTest, HandHintRestartsFromItsStartWhenShownAgain) {
    hint->Show();
    Frames(50);
    ASSERT_GT(hand->LocalRotation(), 0.0f);
    Frame(/*pointerDown=*/true);
    ASSERT_FALSE(hint->Object().ActiveSelf());
    const std::size_t sequences = scene.Tweens().ActiveCount();

    hint->Show();
    EXPECT_TRUE(hint->Object().ActiveSelf());
    EXPECT_EQ(hand->LocalRotation(), -30.0f);
    Frames(36);
    EXPECT_NEAR(hand->LocalRotation(), -30 + 60 * OutQuad(0.5f), 1e-3);
    EXPECT_EQ(scene.Tweens().ActiveCount(), sequences) << "the same swing, not a second one";
    Frame(/*pointerDown=*/true);
    EXPECT_FALSE(hint->Object().ActiveSelf());
}

}  // namespace
}  // namespace cr
