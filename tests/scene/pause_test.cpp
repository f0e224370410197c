// The pause as a player meets it, on the whole game scene: the pause button and the back key stop the
// game and the pause screen takes it on (resume, restart, home); coming back from the background pauses;
// and no game plays where the player cannot see it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/autoplay.h"
#include "balls/ball.h"
#include "fx/audio_controller.h"
#include "fx/music_player.h"
#include "game/game_data.h"
#include "game/game_manager.h"
#include "platform/draw/draw_list.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "ring/arc.h"
#include "ring/gyro.h"
#include "ring/touch_control.h"
#include "scene/game_world.h"
#include "scene/ui_art.h"
#include "scene/view_table.h"
#include "services/ad_views.h"
#include "support/run_game.h"
#include "ui/camera_view_mover.h"
#include "ui/pause_menu.h"

namespace cr {
namespace {

using testing::GameWorld;

constexpr int SLIDE_FRAMES = 32;  // 0.5 s at 60 frames per second, and a frame to spare

// Four colours and a goal out of reach: an untouched ring breaks, fast.
constexpr const char* LOSING_LEVEL = R"([{"GOAL_TYPE":"REACH_SCORE","GOAL_SCORE":100000,"COLOR_SET":[0,1,2,3],
  "ARCS":[{"COLOR_TYPE":"TYPE_1","SUB_ARCS":[0,1,2]},{"COLOR_TYPE":"TYPE_2","SUB_ARCS":[3,4,5]},
          {"COLOR_TYPE":"TYPE_3","SUB_ARCS":[6,7,8]},{"COLOR_TYPE":"TYPE_4","SUB_ARCS":[9,10,11]}],
  "EMITTERS":[{"TYPE":"RANDOM_BALL","F":1}],"BALL":{"MIN_BALL_SPEED":3}}])";

// Everything play changes, without the clock: equal snapshots mean the game stands exactly as it stood.
struct Snapshot {
    int score = 0, multiplier = 0, progress = 0, ballsCreated = 0;
    float speed = 0, ringAngle = 0, spin = 0;
    std::vector<int> health;
    std::vector<Vec3> flying;  // balls on their way in, in creation order
    std::uint64_t draws = 0;
    bool operator==(const Snapshot&) const = default;
};

void PrintTo(const Snapshot& s, std::ostream* os) {
    *os << "score " << s.score << " x" << s.multiplier << "+" << s.progress << ", " << s.ballsCreated
        << " balls made, speed " << s.speed << ", ring at " << s.ringAngle << " spinning " << s.spin << ", "
        << s.flying.size() << " balls flying, " << s.draws << " draws";
}

std::vector<const Ball*> Balls(const Scene& scene) {
    std::vector<const Ball*> out;
    for (std::size_t i = 0; i < scene.RootCount(); ++i) {
        const Ball* b = scene.Root(i).GetComponent<Ball>();
        if (b && !b->Object().IsMarkedForRemoval()) out.push_back(b);
    }
    return out;
}

Snapshot Take(GameWorld& w) {
    Scene& scene = w.scene;
    const GameManager& gm = *GameManager::gm;
    Snapshot s{.score = gm.Score,
               .multiplier = gm.scoreMultiplier,
               .progress = gm.scoreMultiplierProgress,
               .ballsCreated = gm.newBallsCount,
               .speed = gm.BallSpeed,
               .ringAngle = Gyro::g->rotator->LocalRotation(),
               .spin = TouchControl::tc->speed,
               .draws = scene.GetRandom().Draws()};
    for (const auto& arc : Gyro::g->arcs) s.health.push_back(arc->hpoints);
    for (const Ball* b : Balls(scene))
        if (b->isFinalDestinationNotReached) s.flying.push_back(b->Object().Position());
    return s;
}

std::string Shown(const GameWorld& w) { return scene::ShownView(w.scene); }
bool Paused() { return PauseMenu::pm && PauseMenu::pm->IsPaused(); }

