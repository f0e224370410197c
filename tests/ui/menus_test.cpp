// The menu screens on a real scene: the views as the game builds them, saved data in a store the test
// can read, the ring and a game controller over a small level file, the sound pool, analytics, and the
// services (for the privacy pages). Texts come from a text file of the test's own.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "fx/audio_controller.h"
#include "game/game_data.h"
#include "game/game_manager.h"
#include "game/game_test_scene.h"
#include "platform/audio.h"
#include "platform/audio_source.h"
#include "platform/camera.h"
#include "platform/store/prefs_store.h"
#include "platform/scene.h"
#include "platform/services.h"
#include "platform/ui.h"
#include "ring/gyro.h"
#include "scene/ring_art.h"
#include "scene/view_layout.h"
#include "services/brisko_analytics.h"
#include "services/consent_sdk.h"
#include "services/java_bridge.h"
#include "services/local_ad_network.h"
#include "services/local_clock.h"
#include "services/service_host.h"
#include "services/services_support.h"
#include "ui/camera_view_mover.h"
#include "ui/consent_form.h"
#include "ui/game_over.h"
#include "ui/level_complete.h"
#include "ui/main_menu.h"
#include "ui/pause_menu.h"
#include "ui/settings.h"
#include "ui/simple_resource_text_setter.h"
#include "ui/texts.h"

