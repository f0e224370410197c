// View navigation on a real scene: the camera and the views as the game builds them, the ring and a game
// controller reading a small level file, the sound pool, and Ads over the local ad network with a clock
// that moves only when told.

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
#include "game/game_test_scene.h"
#include "platform/audio.h"
#include "platform/audio_source.h"
#include "platform/camera.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "ring/gyro.h"
#include "scene/ring_art.h"
#include "scene/view_layout.h"
#include "services/ads.h"
#include "services/local_ad_network.h"
#include "services/local_clock.h"
#include "services/service_host.h"
#include "services/services_support.h"
#include "ui/camera_view_mover.h"
#include "ui/debug_menu_control.h"
#include "ui/game_over.h"
#include "ui/info.h"
#include "ui/level_complete.h"
#include "ui/main_menu.h"
#include "ui/menu_view.h"
#include "ui/settings.h"

namespace cr {
namespace {

constexpr int SLIDE_FRAMES = 32;  // 0.5 s at 60 frames per second, and a frame to spare
constexpr float NEAR = 1e-4f;

// With these defaults the view is 5.625 wide and 10 high; the bare 5.625 in the tests below is
// that width.
struct WorldOptions {
    int screenWidth = 1080;
    int screenHeight = 1920;
    float orthographicSize = 5;
    scene::ViewLayoutSettings layout;
};

// The clip has a name but no sound data; the name is what the recording audio notes and what
// Clicks() looks for.
std::shared_ptr<AudioClip> Clip(const std::string& name) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    return clip;
}

// Creation order as in the game: the camera before the screens (they place themselves by it), saved
// data and the ring before the controller.
class ViewWorld {
public:
    // The level file holds a single level whose goal is a score of 100, which is why AddScore(100)
    // completes it elsewhere in these tests.
    explicit ViewWorld(const WorldOptions& o = {})
        : levels_(testing::LevelFile({testing::FourArcLevel("REACH_SCORE", 100)})),
          scene(SceneSettings{.screenWidth = o.screenWidth, .screenHeight = o.screenHeight}),
          network(scene, clock, adSettings.localAdNetwork) {
        // The services are put in place before the first object is made, so they are there
        // whenever a component first asks for them.
        resources_.Override("levels", levels_.Path());
        scene.GetServices().resources = &resources_;
        scene.GetServices().audio = &audio;

        camera = &scene.CreateObject("Main Camera");
        cam = &camera->AddComponent<Camera>();
        cam->orthographicSize = o.orthographicSize;
        scene.CreateObject("GameData").AddComponent<GameData>();
        playView = &scene.CreateObject("PlayView");
        scene::BuildRing(scene, playView);
        gm = &scene.CreateObject("GameManager").AddComponent<GameManager>();
        gm->debugKeys = false;

        GameObject& sound = scene.CreateObject("Sound");
        AudioSource& source = scene.CreateObject("Audio Source", &sound).AddComponent<AudioSource>();
        ac = &sound.AddComponent<AudioController>();
        ac->orgAS = &source;
        ac->buttonClick = Clip("click");
        ac->newGame = Clip("newGame");

        ads = &InstallAds(scene, adSettings, network, clock);
        views = scene::BuildViews(scene, *camera, *playView, o.layout);
        // This awakes the components but runs no frame. A new world therefore still has its six
        // views switched on, and the tests call Frame() before they rely on the main menu.
        scene.AwakePending();
    }