// Main menu, play, and `seconds` of play with balls on their way.
void PlayFor(GameWorld& w, double seconds) {
    w.Frames(5);
    w.Tap("PlayButton");
    w.Frames(static_cast<int>(seconds * 60));
}

// A long game ends with an interstitial over everything; the player closes it by its button.
void CloseAd(GameWorld& w) {
    const GameObject& camera = w.scene.MainCamera()->Object();
    for (std::size_t i = 0; i < camera.ChildCount(); ++i)
        if (const AdOverlay* ad = camera.Child(i).GetComponent<AdOverlay>()) {
            const Vec2 at = w.scene.MainCamera()->WorldToScreen(ad->CloseButton().Object().Position());
            InputState in;
            in.pointer = at;
            in.pointerDown = in.pointerUp = true;
            w.Frame(in);
            w.Frame();
            return;
        }
}

struct PauseWay {
    const char* name;
    std::function<void(GameWorld&)> pause, resume;  // each ends on the frame it takes effect
};

const PauseWay BACK_KEY{"back key", [](GameWorld& w) { w.PressKey(Key::Back); },
                        [](GameWorld& w) { w.PressKey(Key::Back); }};
const PauseWay POINTER{"pause button", [](GameWorld& w) { w.Tap("PauseButton"); },
                       [](GameWorld& w) { w.Tap("ResumeButton"); }};

// The same game twice, one after the other (a scene's components find each other through one instance
// each): once played straight on, once paused for ten seconds. After the resume the paused one goes
// through exactly the states of the other, as many frames later as the pause lasted: every countdown
// held, nothing moved, and each wave leaves at its moment.
TEST(Pause, HoldsTheGameStillAndResumeGoesOnExactlyWhereItStood) {
    constexpr double PLAY_SECONDS = 3.5;
    constexpr int PAUSE_FRAMES = 600, AFTER_FRAMES = 60 * 25;
    std::map<std::uint64_t, Snapshot> straight;  // by frame
    std::uint64_t startFrame = 0;
    {
        GameWorld played;
        PlayFor(played, PLAY_SECONDS);
        startFrame = played.scene.GetTime().frameCount;
        for (int i = 0; i < 2 + AFTER_FRAMES + 1; ++i) {
            straight[played.scene.GetTime().frameCount] = Take(played);
            played.Frame();
        }
        EXPECT_EQ(played.Summary().at("games"), 1);
    }
    const auto wavesOf = [](const std::vector<std::pair<std::uint64_t, Snapshot>>& frames) {
        std::vector<std::uint64_t> waves;
        for (std::size_t i = 1; i < frames.size(); ++i)
            if (frames[i].second.ballsCreated > frames[i - 1].second.ballsCreated) waves.push_back(frames[i].first);
        return waves;
    };

    for (const PauseWay& way : {BACK_KEY, POINTER}) {
        SCOPED_TRACE(way.name);
        GameWorld w;
        PlayFor(w, PLAY_SECONDS);
        ASSERT_EQ(w.scene.GetTime().frameCount, startFrame);
        ASSERT_EQ(Take(w), straight.at(startFrame)) << "the same game so far";
        ASSERT_FALSE(Take(w).flying.empty()) << "balls must be on their way for the pause to hold them";
        ASSERT_EQ(TouchControl::tc->speed, 0) << "the ring has come to rest (a press holds it for its frame)";

        way.pause(w);
        const std::uint64_t pausedAt = w.scene.GetTime().frameCount;
        ASSERT_TRUE(Paused());
        EXPECT_FALSE(GameManager::gm->isPlaying);
        const Snapshot frozen = Take(w);
        for (int i = 0; i < PAUSE_FRAMES; ++i) {
            w.Frame();
            ASSERT_EQ(Take(w), frozen) << "frame " << i << " of the pause";
        }
        EXPECT_EQ(Shown(w), "pause");
        EXPECT_TRUE(CameraViewMover::cvm->pauseView->ActiveInHierarchy());
        EXPECT_FALSE(w.scene.Find("PauseButton")->ActiveSelf()) << "the pause button hides under the screen";

        way.resume(w);
        const std::uint64_t shift = w.scene.GetTime().frameCount - pausedAt;
        EXPECT_GE(shift, static_cast<std::uint64_t>(PAUSE_FRAMES));
        EXPECT_FALSE(Paused());
        EXPECT_TRUE(GameManager::gm->isPlaying);
        EXPECT_FALSE(CameraViewMover::cvm->pauseView->ActiveSelf());
        EXPECT_TRUE(w.scene.Find("PauseButton")->ActiveSelf());

        std::vector<std::pair<std::uint64_t, Snapshot>> seenStraight, seenPaused;
        for (int i = 0; i < AFTER_FRAMES; ++i) {
            const std::uint64_t then = w.scene.GetTime().frameCount - shift;
            const Snapshot now = Take(w);
            ASSERT_EQ(now, straight.at(then)) << "frame " << i << " after the resume";
            seenStraight.emplace_back(then, straight.at(then));
            seenPaused.emplace_back(then, now);
            w.Frame();
        }
        EXPECT_GE(wavesOf(seenStraight).size(), 4u) << "the comparison must see waves leave";
        EXPECT_EQ(wavesOf(seenPaused), wavesOf(seenStraight));
        EXPECT_EQ(w.Summary().at("games"), 1) << "a resumed game is not a new one";
    }
}