namespace cr {
namespace {

namespace fs = std::filesystem;

// Plays through the menus as a player would and checks the captions, saved values, sounds,
// analytics events and page addresses that result. MenuWorld builds a complete scene for one case;
// its helpers run fixed 1/60 s frames, send taps or the back key, and bring the game to a chosen
// screen, after which the test reads the recorders and view objects directly. Texts and ConsentSDK
// keep static state that the world sets up and resets, so worlds must live one after another, not
// side by side. Views slide in over time, so the frame counts here must pass before a tap on the
// new screen.
constexpr int SLIDE_FRAMES = 32;  // 0.5 s at 60 frames per second, and a frame to spare
// Comes to 110 frames, which covers the time between the last hit and the end of the slide to the
// game over screen.
constexpr int GAME_OVER_FRAMES = 78 + SLIDE_FRAMES;
// Comes to 92 frames, counted from the moment the goal is reached.
constexpr int LEVEL_COMPLETE_FRAMES = 60 + SLIDE_FRAMES;
// Also written into the level file, so AddScore(GOAL) finishes a level in one call.
constexpr int GOAL = 10;  // one small ball completes a level

// Every caption text is different, so a caption showing the wrong one is caught.
nlohmann::json Texts(nlohmann::json changes = nlohmann::json::object()) {
    nlohmann::json t = {{"next_level", "Next level"},
                        {"game_over", "Game over"},
                        {"play_hint", "Spin it"},
                        {"score", "Score"},
                        {"level_completed", "Level {0} completed!"},
                        {"completed", "Completed"},
                        {"play_next_level", "Play next level"},
                        {"settings", "Settings"},
                        {"sound", "Sound"},
                        {"ads_privacy_settings", "Ads privacy settings"},
                        {"analytics_consent", "Share statistics"},
                        {"info", "Info"},
                        {"copyright", "(c) the makers"},
                        {"privacy_policy", "Privacy policy"},
                        {"level_life_hud", "health"},
                        {"level_score_hud", "points to go"},
                        {"reach_points_goal", "Reach {0} points!"},
                        {"heal_to_max", "Heal the ring!"},
                        {"paused", "Paused"},
                        {"resume", "Go on"},
                        {"restart", "Once more"},
                        {"home", "Home"}};
    // Replaces whole entries by key and leaves the others alone, so a test names just the texts it
    // cares about.
    t.update(changes);
    return t;
}

// The name is the part that matters here: the recorded sound requests are told apart by it, as in
// Clicks().
std::shared_ptr<AudioClip> Clip(const std::string& name) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    return clip;
}

// Remembers every call into Java.
class RecordingBridge final : public JavaBridge {
public:
    struct Call {
        std::string className, method;
        std::vector<std::string> args;
    };
    // Answers true whatever is asked, so the calling code takes its success path and the tests
    // look at the recorded arguments instead.
    std::optional<bool> CallStaticBoolean(const std::string& c, const std::string& m,
                                          const std::vector<std::string>& a) override {
        calls.push_back({c, m, a});
        return true;
    }
    bool CallStaticVoid(const std::string& c, const std::string& m, const std::vector<std::string>& a) override {
        calls.push_back({c, m, a});
        return true;
    }
    // Grows for the life of the world; a test that counts calls clears it just before the action
    // it measures.
    std::vector<Call> calls;
};

// An aggregate, so a test can write MenuWorld w({.saved = ...}) and keep the other defaults.
// Designated initialisers must follow the order of the fields, so reordering them breaks callers
// that set two.
struct MenuOptions {
    int screenWidth = 1080, screenHeight = 1920;
    PrefMap saved;
    nlohmann::json texts = Texts();
    scene::ViewLayoutSettings layout;
};

// Creation order as in the game: the camera before the screens, saved data and the ring before the
// controller. The scene's URLs and Java calls are recorded.
class MenuWorld {
public:
    // The initialisers run in the order the members are declared, not in the order written here;
    // network needs scene, clock and adSettings to exist already. The level file holds a single
    // level, yet the tests go as far as level 7, so level numbers run on past the end of the file.
    explicit MenuWorld(MenuOptions o = {})
        : levels_(testing::LevelFile({testing::FourArcLevel("REACH_SCORE", GOAL)})),
          textFile_(o.texts.dump()),
          prefs(testing::StoreWith(std::move(o.saved))),
          scene(SceneSettings{.screenWidth = o.screenWidth, .screenHeight = o.screenHeight}),
          network(scene, clock, adSettings.localAdNetwork) {
        // Both overrides have to be in place before Texts::Load reads through resources_.
        resources_.Override("levels", levels_.Path());
        resources_.Override("texts_en", textFile_.Path());
        Texts::Load(resources_);
        // The services are handed plain pointers to members of this object, so they are valid just
        // as long as the world is. They are set before the first object is created, so components
        // can find them from the start.
        Services& services = scene.GetServices();
        services.resources = &resources_;
        services.prefs = prefs.get();
        services.audio = &audio;
        services.urls = &urls;
        // The class name matches consentManagerClass in adSettings, and the consent test expects
        // to see it in the recorded call.
        ConsentSDK::Configure("com.example.Consent", bridge);

        camera = &scene.CreateObject("Main Camera");
        camera->AddComponent<Camera>();
        data = &scene.CreateObject("GameData").AddComponent<GameData>();
        GameObject& play = scene.CreateObject("PlayView");
        scene::BuildRing(scene, &play);
        gm = &scene.CreateObject("GameManager").AddComponent<GameManager>();
        gm->debugKeys = false;

        GameObject& sound = scene.CreateObject("Sound");
        AudioSource& source = scene.CreateObject("Audio Source", &sound).AddComponent<AudioSource>();
        ac = &sound.AddComponent<AudioController>();
        // The source and the clips are assigned before AwakePending runs below, so the controller
        // is fully wired by then.
        ac->orgAS = &source;
        ac->buttonClick = Clip("click");
        ac->newGame = Clip("newGame");
        analytics = &scene.CreateObject("Analytics").AddComponent<BriskoAnalytics>();
        InstallAds(scene, adSettings, network, clock);
        views = scene::BuildViews(scene, *camera, play, o.layout);
        // Comes last, once the sound, the ads and the views are in place, so that objects still
        // waiting to wake find what they refer to.
        scene.AwakePending();
    }
    // The body runs before the members are destroyed, so bridge still exists while ConsentSDK lets
    // go of its setup. Without the two resets the next world would start with this one's texts and
    // consent setup.
    ~MenuWorld() {
        ConsentSDK::Reset();
        Texts::Reset();
    }