    // A fixed step lets the tests count time in frames: 30 frames are half a second. The clock for
    // the ads does not move with it and has to be advanced by hand.
    void Frame(const InputState& input = {}) { scene.Frame(1.0f / 60.0f, input); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // The press takes up a whole frame of its own, which counts towards the slide it starts.
    void PressBack() {
        InputState in;
        in.PressKey(Key::Back);
        Frame(in);
    }
    // The tap is aimed at where the button stands in the scene, so the camera has to be looking at
    // it. That is why the helpers below wait out the slide before the next tap.
    void Tap(const Button* button) { testing::Tap(scene, button->Object().Position()); }

    CameraViewMover& Mover() const { return *views.mover; }
    Vec3 CameraAt() const { return camera->LocalPosition(); }
    float W() const { return MenuView::ViewWidth(*cam); }
    // Reaching a screen by taps makes clicks too, so tests compare this with a count taken just
    // before.
    int Clicks() const {
        int n = 0;
        for (const auto& r : audio.requests) n += r.clip == "click";
        return n;
    }
    // The names of the views that are on.
    std::set<std::string> ActiveViews() const {
        // Asks for a view's own switch, whether or not the camera can see it; a view out of the
        // picture still counts as on.
        std::set<std::string> on;
        for (GameObject* v : {playView, views.mainMenu.view, views.gameOver.view, views.levelComplete.view,
                              views.settings.view, views.info.view})
            if (v->ActiveSelf()) on.insert(v->Name());
        return on;
    }

    // ---- reaching a screen as a player would
    void ReachPlay() {
        // The first frame switches off the side views and leaves the main menu, from which the tap
        // starts.
        Frame();
        Tap(views.mainMenu.playButton);
        Frames(SLIDE_FRAMES);
    }
    void ReachGameOver() {
        ReachPlay();
        // Hits until the ring is dead and the game has ended. The bound of 100 makes a ring that
        // never dies fail the test instead of hanging it.
        for (int i = 0; i < 100 && gm->isPlaying; ++i) gm->TakeHit(ColorType::DEAD_ZONE, 30);
        // The view comes only after a delay, so both the delay, turned into frames, and the slide
        // have to pass. The cast drops a part of a frame, which the spare frames in SLIDE_FRAMES
        // make up for.
        Frames(static_cast<int>(GameManager::GAME_OVER_VIEW_DELAY * 60) + SLIDE_FRAMES);
    }
    void ReachLevelComplete() {
        ReachPlay();
        // Exactly the goal of the level in the file.
        gm->AddScore(100);
        Frames(static_cast<int>(GameManager::LEVEL_COMPLETE_VIEW_DELAY * 60) + SLIDE_FRAMES);
    }
    void ReachSettings() {
        Frame();
        Tap(views.mainMenu.settingsButton);
        Frames(SLIDE_FRAMES);
    }
    void ReachInfo() {
        Frame();
        Tap(views.mainMenu.infoButton);
        Frames(SLIDE_FRAMES);
    }

private:
    // Members are built from the top and destroyed from the bottom. The scene holds pointers to
    // resources_ and audio, and the network is built from the scene, the clock and the ad
    // settings, so what is used has to stand above what uses it. Moving a member can leave a
    // dangling pointer.
    testing::TempFile levels_;
    Resources resources_;

public:
    RecordingAudio audio;
    ServiceSettings adSettings;
    ManualClock clock;
    Scene scene;
    LocalAdNetwork network;  // after the scene it shows ads in, so it goes first
    GameObject* camera = nullptr;
    Camera* cam = nullptr;
    GameObject* playView = nullptr;
    GameManager* gm = nullptr;
    AudioController* ac = nullptr;
    Ads* ads = nullptr;
    scene::ViewObjects views;
};

void ExpectAt(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, NEAR);
    EXPECT_NEAR(actual.y, expected.y, NEAR);
    EXPECT_NEAR(actual.z, expected.z, NEAR);
}

// The game starts with the play field on behind the menu, but coming back to the menu switches it
// off. The two sets tell "never left the menu" from "returned to it".
const std::set<std::string> MENU_ONLY{"MainMenuView"};
const std::set<std::string> MENU_AND_PLAY{"MainMenuView", "PlayView"};

// ---- placement

TEST(ViewPlacementTest, SideViewsStandOneViewWidthFromTheOriginAndKeepTheirHeightAndDepth) {
    struct Case {
        int width, height;
        float size;
        float w;  // the view width
    };
    // The width is 2 * size * width / height: 8 * 720 / 1280 = 4.5 and 9 * 1920 / 1080 = 16.
    // Screens of 540 x 960 and 1080 x 1920 have the same shape, so they give the same 5.625; the
    // number of pixels does not matter.
    for (const Case c : {Case{1080, 1920, 5, 5.625f}, Case{540, 960, 5, 5.625f}, Case{720, 1280, 4, 4.5f},
                         Case{1080, 2400, 5, 4.5f}, Case{1920, 1080, 4.5f, 16.0f}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        WorldOptions o{.screenWidth = c.width, .screenHeight = c.height, .orthographicSize = c.size};
        // Whatever x the scene gives them is replaced; y and z are theirs.
        o.layout.levelComplete = {3, -1, 0.25f};
        // These x values are deliberately on odd sides, or at odd distances, so that a view left
        // where the layout put it is noticed.
        o.layout.settings = {-9, 12, 0.5f};
        o.layout.info = {7, 13, 0.75f};
        ViewWorld w(o);
        EXPECT_FLOAT_EQ(w.W(), c.w);
        ExpectAt(w.views.levelComplete.view->Position(), {-c.w, -1, 0.25f});
        ExpectAt(w.views.settings.view->Position(), {-c.w, 12, 0.5f});
        ExpectAt(w.views.info.view->Position(), {c.w, 13, 0.75f});
        // The others keep their scene positions.
        ExpectAt(w.views.mainMenu.view->Position(), o.layout.mainMenu);
        ExpectAt(w.views.gameOver.view->Position(), o.layout.gameOver);
        // The mover keeps the menu's home position; later it brings the menu back to it.
        ExpectAt(w.Mover().mainMenuPos, o.layout.mainMenu);
    }
}

TEST(ViewPlacementTest, TheFirstFrameLeavesOnlyTheMainMenuAndThePlayField) {
    ViewWorld w;
    EXPECT_EQ(w.ActiveViews().size(), 6u) << "everything is on until the first frame";
    w.Frame();
    EXPECT_EQ(w.ActiveViews(), MENU_AND_PLAY);
    // The camera starts at the main menu's height of 12, not at the play field, which lies at 0.
    ExpectAt(w.CameraAt(), {0, 12, -10});
}

// ---- the slide

// The fraction of the way covered t seconds into a slide: out-quad of in-out-sine of the time.
float Covered(float t) {
    // At half time u is 0.5, the in-out-sine gives v = 0.5, and the out-quad makes that 1 - 0.25 =
    // 0.75. The formula holds only up to the slide's end at 0.5 s; beyond that it would run back.
    const float u = t / 0.5f;
    const float v = (1 - std::cos(PI * u)) / 2;
    return 1 - (1 - v) * (1 - v);
}

TEST(ViewSlideTest, TheCameraCoversOutQuadOfInOutSineOfTheTimeAndKeepsItsDepth) {
    ViewWorld w;
    w.Frame();
    const Vec3 start = w.CameraAt();
    w.Mover().ShowSettingsView();
    const float targetX = -5.625f;
    int done = 0;
    // A slow start, three quarters of the way at half time, then a long soft landing.
    for (const auto& [frames, fraction] : {std::pair{6, 0.18186f}, {15, 0.75f}, {24, 0.99088f}, {30, 1.0f}}) {
        // The frame numbers in the list count from the start of the slide, so only the difference
        // to the last stop is run: 6, then 9, 9 and 6.
        w.Frames(frames - done);
        done = frames;
        SCOPED_TRACE(frames);
        const float t = static_cast<float>(frames) / 60.0f;
        // Holds the helper itself against fixed numbers, so that an error in the formula cannot
        // hide by appearing on both sides of the check below.
        EXPECT_NEAR(Covered(t), fraction, 1e-4f);
        ExpectAt(w.CameraAt(), {start.x + (targetX - start.x) * Covered(t), start.y, start.z});
    }
    // Frames after the end must not carry the camera past its target.
    w.Frames(5);
    ExpectAt(w.CameraAt(), {targetX, 12, -10});
}

// ---- navigation between the screens

TEST(ViewNavigationTest, EveryWayBetweenTheScreensEndsOnItsViewWithTheRightViewsOn) {
    // `reach` brings a new world to the screen to be left and `act` does the one thing under test.
    // The camera's end is a function because it may depend on the view width of a world that does
    // not exist yet when the table is built.
    struct Case {
        const char* name;
        std::function<void(ViewWorld&)> reach;
        std::function<void(ViewWorld&)> act;
        std::function<Vec3(const ViewWorld&)> cameraEnd;
        std::set<std::string> on;
    };
    auto home = [](const ViewWorld&) { return Vec3{0, 12, -10}; };
    auto play = [](const ViewWorld&) { return Vec3{0, 0, -10}; };
    // The main menu needs no travelling, only the first frame.
    auto none = [](ViewWorld& w) { w.Frame(); };
    const std::vector<Case> cases{
        {"main menu: play", none, [](ViewWorld& w) { w.Tap(w.views.mainMenu.playButton); }, play, MENU_AND_PLAY},
        {"main menu: settings", none, [](ViewWorld& w) { w.Tap(w.views.mainMenu.settingsButton); },
         [](const ViewWorld& w) { return Vec3{-w.W(), 12, -10}; }, {"MainMenuView", "PlayView", "SettingsView"}},
        {"main menu: info", none, [](ViewWorld& w) { w.Tap(w.views.mainMenu.infoButton); },
         [](const ViewWorld& w) { return Vec3{w.W(), 12, -10}; }, {"MainMenuView", "PlayView", "InfoView"}},
        {"play: ring dead", [](ViewWorld& w) { w.ReachPlay(); },
         [](ViewWorld& w) {
             for (int i = 0; i < 100 && w.gm->isPlaying; ++i) w.gm->TakeHit(ColorType::DEAD_ZONE, 30);
             // These frames are for the delay between the end of the game and its view; the slide
             // itself is waited for in the loop below.
             w.Frames(78);
         },
         [](const ViewWorld&) { return Vec3{0, -12, -10}; }, {"MainMenuView", "PlayView", "GameOverView"}},
        {"play: goal reached", [](ViewWorld& w) { w.ReachPlay(); },
         [](ViewWorld& w) {
             w.gm->AddScore(100);
             w.Frames(60);
         },
         [](const ViewWorld& w) { return Vec3{-w.W(), 0, -10}; }, {"MainMenuView", "PlayView", "LevelCompleteView"}},
        {"game over: play again", [](ViewWorld& w) { w.ReachGameOver(); },
         [](ViewWorld& w) { w.Tap(w.views.gameOver.playAgainButton); }, play, MENU_AND_PLAY},
        {"game over: back key", [](ViewWorld& w) { w.ReachGameOver(); }, [](ViewWorld& w) { w.PressBack(); }, home,
         MENU_ONLY},
        {"game over: menu button", [](ViewWorld& w) { w.ReachGameOver(); },
         [](ViewWorld& w) { w.Tap(w.views.gameOver.menuButton); }, home, MENU_ONLY},
        {"level complete: next level", [](ViewWorld& w) { w.ReachLevelComplete(); },
         [](ViewWorld& w) { w.Tap(w.views.levelComplete.nextLevelButton); }, play, MENU_AND_PLAY},
        {"level complete: back key", [](ViewWorld& w) { w.ReachLevelComplete(); }, [](ViewWorld& w) { w.PressBack(); },
         home, MENU_ONLY},
        {"level complete: menu button", [](ViewWorld& w) { w.ReachLevelComplete(); },
         [](ViewWorld& w) { w.Tap(w.views.levelComplete.menuButton); }, home, MENU_ONLY},
        {"settings: back key", [](ViewWorld& w) { w.ReachSettings(); }, [](ViewWorld& w) { w.PressBack(); }, home,
         MENU_ONLY},
        {"settings: back button", [](ViewWorld& w) { w.ReachSettings(); },
         [](ViewWorld& w) { w.Tap(w.views.settings.backButton); }, home, MENU_ONLY},
        {"info: back key", [](ViewWorld& w) { w.ReachInfo(); }, [](ViewWorld& w) { w.PressBack(); }, home, MENU_ONLY},
        {"info: back button", [](ViewWorld& w) { w.ReachInfo(); }, [](ViewWorld& w) { w.Tap(w.views.info.backButton); },
         home, MENU_ONLY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A world for each case, so that no view or slide left over from another case can help it
        // pass.
        ViewWorld w;
        c.reach(w);
        c.act(w);
        w.Frames(SLIDE_FRAMES);
        ExpectAt(w.CameraAt(), c.cameraEnd(w));
        EXPECT_EQ(w.ActiveViews(), c.on);
        // Wherever the main menu went on the way, it is home again.
        ExpectAt(w.views.mainMenu.view->Position(), {0, 12, 0});
    }
}

TEST(ViewNavigationTest, BackOnGameOverBringsTheMenuInFromTheLeftThenSnapsItHome) {
    ViewWorld w;
    w.ReachGameOver();
    ASSERT_EQ(w.ActiveViews(), (std::set<std::string>{"MainMenuView", "PlayView", "GameOverView"}));
    // Taken after the taps that led here, so that the back key's own click is the only difference.
    const int clicks = w.Clicks();
    w.PressBack();
    EXPECT_EQ(w.Clicks(), clicks + 1);
    // One screen width left of the game-over view, at its height, at the menu's own depth.
    ExpectAt(w.views.mainMenu.view->Position(), {-5.625f, -12, 0});
    float lastX = w.CameraAt().x;
    // Including the frame of the press, this stays short of the 30 frames a slide takes. The
    // camera must therefore still be moving in each of these frames, and the view it leaves must
    // still be on.
    for (int i = 0; i < 28; ++i) {
        w.Frame();
        EXPECT_NEAR(w.CameraAt().y, -12, NEAR) << "the camera moves straight left";
        EXPECT_LT(w.CameraAt().x, lastX);
        lastX = w.CameraAt().x;
        EXPECT_TRUE(w.views.gameOver.view->ActiveSelf()) << "the view left stays on until the slide ends";
    }
    // These frames pass the end of the slide. Menu and camera then go from (-5.625, -12) to (0,
    // 12) together; as both move by the same amount, the player sees no jump.
    w.Frames(4);
    ExpectAt(w.views.mainMenu.view->Position(), {0, 12, 0});
    ExpectAt(w.CameraAt(), {0, 12, -10});
    EXPECT_EQ(w.ActiveViews(), MENU_ONLY);
}

TEST(ViewNavigationTest, BackOnTheMainMenuDoesNothing) {
    ViewWorld w;
    w.Frame();
    // Counts every sound request, not just clicks: a back key with nowhere to go makes no sound at
    // all.
    const std::size_t requests = w.audio.requests.size();
    w.PressBack();
    w.Frames(SLIDE_FRAMES);
    ExpectAt(w.CameraAt(), {0, 12, -10});
    EXPECT_EQ(w.ActiveViews(), MENU_AND_PLAY);
    EXPECT_EQ(w.audio.requests.size(), requests);
    // The camera standing still could also be a slide to where it already is, so the absence of
    // any running tween is checked too.
    EXPECT_EQ(w.scene.Tweens().ActiveCount(), 0u);
}

TEST(ViewNavigationTest, BackTwiceOnSettingsWithinASlideEndsOnTheMainMenu) {
    ViewWorld w;
    w.ReachSettings();
    const int clicks = w.Clicks();
    w.PressBack();
    // Well inside the first slide, so the second press comes while the first is still running.
    w.Frames(9);
    w.PressBack();
    EXPECT_EQ(w.scene.Tweens().ActiveCount(), 2u) << "each press slides";
    EXPECT_EQ(w.Clicks(), clicks + 2);
    // Counted from the second press, this is long enough for both slides. The end of the first one
    // must not have upset the end of the second.
    w.Frames(SLIDE_FRAMES);
    ExpectAt(w.CameraAt(), {0, 12, -10});
    EXPECT_EQ(w.ActiveViews(), MENU_ONLY);
}

TEST(ViewNavigationTest, BackTwiceOnGameOverKeepsTheMenuInSightUntilTheLastSlideEnds) {
    ViewWorld w;
    w.ReachGameOver();
    w.PressBack();
    w.Frames(9);
    w.PressBack();
    // The first slide has had more than its 30 frames by now and the second only about 25. If the
    // first one's end sent the menu home, the camera would be gliding towards an empty place.
    w.Frames(25);  // the first slide has ended, the second has not
    ExpectAt(w.views.mainMenu.view->Position(), {-5.625f, -12, 0});
    EXPECT_TRUE(w.views.gameOver.view->ActiveSelf());
    w.Frames(SLIDE_FRAMES);
    ExpectAt(w.views.mainMenu.view->Position(), {0, 12, 0});
    ExpectAt(w.CameraAt(), {0, 12, -10});
    EXPECT_EQ(w.ActiveViews(), MENU_ONLY);
}

TEST(ViewNavigationTest, PlayLeavesTheMainMenuOnButOutOfThePicture) {
    ViewWorld w;
    w.ReachPlay();
    EXPECT_TRUE(w.views.mainMenu.view->ActiveSelf());
    // The menu stays at height 12 while the camera is at 0, so they are 12 apart in a view that is
    // 10 high.
    const float apart = std::fabs(w.views.mainMenu.view->Position().y - w.CameraAt().y);
    EXPECT_GE(apart, 2 * w.cam->orthographicSize) << "the menu is at least a view height away";
}

TEST(ViewNavigationTest, TheMenuIsPlacedByTheViewWidthOfTheCameraAsItIsNow) {
    ViewWorld w;
    w.ReachGameOver();
    // The world was built with a width of 5.625. Changing the size afterwards makes the view 8 *
    // 1080 / 1920 = 4.5 wide, and the menu has to use that and not a width kept from the start.
    w.cam->orthographicSize = 4;  // W = 4.5 on this screen
    w.Mover().ShowMainMenuNextToGameOverView();
    ExpectAt(w.views.mainMenu.view->Position(), {-4.5f, -12, 0});
}

// A slide started while another runs moves on from wherever the camera is, and the first slide's
// completion must not switch off the screen the second one goes to, nor snap the camera away.
TEST(ViewNavigationTest, AScreenOpenedWhileTheMenuArrivesStaysOpen) {
    struct Case {
        const char* name;
        std::function<void(ViewWorld&)> reach;
        std::function<void(ViewWorld&)> leave;
        std::function<Button*(ViewWorld&)> then;  // pressed on the arriving main menu
        std::function<Vec3(const ViewWorld&)> cameraEnd;
        std::set<std::string> on;
    };
    // Three of the end states have no PlayView, unlike the same screens opened straight from the
    // start: the interrupted return to the menu has still switched the play field off. Choosing
    // play turns it on again.
    const std::vector<Case> cases{
        {"game over, then settings", [](ViewWorld& w) { w.ReachGameOver(); }, [](ViewWorld& w) { w.PressBack(); },
         [](ViewWorld& w) { return w.views.mainMenu.settingsButton; },
         [](const ViewWorld& w) { return Vec3{-w.W(), 12, -10}; }, {"MainMenuView", "SettingsView"}},
        {"game over, then play", [](ViewWorld& w) { w.ReachGameOver(); }, [](ViewWorld& w) { w.PressBack(); },
         [](ViewWorld& w) { return w.views.mainMenu.playButton; }, [](const ViewWorld&) { return Vec3{0, 0, -10}; },
         MENU_AND_PLAY},
        {"level complete, then info", [](ViewWorld& w) { w.ReachLevelComplete(); },
         [](ViewWorld& w) { w.PressBack(); }, [](ViewWorld& w) { return w.views.mainMenu.infoButton; },
         [](const ViewWorld& w) { return Vec3{w.W(), 12, -10}; }, {"MainMenuView", "InfoView"}},
        {"settings, then info", [](ViewWorld& w) { w.ReachSettings(); }, [](ViewWorld& w) { w.PressBack(); },
         [](ViewWorld& w) { return w.views.mainMenu.infoButton; },
         [](const ViewWorld& w) { return Vec3{w.W(), 12, -10}; }, {"MainMenuView", "InfoView"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewWorld w;
        c.reach(w);
        c.leave(w);
        w.Frames(10);
        // Clicked directly rather than tapped: the camera is still moving, so the test does not
        // depend on where the button is on the screen at this moment.
        c.then(w)->Click();
        // The earlier slide ends first, then the later one. The camera glides all the way: no frame
        // moves it further than a slide ever does (a jump home would be more than ten units).
        Vec3 last = w.CameraAt();
        for (int i = 0; i < SLIDE_FRAMES; ++i) {
            w.Frame();
            EXPECT_LT((w.CameraAt() - last).Length(), 3.0f) << "frame " << i;
            last = w.CameraAt();
        }
        ExpectAt(w.CameraAt(), c.cameraEnd(w));
        EXPECT_EQ(w.ActiveViews(), c.on);
        ExpectAt(w.views.mainMenu.view->Position(), {0, 12, 0});
    }
    // The screen reached still answers the back key: the player is never stranded.
    ViewWorld w;
    w.ReachGameOver();
    // Back, settings and back again, this time with the settings slide run to its end before the
    // last press.
    w.PressBack();
    w.Frames(10);
    w.views.mainMenu.settingsButton->Click();
    w.Frames(SLIDE_FRAMES);
    w.PressBack();
    w.Frames(SLIDE_FRAMES);
    ExpectAt(w.CameraAt(), {0, 12, -10});
    EXPECT_EQ(w.ActiveViews(), MENU_ONLY);

    // Also when all three come within one slide: the way back leads to the menu at its home, not to
    // where it stood for a moment.
    ViewWorld quick;
    quick.ReachGameOver();
    quick.PressBack();
    // Five frames between the actions put all three within a dozen frames, so three slides overlap
    // and their ends follow closely on each other.
    quick.Frames(5);
    quick.views.mainMenu.settingsButton->Click();
    quick.Frames(5);
    quick.PressBack();
    quick.Frames(SLIDE_FRAMES);
    ExpectAt(quick.CameraAt(), {0, 12, -10});
    ExpectAt(quick.views.mainMenu.view->Position(), {0, 12, 0});
    EXPECT_EQ(quick.ActiveViews(), MENU_ONLY);
}

// ---- the ad hook

// The first frame asks for the first ad; it arrives once its delay has passed on the local clock.
void LoadFirstAd(ViewWorld& w) {
    w.Frame();
    // Frames do not move this clock, so without the step the ad would never arrive. The frame
    // after it lets the finished load be noticed.
    w.clock.Advance(w.adSettings.localAdNetwork.loadDelaySeconds);
    w.Frame();
    // A fatal check ends only this helper and not the test that called it; the test runs on, but
    // is marked as failed.
    ASSERT_TRUE(w.ads->IsAdLoaded());
}

TEST(ViewAdHookTest, AGameOfMoreThanEighteenBallsTriesAnAdAFifthOfASecondAfterTheView) {
    struct Case {
        const char* view;
        int balls;
        bool ad;
    };
    // 18 and 19 stand on either side of the limit, for both views that try an ad; 0 and 250 show
    // that nothing else happens far away from it.
    for (const Case c : {Case{"game over", 18, false}, Case{"game over", 19, true}, Case{"level complete", 18, false},
                         Case{"level complete", 19, true}, Case{"game over", 0, false}, Case{"game over", 250, true}}) {
        SCOPED_TRACE(std::string(c.view) + " after " + std::to_string(c.balls) + " balls");
        ViewWorld world;
        LoadFirstAd(world);
        // The count is set directly, which saves playing a game of that length.
        world.gm->newBallsCount = c.balls;
        const double asked = world.scene.GetTime().time;
        if (std::string(c.view) == "game over") world.Mover().ShowGameOverView();
        else world.Mover().ShowLevelCompleteView();
        // A negative time means that no ad has been seen. The loop watches for one second, five
        // times the expected delay, and stops at the first frame with an overlay.
        double shownAt = -1;
        for (int i = 0; i < 60 && shownAt < 0; ++i) {
            world.Frame();
            if (world.network.VisibleOverlay()) shownAt = world.scene.GetTime().time - asked;
        }
        if (!c.ad) {
            EXPECT_LT(shownAt, 0) << "no interstitial";
            continue;
        }
        ASSERT_GE(shownAt, 0) << "an interstitial";
        // The lower bound allows for rounding in the summed frame times. The upper one allows two
        // frames, as the overlay can only be noticed once a frame is over.
        EXPECT_GE(shownAt, 0.2 - 1e-6);
        EXPECT_LT(shownAt, 0.2 + 2.0 / 60);
    }
}

TEST(ViewAdHookTest, WithoutALoadedAdTheHookGivesUp) {
    ViewWorld w;
    w.Frame();  // the first load starts and takes its time
    w.gm->newBallsCount = 19;
    w.Mover().ShowGameOverView();
    // 20 frames are a third of a second, past the 0.2 s after which the ad is tried, and the load
    // is still not finished.
    w.Frames(20);
    EXPECT_FALSE(w.ads->IsAdLoaded());
    // Now the load completes, but the attempt has already been made and dropped; a full second of
    // frames must not bring the ad up.
    w.clock.Advance(w.adSettings.localAdNetwork.loadDelaySeconds);
    w.Frames(60);
    EXPECT_TRUE(w.ads->IsAdLoaded());
    EXPECT_EQ(w.network.VisibleOverlay(), nullptr) << "the hook does not wait for the load";
}

TEST(ViewAdHookTest, TheAdComesWhileTheSlideIsStillUnderWay) {
    ViewWorld w;
    LoadFirstAd(w);
    w.gm->newBallsCount = 19;
    w.Mover().ShowGameOverView();
    // 14 frames are 0.233 s: after the ad's 0.2 s and before the slide's 0.5 s. About 70 percent
    // of the way from 12 to -12 is covered, which puts the camera near -4.7.
    w.Frames(14);
    EXPECT_NE(w.network.VisibleOverlay(), nullptr);
    EXPECT_GT(w.CameraAt().y, -12 + NEAR) << "the camera has not arrived yet";
    // The slide goes on to its end although an ad has come up over it.
    w.Frames(SLIDE_FRAMES);
    ExpectAt(w.CameraAt(), {0, -12, -10});
}

TEST(ViewNavigationTest, OpenViewByNameGoesWhereItsButtonWould) {
    struct Case {
        const char* name;
        Vec3 cameraEnd;
        bool playing;
    };
    for (const Case& c : {Case{"menu", {0, 12, -10}, false}, Case{"play", {0, 0, -10}, true},
                          Case{"gameover", {0, -12, -10}, false}, Case{"complete", {-5.625f, 0, -10}, false},
                          Case{"settings", {-5.625f, 12, -10}, false}, Case{"info", {5.625f, 12, -10}, false},
                          Case{"elsewhere", {0, 12, -10}, false}}) {
        SCOPED_TRACE(c.name);
        ViewWorld w;
        w.Frame();
        log::Capture capture;
        scene::OpenView(w.scene, c.name);
        w.Frames(SLIDE_FRAMES);
        ExpectAt(w.CameraAt(), c.cameraEnd);
        // Only "play" starts a game; the other names, the unknown one included, merely leave the
        // camera somewhere.
        EXPECT_EQ(w.gm->isPlaying, c.playing);
        // Both sides are truth values, so a missing line for the unknown name fails just as a
        // needless line for a known one does.
        EXPECT_EQ(capture.Contains("no view called"), std::string(c.name) == "elsewhere");
    }
}

// ---- buttons

TEST(ViewButtonTest, AButtonSinksWhileHeldAndComesUpWhenReleasedOrLeft) {
    ViewWorld w;
    w.Frame();
    Button& play = *w.views.mainMenu.playButton;
    // The child "Face" is what moves when the button sinks; its height at rest is kept to compare
    // with.
    const GameObject& face = *play.Object().FindChild("Face");
    const float up = face.LocalPosition().y;
    InputState in;
    // The pointer is given in screen coordinates, so the button's place in the scene goes through
    // the camera first.
    in.pointer = w.cam->WorldToScreen(play.Object().Position());
    in.pointerDown = in.pointerHeld = true;
    w.Frame(in);
    EXPECT_TRUE(play.pressed);
    EXPECT_LT(face.LocalPosition().y, up);
    // Sliding off the button lifts it; back on, it sinks again, as the release would still click it.
    in.NextFrame();
    const Vec2 on = in.pointer;
    in.pointer = w.cam->WorldToScreen(play.Object().Position() + Vec3{3, 0, 0});
    w.Frame(in);
    EXPECT_FALSE(play.pressed);
    in.pointer = on;
    w.Frame(in);
    EXPECT_TRUE(play.pressed);
    in.pointerHeld = false;
    in.pointerUp = true;
    w.Frame(in);
    EXPECT_FALSE(play.pressed);
    // Compared exactly and not within a tolerance: the face has to return to its very position, or
    // it would creep a little with each press.
    EXPECT_EQ(face.LocalPosition().y, up);
    // Leaving and coming back within one press still makes a single click.
    EXPECT_EQ(play.Clicks(), 1);
    // A press that began elsewhere does not sink a button the pointer then moves over.
    w.Frames(SLIDE_FRAMES);
    Button& again = *w.views.gameOver.playAgainButton;
    w.Mover().ShowGameOverView();
    w.Frames(SLIDE_FRAMES);
    InputState drag;
    // The press starts two units above the button and is then dragged onto it while held.
    drag.pointer = w.cam->WorldToScreen(again.Object().Position() + Vec3{0, 2, 0});
    drag.pointerDown = drag.pointerHeld = true;
    w.Frame(drag);
    // Moves the input on by a frame, so that the press counts as begun before the pointer reached
    // the button.
    drag.NextFrame();
    drag.pointer = w.cam->WorldToScreen(again.Object().Position());
    w.Frame(drag);
    EXPECT_FALSE(again.pressed);
}

// ---- the debug panel

TEST(ViewDebugPanelTest, EverySlideToThePlayFieldShowsThePanelAndOnlyItsButtonHidesIt) {
    WorldOptions o;
    o.layout.debug = true;
    ViewWorld w(o);
    GameObject* panel = w.views.debugPanel.panel;
    ASSERT_NE(panel, nullptr);
    w.Frame();
    EXPECT_FALSE(panel->ActiveSelf()) << "hidden until the first game";
    w.Tap(w.views.mainMenu.playButton);
    w.Frames(SLIDE_FRAMES);
    // Asks about the parents too: a panel switched on below a hidden parent would not be seen.
    EXPECT_TRUE(panel->ActiveInHierarchy());
    w.Tap(w.views.debugPanel.hideButton);
    EXPECT_FALSE(panel->ActiveSelf());
    for (int i = 0; i < 100 && w.gm->isPlaying; ++i) w.gm->TakeHit(ColorType::DEAD_ZONE, 30);
    // Covers the delay before the game-over view and then its slide, so the play-again button is
    // in the picture for the tap below.
    w.Frames(78 + SLIDE_FRAMES);
    EXPECT_FALSE(panel->ActiveSelf()) << "the game ending leaves it hidden";
    w.Tap(w.views.gameOver.playAgainButton);
    // Checked straight after the tap, without waiting out the slide: starting towards the play
    // field already shows the panel, even though the player had hidden it.
    EXPECT_TRUE(panel->ActiveSelf());
}

TEST(ViewDebugPanelTest, WithoutDebugThereIsNoPanelAndPlayStillWorks) {
    ViewWorld w;
    EXPECT_EQ(w.views.debugPanel.panel, nullptr);
    // The mover is left with a null panel, so its way to the play field, which shows the panel
    // when there is one, has to do without it here.
    EXPECT_EQ(w.Mover().debugMenu, nullptr);
    w.ReachPlay();
    EXPECT_TRUE(w.gm->isPlaying);
    ExpectAt(w.CameraAt(), {0, 0, -10});
}

}  // namespace
}  // namespace cr