TEST(Pause, RestartPlaysTheLevelAgainWithoutTheBallsInFlight) {
    GameWorld w;
    PlayFor(w, 4);
    GameManager& gm = *GameManager::gm;
    for (int i = 0; i < 600 && gm.Score == 0; ++i) w.Frame();
    ASSERT_GT(gm.Score + (100 - Gyro::g->GetHealth()), 0) << "the game must have gone somewhere to start again from";
    w.Tap("PauseButton");
    ASSERT_FALSE(Balls(w.scene).empty());
    const int level = gm.levelManager->level;

    w.Tap("RestartButton");
    EXPECT_TRUE(gm.isPlaying);
    EXPECT_FALSE(Paused());
    EXPECT_EQ(Shown(w), "play");
    EXPECT_TRUE(Balls(w.scene).empty()) << "the old game's balls are gone";
    EXPECT_EQ(gm.Score, 0);
    EXPECT_EQ(gm.newBallsCount, 0);
    EXPECT_EQ(Gyro::g->GetHealth(), 100);
    EXPECT_EQ(gm.levelManager->level, level);
    EXPECT_EQ(w.Summary().at("games"), 2);
    ASSERT_FALSE(w.sounds.requests.empty());
    EXPECT_EQ(w.sounds.requests.back().clip, AudioController::ac->newGame->name) << "the sound of play again";
    // The new game makes its own balls and no stray one ever reaches the ring from before.
    w.Frames(60 * 3);
    EXPECT_GT(gm.newBallsCount, 0);
    EXPECT_EQ(static_cast<int>(Balls(w.scene).size()), gm.newBallsCount);
}

TEST(Pause, HomeLeavesTheGameForTheMainMenuAndTheNextPlayIsANewGame) {
    GameWorld w;
    PlayFor(w, 4);
    GameManager& gm = *GameManager::gm;
    const int level = gm.levelManager->level, run = GameData::gd->gameRun;
    w.Tap("PauseButton");
    ASSERT_FALSE(Balls(w.scene).empty());

    w.Tap("HomeButton");
    w.Frames(SLIDE_FRAMES);
    EXPECT_EQ(Shown(w), "menu");
    EXPECT_FALSE(Paused());
    EXPECT_FALSE(gm.isPlaying);
    EXPECT_FALSE(CameraViewMover::cvm->playView->ActiveSelf());
    EXPECT_TRUE(Balls(w.scene).empty());
    EXPECT_EQ(gm.levelManager->level, level);
    EXPECT_EQ(GameData::gd->currentLevel, level);
    EXPECT_EQ(GameData::gd->gameRun, run);
    const nlohmann::json left = w.Summary();
    EXPECT_EQ(left.at("games_lost"), 0);
    EXPECT_EQ(left.at("levels_completed"), 0);

    w.Frames(60 * 5);
    EXPECT_TRUE(Balls(w.scene).empty()) << "nothing plays behind the menu";
    w.Tap("PlayButton");
    EXPECT_TRUE(gm.isPlaying);
    EXPECT_EQ(gm.Score, 0);
    EXPECT_EQ(Gyro::g->GetHealth(), 100);
    EXPECT_EQ(w.Summary().at("games"), 2);
    w.Frames(SLIDE_FRAMES);
    EXPECT_EQ(Shown(w), "play");
    EXPECT_TRUE(w.scene.Find("PauseButton")->ActiveSelf());
}