    // The step is fixed at 1/60 s, which is what makes the frame constants above mean a definite
    // time.
    void Frame(const InputState& input = {}) { scene.Frame(1.0f / 60.0f, input); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // The key is down for a single frame, and that frame also moves the game on by 1/60 s.
    void PressBack() {
        InputState in;
        in.PressKey(Key::Back);
        Frame(in);
    }
    // Passes on the button's position rather than the button itself, so the scene decides what is
    // hit. The view must have finished sliding in first; a test that has to press during a slide
    // calls Click() on the button instead.
    void Tap(const Button* button) { testing::Tap(scene, button->Object().Position()); }

    // Counts over the whole life of the world, so a test whose setup may already have clicked
    // compares two readings.
    int Clicks() const {
        int n = 0;
        for (const auto& r : audio.requests) n += r.clip == "click";
        return n;
    }
    // The cast is unchecked: it relies on testing::StoreWith building its store on a
    // MemoryPrefsStorage.
    MemoryPrefsStorage& Storage() const { return static_cast<MemoryPrefsStorage&>(prefs->Storage()); }
    // Zero stands for no level loaded; real level numbers start at 1.
    int LevelNum() const { return gm->level ? gm->level->levelNum : 0; }
    // Needs at least one event to have been sent, since back() on an empty vector is undefined.
    const BriskoAnalytics::Event& LastEvent() const { return analytics->sent.back(); }

    // ---- reaching a screen as a player would
    void PlayFromMenu() {
        // A frame runs before the tap so that the menu has done its first-frame work, such as
        // filling in the next level line.
        Frame();
        Tap(views.mainMenu.playButton);
        Frames(SLIDE_FRAMES);
    }
    void LoseGame() {
        // Repeats the hit until the game ends by itself. The limit of 100 keeps a ring that never
        // dies from hanging the test, and the loop does nothing if no game is running.
        for (int i = 0; i < 100 && gm->isPlaying; ++i) gm->TakeHit(ColorType::DEAD_ZONE, 30);
        Frames(GAME_OVER_FRAMES);
    }
    // Finishes the level with the given number: a debug jump there (which starts a game), one ball.
    void CompleteLevel(int levelNum) {
        Frame();
        // The controller counts levels from 0, so level 7 is reached with index 6.
        gm->ResetToLevel(levelNum - 1);
        // The whole goal arrives in one call, which completes the level at once; the frames that
        // follow let the screen appear.
        gm->AddScore(GOAL);
        Frames(LEVEL_COMPLETE_FRAMES);
    }
    // Goes through the mover instead of a button, so reaching the screen adds no click of its own
    // to the sounds.
    void OpenSettings() {
        Frame();
        views.mover->ShowSettingsView();
        Frames(SLIDE_FRAMES);
    }

private:
    testing::TempFile levels_;
    testing::TempFile textFile_;
    // The directory is not meant to exist, so the levels and texts can come just from the two
    // overrides and not from real assets.
    Resources resources_{fs::path("/nonexistent-asset-dir")};

public:
    std::unique_ptr<PrefsStore> prefs;
    RecordingAudio audio;
    LoggingUrlOpener urls;
    RecordingBridge bridge;
    // Filled by a lambda called on the spot, because the values must be ready when network is
    // constructed from adSettings further down.
    ServiceSettings adSettings = [] {
        ServiceSettings s;
        s.privacyPolicyUrl = "file:///installed/privacy.html";
        s.consentManagerClass = "com.example.Consent";
        return s;
    }();
    ManualClock clock;
    // Declared after the store, the recorders and the clock, so it is destroyed before them and
    // its objects never outlive the services they point to.
    Scene scene;
    LocalAdNetwork network;  // after the scene it shows ads in, so it goes first
    // This pointer and those after it refer to objects the scene owns; they are filled in by the
    // constructor and must not be deleted here.
    GameObject* camera = nullptr;
    GameData* data = nullptr;
    GameManager* gm = nullptr;
    AudioController* ac = nullptr;
    BriskoAnalytics* analytics = nullptr;
    scene::ViewObjects views;
};

const BriskoAnalytics::Event STARTED_LEVEL_1{"level:1", "started"};

// ---- main menu

TEST(MenuMainMenuTest, TheNextLevelLineAppearsOnTheFirstFrame) {
    // Uses a text other than the default, so a caption hard-coded as "Next level" would fail.
    MenuWorld w({.texts = Texts({{"next_level", "Onwards"}})});
    // The world has already woken its objects by now, so an empty line here shows that waking does
    // not fill it in; the frame does.
    EXPECT_EQ(w.views.mainMenu.nextLevelText->text, "");
    w.Frame();
    EXPECT_EQ(w.views.mainMenu.nextLevelText->text, "Onwards: 1");
}

TEST(MenuMainMenuTest, TheFirstPlayStartsTheGameAsItIsAndTheSecondPlaysAgain) {
    MenuWorld w;
    w.PlayFromMenu();
    // The first press clears this flag, and the flag decides whether the next press goes through
    // PlayAgain.
    EXPECT_FALSE(w.views.mainMenu.screen->isFirstGame);
    EXPECT_TRUE(w.gm->isPlaying);
    w.LoseGame();
    ASSERT_FALSE(Gyro::g->IsAlive());
    w.Tap(w.views.gameOver.menuButton);
    w.Frames(SLIDE_FRAMES);
    w.gm->Score = 55;  // what a game left behind must not carry over
    w.Tap(w.views.mainMenu.playButton);
    // Playing on without PlayAgain would start on the dead ring with the old score.
    EXPECT_TRUE(w.gm->isPlaying);
    EXPECT_FALSE(w.gm->isGameOver);
    EXPECT_EQ(w.gm->Score, 0);
    EXPECT_TRUE(Gyro::g->IsAlive());
    // Each play reports the level first.
    const std::vector<BriskoAnalytics::Event> expected{
        {"NewUser_BDS", std::nullopt}, STARTED_LEVEL_1, {"level:1", "failed"}, STARTED_LEVEL_1};
    // Compares the complete list, so a doubled or stray event fails too; going back to the menu in
    // between must send nothing.
    EXPECT_EQ(w.analytics->sent, expected);
}

// ---- game over

TEST(MenuGameOverTest, TheScoreLineIsTheScoreTextAColonAndTheScoreInPlainDecimal) {
    struct Case {
        const char* scoreText;
        int score;
        const char* shown;
    };
    // The million guards against digit grouping and exponent notation, and the zero against an
    // empty number.
    for (const Case c : {Case{"Score", 1234, "Score: 1234"}, Case{"Points", 0, "Points: 0"},
                         Case{"Score", 1000000, "Score: 1000000"}}) {
        SCOPED_TRACE(c.shown);
        MenuWorld w({.texts = Texts({{"score", c.scoreText}})});
        w.PlayFromMenu();
        // Written straight into the field, because AddScore with 1234 would pass the goal of 10
        // and complete the level instead of leaving it to be lost.
        w.gm->Score = c.score;
        w.LoseGame();
        EXPECT_EQ(w.views.gameOver.scoreText->text, c.shown);
    }
}

TEST(MenuGameOverTest, PlayAgainReportsTheLevelThenPlaysItAgain) {
    MenuWorld w;
    w.PlayFromMenu();
    w.gm->Score = 300;
    w.LoseGame();
    // Taken just before the tap, so that the sounds of the lost game do not count.
    const std::size_t sounds = w.audio.requests.size();
    w.Tap(w.views.gameOver.playAgainButton);
    EXPECT_EQ(w.LastEvent(), STARTED_LEVEL_1);
    EXPECT_TRUE(w.gm->isPlaying);
    EXPECT_EQ(w.gm->Score, 0);
    EXPECT_TRUE(Gyro::g->IsAlive());
    // Exactly one new sound: this button plays newGame and no click on top of it. The assertion
    // also guards the back() below.
    ASSERT_EQ(w.audio.requests.size(), sounds + 1);
    EXPECT_EQ(w.audio.requests.back().clip, "newGame");
    EXPECT_EQ(w.LevelNum(), 1);
}

// ---- level complete

TEST(MenuLevelCompleteTest, TheCompletedPatternGetsTheLevelNumber) {
    struct Case {
        const char* pattern;
        const char* shown;
    };
    // Covers one placeholder, none and two: a pattern without {0} stays as it is, and each {0} in
    // a pattern is replaced.
    for (const Case c : {Case{"Level {0} completed!", "Level 7 completed!"}, Case{"Well done!", "Well done!"},
                         Case{"{0} of {0}", "7 of 7"}}) {
        SCOPED_TRACE(c.pattern);
        MenuWorld w({.texts = Texts({{"level_completed", c.pattern}})});
        w.CompleteLevel(7);
        EXPECT_EQ(w.views.levelComplete.levelCompletedText->text, c.shown);
    }
}

TEST(MenuLevelCompleteTest, LeavingLevelThreeEitherWayMovesOnToLevelFour) {
    struct Case {
        const char* way;
        std::function<void(MenuWorld&)> leave;
        bool playing;  // the next level starts at once
    };
    const std::vector<Case> cases{
        {"back key", [](MenuWorld& w) { w.PressBack(); }, false},
        {"menu button", [](MenuWorld& w) { w.Tap(w.views.levelComplete.menuButton); }, false},
        {"next level button", [](MenuWorld& w) { w.Tap(w.views.levelComplete.nextLevelButton); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        MenuWorld w;
        w.CompleteLevel(3);
        ASSERT_EQ(w.views.levelComplete.levelCompletedText->text, "Level 3 completed!");
        c.leave(w);
        w.Frames(SLIDE_FRAMES);
        EXPECT_EQ(w.LevelNum(), 4);
        // The saved index counts from 0, so 3 means level 4.
        EXPECT_EQ(w.data->currentLevel, 3) << "the advance is saved";
        // The ways that lead to the menu leave the next level waiting, while the next level button
        // starts it straight away.
        EXPECT_EQ(w.gm->isPlaying, c.playing);
        if (c.playing) {
            // Reported after the game has started, with the level just entered.
            EXPECT_EQ(w.LastEvent(), (BriskoAnalytics::Event{"level:4", "started"}));
        } else {
            EXPECT_EQ(w.views.mainMenu.nextLevelText->text, "Next level: 4");
        }
    }
}

TEST(MenuLevelCompleteTest, ASecondPressWhileLeavingDoesNotSkipALevel) {
    // The buttons are pressed with Click() rather than Tap, so the second press reaches its button
    // even though the slide has moved the view.
    const std::vector<std::pair<const char*, std::function<void(MenuWorld&)>>> cases{
        {"back key twice", [](MenuWorld& w) { w.PressBack(); }},
        {"next level twice", [](MenuWorld& w) { w.views.levelComplete.nextLevelButton->Click(); }},
        {"menu button twice", [](MenuWorld& w) { w.views.levelComplete.menuButton->Click(); }},
    };
    for (const auto& [way, press] : cases) {
        SCOPED_TRACE(way);
        MenuWorld w;
        w.CompleteLevel(3);
        press(w);
        // Eight frames is about a quarter of the 30-frame slide, so the second press lands while
        // the screen is still leaving.
        w.Frames(8);
        press(w);
        w.Frames(SLIDE_FRAMES);
        // A second advance would give level 5 and a saved index of 4.
        EXPECT_EQ(w.LevelNum(), 4);
        EXPECT_EQ(w.data->currentLevel, 3);
        // The next showing of the screen moves on again.
        if (!w.gm->isPlaying) w.views.mainMenu.screen->StartNewGame();
        // Two of the three ways end on the menu, so the line above starts a game for them; the
        // score below needs a running game to finish level 4.
        ASSERT_TRUE(w.gm->isPlaying);
        w.gm->AddScore(GOAL);
        w.Frames(LEVEL_COMPLETE_FRAMES);
        w.views.levelComplete.menuButton->Click();
        // Shows that ignoring the second press lasts for one showing only. It is checked without
        // running a frame, so the advance has to happen within the click.
        EXPECT_EQ(w.LevelNum(), 5);
    }
}

// ---- settings

TEST(MenuSettingsTest, OpeningSettingsShowsTheSavedSoundWithoutAClickOrASave) {
    struct Case {
        const char* name;
        PrefMap saved;
        bool on;
    };
    // With nothing saved, sound counts as on.
    for (const Case& c : {Case{"sound off", {{"SOUND", 0}}, false}, Case{"sound on", {{"SOUND", 1}}, true},
                          Case{"never set", {}, true}}) {
        SCOPED_TRACE(c.name);
        MenuWorld w({.saved = c.saved});
        // Lets the start of the game do its own saving before the snapshot, so that a difference
        // later can come only from opening settings.
        w.Frame();
        const int saves = w.Storage().saveCount;
        const PrefMap before = w.Storage().saved;
        w.OpenSettings();
        EXPECT_EQ(w.views.settings.soundToggle->IsOn(), c.on);
        EXPECT_EQ(w.Clicks(), 0);
        // The count catches a save that writes the same values again, which comparing the contents
        // alone would miss.
        EXPECT_EQ(w.Storage().saveCount, saves);
        EXPECT_EQ(w.Storage().saved, before);
        // Setting the toggle to show the saved state must not change the controller's state
        // either.
        EXPECT_EQ(w.ac->isSoundOn, c.on);
    }
}

TEST(MenuSettingsTest, SwitchingSoundOnClicksAfterSwitchingAndSwitchingOffIsSilent) {
    MenuWorld w({.saved = {{"SOUND", 0}}});
    w.OpenSettings();
    ASSERT_FALSE(w.views.settings.soundToggle->IsOn());

    // One tap has to reach four places: the toggle, the audio controller, the game data and the
    // store.
    w.Tap(w.views.settings.soundSwitch);
    EXPECT_TRUE(w.views.settings.soundToggle->IsOn());
    EXPECT_TRUE(w.ac->isSoundOn);
    EXPECT_TRUE(w.data->isSoundOn);
    // A missing key or a value stored as another type throws here and fails the test.
    EXPECT_EQ(std::get<int>(w.Storage().saved.at("SOUND")), 1);
    // The click is only played at all when sound is on, so hearing it proves it came after the switch.
    EXPECT_EQ(w.Clicks(), 1);

    w.Tap(w.views.settings.soundSwitch);
    EXPECT_FALSE(w.views.settings.soundToggle->IsOn());
    EXPECT_FALSE(w.ac->isSoundOn);
    EXPECT_FALSE(w.data->isSoundOn);
    EXPECT_EQ(std::get<int>(w.Storage().saved.at("SOUND")), 0);
    // The total is still the one click from switching on.
    EXPECT_EQ(w.Clicks(), 1) << "switching off is silent";
}

TEST(MenuSettingsTest, TheAdsPrivacyButtonOpensTheConsentFormWithThePrivacyAddress) {
    // The first case expects the address from the service settings, the second the one given in
    // the view layout, which takes precedence.
    for (const auto& [configured, expected] :
         {std::pair{"", "file:///installed/privacy.html"}, {"file:///scene/p.html", "file:///scene/p.html"}}) {
        SCOPED_TRACE(configured);
        MenuOptions o;
        o.layout.privacyPolicyUrl = configured;
        MenuWorld w(o);
        w.OpenSettings();
        // Drops calls made during setup or while the screen opened, so the tap's own call is the
        // only one left.
        w.bridge.calls.clear();
        w.Tap(w.views.settings.adsPrivacyButton);
        // Stops the test here if the count is wrong, because the lines below index the first call.
        ASSERT_EQ(w.bridge.calls.size(), 1u);
        EXPECT_EQ(w.bridge.calls[0].className, "com.example.Consent");
        EXPECT_EQ(w.bridge.calls[0].method, "showConsentForm");
        EXPECT_EQ(w.bridge.calls[0].args, (std::vector<std::string>{expected}));
    }
}

// ---- info

TEST(MenuInfoTest, ThePrivacyPolicyButtonOpensThePageOfTheServices) {
    MenuWorld w;
    w.Frame();
    w.Tap(w.views.mainMenu.infoButton);
    w.Frames(SLIDE_FRAMES);
    w.Tap(w.views.info.privacyPolicyButton);
    // The layout's address is left at its default here, so the page must come from
    // privacyPolicyUrl in adSettings.
    EXPECT_EQ(w.urls.lastUrl, "file:///installed/privacy.html");
}

// ---- the back key

TEST(MenuBackKeyTest, EveryScreenButTheMainMenuClicksThenGoesBack) {
    // clicks is how many more clicks the back key should add, and levelAfter is the level number
    // expected once the menu is back.
    struct Case {
        const char* screen;
        std::function<void(MenuWorld&)> reach;
        int clicks;
        int levelAfter;
    };
    // The main menu has nowhere to go back to, so it adds no click. Leaving level complete also
    // moves on, so level 1 becomes 2 there, while the other screens keep the level.
    const std::vector<Case> cases{
        {"main menu", [](MenuWorld& w) { w.Frame(); }, 0, 1},
        {"game over",
         [](MenuWorld& w) {
             w.PlayFromMenu();
             w.LoseGame();
         },
         1, 1},
        {"level complete", [](MenuWorld& w) { w.CompleteLevel(1); }, 1, 2},
        {"settings", [](MenuWorld& w) { w.OpenSettings(); }, 1, 1},
        {"info",
         [](MenuWorld& w) {
             w.Frame();
             w.views.mover->ShowInfoView();
             w.Frames(SLIDE_FRAMES);
         },
         1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        MenuWorld w;
        c.reach(w);
        // Reaching a screen may already have made sounds, so just the difference made by the back
        // key is compared.
        const int clicks = w.Clicks();
        w.PressBack();
        EXPECT_EQ(w.Clicks(), clicks + c.clicks);
        w.Frames(SLIDE_FRAMES);
        // The camera rests at x 0, y 12 on the main menu, and each case must end there whichever
        // side it slid in from. The small tolerance allows for rounding in the slide.
        EXPECT_NEAR(w.camera->LocalPosition().x, 0, 1e-4f);
        EXPECT_NEAR(w.camera->LocalPosition().y, 12, 1e-4f);
        EXPECT_EQ(w.LevelNum(), c.levelAfter);
        EXPECT_EQ(w.views.mainMenu.nextLevelText->text, "Next level: " + std::to_string(c.levelAfter));
    }
}

// ---- captions

TEST(MenuCaptionsTest, EveryCaptionTakesItsTextFromTheTableWhenItsScreenIsFirstShown) {
    MenuWorld w;
    std::vector<SimpleResourceTextSetter*> setters;
    // The same vector is passed for each root, so the search has to add to it rather than replace
    // what it holds.
    for (std::size_t i = 0; i < w.scene.RootCount(); ++i) w.scene.Root(i).GetComponentsInChildren(setters);
    std::set<std::string> used;
    for (SimpleResourceTextSetter* s : setters) {
        SCOPED_TRACE(s->textToSet);
        EXPECT_TRUE(Texts::ForProperty(s->textToSet).has_value()) << "a property of the table";
        // A set, because several captions may share one property.
        used.insert(s->textToSet);
    }
    const std::set<std::string> expected{"GameOver", "PlayNextLevel", "Settings", "Sound", "Effects", "Music",
                                         "Shapes", "AdsPrivacySettings", "Info", "Copyright", "PrivacyPolicy",
                                         "Paused", "Resume", "Restart", "Home", "Sensitivity", "GameSpeed",
                                         "ReduceMotion", "ReduceMotionNote", "PlaySettings", "HowToPlay", "HowTurn",
                                         "HowMatch", "HowHeal", "Licenses", "LicensesCaption", "LicensesNote",
                                         "ConsentTitle", "ConsentQuestion", "ConsentPersonalised",
                                         "ConsentNotPersonalised", "ConsentNote", "ConsentNoteAnswered"};
    // Works both ways: a caption missing from the views fails, and so does a new one not added to
    // the list.
    EXPECT_EQ(used, expected);

    Text& settingsCaption = *w.views.settings.view->FindDescendant("Caption")->GetComponent<Text>();
    // Shows the main menu alone, so the settings caption must still be untouched afterwards.
    w.Frame();
    EXPECT_EQ(settingsCaption.text, "") << "not before the screen is first shown";
    // Every screen once.
    w.views.mover->ShowSettingsView();
    // No frames run between these calls, so a screen has to count as shown from the call itself
    // and not from the end of its slide.
    w.views.mover->ShowInfoView();
    w.views.mover->ShowGameOverView();
    w.views.mover->ShowLevelCompleteView();
    // Gives the pause screen a running game to pause.
    w.gm->PlayGame();
    w.views.pause.screen->Pause();
    w.Frame();
    // And the settings screen's second page.
    w.views.settings.screen->ShowPage(1);
    // The pages that stand in for or over a screen: the licences page and the consent form.
    w.views.info.screen->ShowLicenses();
    w.views.consent.form->Open("");
    w.Frame();
    for (SimpleResourceTextSetter* s : setters) {
        SCOPED_TRACE(s->textToSet);
        EXPECT_EQ(s->Object().GetComponent<Text>()->text, *Texts::ForProperty(s->textToSet));
    }
    // The loop above compares captions with the same lookup for the same property, so it would not
    // notice a lookup that returns the wrong entry. This fixed text and the next one would.
    EXPECT_EQ(settingsCaption.text, "Settings");
    EXPECT_EQ(w.views.pause.view->FindDescendant("ResumeButton")->FindDescendant("Label")->GetComponent<Text>()->text,
              "Go on");
}

// ---- layout

TEST(MenuLayoutTest, EveryButtonFitsAcrossTheNarrowestPhones) {
    MenuOptions o;
    // Adds the debug panel, so its buttons are measured as well.
    o.layout.debug = true;
    MenuWorld w(o);
    // The view is 10 units tall, so 19.5:9 gives 10 * 9 / 19.5 = 4.62 units across; 4.5 leaves a
    // little to spare.
    constexpr float narrowest = 4.5f;  // 19.5:9 at orthographic size 5
    std::vector<Button*> buttons;
    for (std::size_t i = 0; i < w.scene.RootCount(); ++i) w.scene.Root(i).GetComponentsInChildren(buttons);
    // Without a lower bound, a search that found nothing would let the loop below pass unnoticed.
    EXPECT_GE(buttons.size(), 16u);
    for (Button* b : buttons) {
        // The view is the root the button hangs under.
        const GameObject* view = &b->Object();
        while (view->Parent()) view = view->Parent();
        if (view == w.camera) continue;  // ads and the like cover the whole view on purpose
        if (b->Object().Name() == "Dim") continue;  // so does the pause screen's dim
        if (b == w.views.pause.pauseButton) continue;  // it keeps to the corner of the screen it is on (below)
        SCOPED_TRACE(view->Name() + "/" + b->Object().Name());
        // The views stand at different places in the scene, so the offset is taken from the view's
        // own centre.
        const float x = b->Object().Position().x - view->Position().x;
        // The outer edge counts, not the centre: a button 2 wide at x 1.2 reaches 2.2 and fits
        // within 2.25, while one at 1.3 reaches 2.3 and does not.
        EXPECT_LE(std::fabs(x) + b->width * 0.5f, narrowest * 0.5f);
    }
}

// The pause button sits in the top-left corner of whatever screen it is on, inside it and clear of the
// score in the middle, and wide enough for a thumb: 9 mm on a phone 65 mm across is 14 % of the view.
TEST(MenuLayoutTest, ThePauseButtonKeepsToTheTopLeftCornerOfEveryScreen) {
    for (const auto& [width, height] : {std::pair{1080, 1920}, std::pair{1080, 2340}, std::pair{1536, 2048}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        MenuWorld w({.screenWidth = width, .screenHeight = height});
        const Button& b = *w.views.pause.pauseButton;
        // Gives about 5.63 units for 1080x1920, 4.62 for 1080x2340 and 7.5 for 1536x2048, so the
        // left edge moves while the height stays 10.
        const float viewW = 10.0f * static_cast<float>(width) / static_cast<float>(height);
        // Read straight after construction, without a frame, so the button must already be placed
        // for the screen size. The limits below are measured from the origin.
        const Vec3 at = b.Object().Position();
        EXPECT_GE(at.x - b.width * 0.5f, -viewW * 0.5f) << "inside the left edge";
        EXPECT_LE(at.x + b.width * 0.5f, -1.2f) << "clear of a five-digit score";
        EXPECT_LE(at.y + b.height * 0.5f, 5.0f) << "inside the top edge";
        EXPECT_GE(at.y - b.height * 0.5f, 3.6f) << "above the multiplier line";
        // Works out at 0.63 units.
        EXPECT_GE(b.width, 0.14f * 4.5f) << "a thumb's width on the narrowest phone";
    }
}

// ---- the debug panel

TEST(MenuDebugPanelTest, ItsButtonsJumpBetweenLevelsWithoutSaving) {
    MenuOptions o;
    o.layout.debug = true;
    MenuWorld w(o);
    w.PlayFromMenu();
    const scene::DebugPanelParts& panel = w.views.debugPanel;
    // Read after the game has started, so saves made by starting to play do not count against the
    // jumps.
    const int saves = w.Storage().saveCount;
    w.Tap(panel.nextLevelButton);
    EXPECT_EQ(w.LevelNum(), 2);
    w.Tap(panel.nextLevelButton);
    EXPECT_EQ(w.LevelNum(), 3);
    w.Tap(panel.previousLevelButton);
    EXPECT_EQ(w.LevelNum(), 2);
    // Returns to level 1 from level 2, and the save count below shows that this too leaves the
    // store alone.
    w.Tap(panel.resetDataButton);
    EXPECT_EQ(w.LevelNum(), 1);
    EXPECT_TRUE(w.gm->isPlaying) << "each jump starts a game";
    EXPECT_EQ(w.Storage().saveCount, saves);
    w.Tap(panel.hideButton);
    // Checked last, since hiding the panel takes away the buttons used above.
    EXPECT_FALSE(panel.panel->ActiveSelf());
}

}  // namespace
}  // namespace cr