// A pause does not end the game, so its music plays on under the pause screen; leaving the game for
// the menu stops it, and after the quiet that follows a game the menu's music comes.
TEST(Pause, TheMusicOfPlayGoesOnUnderThePauseScreenAndHomeBringsTheMenusAfterAQuiet) {
    GameWorld w;
    PlayFor(w, 2);
    ASSERT_EQ(w.sounds.CurrentMusic(), "play");
    const std::size_t changes = w.sounds.Music().size();
    w.Tap("PauseButton");
    ASSERT_TRUE(Paused());
    w.Frames(60 * 3);
    EXPECT_EQ(w.sounds.CurrentMusic(), "play");
    EXPECT_EQ(w.sounds.Music().size(), changes) << "not even restarted";
    w.Tap("HomeButton");
    EXPECT_EQ(w.sounds.CurrentMusic(), "");
    w.Frames(static_cast<int>(MusicPlayer::AFTER_GAME_PAUSE * 60) + 2);
    EXPECT_EQ(w.sounds.CurrentMusic(), "menu");
}

// The pause screen stands over everything of the field, the HUD's score included, which shows dimmed
// above its card.
TEST(Pause, TheScreenIsDrawnOverTheFieldAndItsHud) {
    GameWorld w;
    PlayFor(w, 3);
    w.PressKey(Key::Back);
    w.Frame();  // the captions take their words on the screen's first frame
    ASSERT_TRUE(Paused());
    DrawList list;
    BuildDrawList(w.scene, list);
    const auto orderOf = [&](const std::string& text) {
        for (const DrawItem& item : list.items)
            if (item.text && *item.text == text) return item.sortingOrder;
        ADD_FAILURE() << "nothing drawn says " << text;
        return 0;
    };
    int field = 0, dim = 0;
    for (const DrawItem& item : list.items) {
        if (item.kind == DrawKind::Image && item.color == scene::PAUSE_DIM) dim = item.sortingOrder;
        else if (item.kind == DrawKind::Sprite || item.kind == DrawKind::Shape)
            field = std::max(field, item.sortingOrder);
    }
    const int score = orderOf(std::to_string(GameManager::gm->Score));
    EXPECT_GT(dim, field) << "the dim lies over the ring and the balls";
    EXPECT_GT(dim, score) << "and over the HUD";
    EXPECT_GT(orderOf("Paused"), dim);
    EXPECT_GT(orderOf("Resume"), dim);
}

// The backend says so on the first frame back; a back key in that same frame does not resume a game
// the player has not seen yet. Away from a game, coming back changes nothing.
TEST(Pause, ComingBackFromTheBackgroundShowsThePauseScreen) {
    GameWorld w;
    w.Frames(5);
    w.PressKey(Key::CameBack);
    EXPECT_EQ(Shown(w), "menu");
    EXPECT_FALSE(Paused());

    w.Tap("PlayButton");
    w.Frames(60 * 3);
    InputState back;
    back.PressKey(Key::CameBack);
    back.PressKey(Key::Back);
    w.Frame(back);
    EXPECT_TRUE(Paused());
    EXPECT_EQ(Shown(w), "pause");
    const Snapshot frozen = Take(w);
    w.PressKey(Key::CameBack);
    w.Frames(120);
    EXPECT_TRUE(Paused()) << "coming back again keeps the pause";
    EXPECT_EQ(Take(w), frozen);

    w.PressKey(Key::Back);
    EXPECT_FALSE(Paused());
    EXPECT_TRUE(GameManager::gm->isPlaying);
}

// Screens still in sight during the half-second slide into the play field: whatever is pressed there,
// the game that has started is shown or held, and no result screen ever slides in by itself.
TEST(Pause, NoGamePlaysWhileThePlayFieldIsNotOnScreen) {
    struct Case {
        const char* name;
        bool fromGameOver;  // play again from a lost game, else play from the main menu
        int after;          // frames into the slide
        std::function<void(GameWorld&)> press;
        const char* endsOn;
        bool paused;
    };
    const Case cases[] = {
        {"game over, play again, back", true, 10, [](GameWorld& w) { w.PressKey(Key::Back); }, "pause", true},
        {"game over, play again, menu button", true, 10, [](GameWorld& w) { w.QuickTap("MenuButton"); }, "menu",
         false},
        {"main menu, play, settings", false, 8, [](GameWorld& w) { w.QuickTap("SettingsButton"); }, "settings",
         false},
        {"main menu, play, info", false, 8, [](GameWorld& w) { w.QuickTap("InfoButton"); }, "info", false},
        {"main menu, play, back", false, 8, [](GameWorld& w) { w.PressKey(Key::Back); }, "pause", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameWorld w({}, LOSING_LEVEL);
        GameManager& gm = *GameManager::gm;
        CameraViewMover& views = *CameraViewMover::cvm;
        w.Frames(5);
        if (c.fromGameOver) {
            w.Tap("PlayButton");
            for (int i = 0; i < 60 * 120 && !gm.isGameOver; ++i) w.Frame();
            ASSERT_TRUE(gm.isGameOver);
            w.Frames(78 + SLIDE_FRAMES);
            ASSERT_EQ(Shown(w), "gameover");
            CloseAd(w);
            w.Tap("PlayAgainButton");
        } else {
            w.Tap("PlayButton");
        }
        ASSERT_TRUE(gm.isPlaying);
        w.Frames(c.after);
        const nlohmann::json before = w.Summary();
        c.press(w);

        // A result screen is switched on when it slides in (the one being left is still on for its slide).
        bool resultShown = false;
        bool gameOverOn = views.gameOverView->ActiveSelf(), completeOn = views.levelCompleteView->ActiveSelf();
        int unseen = 0;
        for (int i = 0; i < 60 * 60; ++i) {
            w.Frame();
            unseen += gm.isPlaying && !views.HeadsToPlayView() ? 1 : 0;
            resultShown = resultShown || (views.gameOverView->ActiveSelf() && !gameOverOn) ||
                          (views.levelCompleteView->ActiveSelf() && !completeOn);
            gameOverOn = views.gameOverView->ActiveSelf();
            completeOn = views.levelCompleteView->ActiveSelf();
        }
        EXPECT_EQ(unseen, 0) << "frames a game played with the camera elsewhere";
        EXPECT_FALSE(resultShown);
        EXPECT_EQ(Shown(w), c.endsOn);
        EXPECT_EQ(Paused(), c.paused);
        EXPECT_EQ(w.Summary().at("games_lost"), before.at("games_lost"));
        EXPECT_EQ(w.Summary().at("levels_completed"), before.at("levels_completed"));
        if (!c.paused) {
            EXPECT_TRUE(Balls(w.scene).empty()) << "a game left behind keeps no balls";
        }
    }
}

// A window that loses focus pauses the game; the built-in player plays on by the resume button.
TEST(Pause, TheBuiltInPlayerResumesAPausedGame) {
    GameWorld w;
    AutoPlayer player(w.scene, {});
    auto step = [&](InputState in = {}) {
        player.BeforeFrame(in);
        w.Frame(in);
    };
    for (int i = 0; i < 60 * 6; ++i) step();
    ASSERT_TRUE(GameManager::gm->isPlaying);
    InputState back;
    back.PressKey(Key::CameBack);
    step(back);
    ASSERT_TRUE(Paused());
    int frames = 0;
    while (Paused() && frames < 60 * 5) {
        step();
        ++frames;
    }
    EXPECT_FALSE(Paused());
    EXPECT_TRUE(GameManager::gm->isPlaying);
    EXPECT_LT(frames, 60 * 2);
}

// ---- through the game binary

nlohmann::json RunForSummary(const std::string& args, const std::string& name) {
    const std::filesystem::path dir = testing::FreshDir("pause-" + name);
    const auto r = testing::RunGameBinary(args + " --data-dir " + (dir / "data").string() + " --summary " +
                                          (dir / "summary.json").string());
    EXPECT_EQ(r.exitCode, 0) << r.output;
    std::ifstream in(dir / "summary.json");
    return nlohmann::json::parse(in, nullptr, false);
}

TEST(Pause, TheSummaryNamesTheViewShownAndWhetherTheGameIsPaused) {
    for (const scene::NamedView& v : scene::NamedViews()) {
        SCOPED_TRACE(std::string(v.name));
        const nlohmann::json s =
            RunForSummary("--headless --seed 1 --frames 90 --view " + std::string(v.name), std::string(v.name));
        EXPECT_EQ(s.at("view"), v.name);
        EXPECT_EQ(s.at("paused"), v.name == "pause");
        EXPECT_EQ(s.at("games"), v.name == "play" || v.name == "pause" ? 1 : 0);
    }
}

// A recording keeps the pauses (the back key, coming back from the background) like any other input,
// and plays back to the same state; recorded again from the playback it is the same recording.
TEST(Pause, ARecordedRunWithPausesReplaysToTheSameState) {
    const std::filesystem::path dir = testing::FreshDir("pause-replay");
    const std::string script = (dir / "script.jsonl").string(), again = (dir / "again.jsonl").string();
    // The play button of a 1080 x 1920 screen, then pauses and resumes, and a last pause it ends on.
    std::ofstream(script) << R"({"chromaring_replay":1,"seed":3,"width":1080,"height":1920}
{"f":10,"p":[540,758],"d":1,"h":1}
{"f":11,"p":[540,758],"u":1}
{"f":400,"k":["Back"]}
{"f":700,"k":["Back"]}
{"f":900,"k":["CameBack"]}
{"f":1000,"k":["Back"]}
{"f":1500,"k":["CameBack"]}
)";
    const nlohmann::json first = RunForSummary("--replay " + script + " --record " + again, "first");
    const nlohmann::json second = RunForSummary("--replay " + again, "second");
    EXPECT_EQ(first.at("games"), 1);
    EXPECT_EQ(first.at("paused"), true);
    EXPECT_EQ(first.at("view"), "pause");
    EXPECT_GT(first.at("balls_created").get<int>(), 0);
    EXPECT_EQ(second.at("state_hash"), first.at("state_hash"));
    EXPECT_EQ(second.at("frames"), first.at("frames"));
    EXPECT_EQ(second.at("paused"), true);

    std::ifstream recorded(again);
    const std::string text((std::istreambuf_iterator<char>(recorded)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find(R"("k":["CameBack"])"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("k":["Back"])"), std::string::npos);

    // Without its pauses the same run goes another way.
    const std::string unpaused = (dir / "unpaused.jsonl").string();
    std::ofstream(unpaused) << R"({"chromaring_replay":1,"seed":3,"width":1080,"height":1920}
{"f":10,"p":[540,758],"d":1,"h":1}
{"f":11,"p":[540,758],"u":1}
{"f":1500}
)";
    EXPECT_NE(RunForSummary("--replay " + unpaused, "unpaused").at("state_hash"), first.at("state_hash"));
}

}  // namespace
}  // namespace cr
