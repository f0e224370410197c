/*
 * Drives the local ad network through loading, failing, showing, closing and teardown, with time
 * moved by hand. Load only starts a request; the outcome arrives as an event from a later Pump,
 * once the clock has passed the delay, so a test has to advance the clock and then pump. Show
 * turns a loaded ad into an overlay under the camera, and its close button raises closed. Other
 * tests take ads, overlay, camera and network away in awkward orders and check that no further
 * event follows.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/log.h"
#include "services/ad_views.h"
#include "services_support.h"

namespace cr {
namespace {

using testing::CameraScene;
using testing::Step;
using testing::Tap;

// One interstitial of the local network, with every event it raises written down.
class LocalNetworkTest : public ::testing::Test, public CameraScene {
protected:
    // The default argument lets googletest build the fixture without arguments; LoadedAd relies on
    // its two seconds and its failure rate of zero.
    explicit LocalNetworkTest(LocalAdNetworkSettings s = {.loadDelaySeconds = 2.0, .failureRate = 0.0})
        : network(scene, clock, s) {}

    // The handlers write into the fixture's one list, so events of several ads appear in the order
    // raised, without telling which ad they came from.
    std::unique_ptr<InterstitialAd> NewAd() {
        auto ad = network.CreateInterstitial("unit");
        ad->loaded.Subscribe([this] { events.push_back("loaded"); });
        ad->failedToLoad.Subscribe([this](const std::string& m) { events.push_back("failed: " + m); });
        ad->closed.Subscribe([this] { events.push_back("closed"); });
        return ad;
    }
    void Wait(double seconds) {
        clock.Advance(seconds);
        network.Pump();
    }
    // Leaves "loaded" as an entry in events, which callers have to count in when they compare the
    // list.
    std::unique_ptr<InterstitialAd> LoadedAd() {
        auto ad = NewAd();
        ad->Load({});
        Wait(2.0);
        return ad;
    }

    // Declared before network, which is handed it on construction, so it also outlives network.
    ManualClock clock;
    LocalAdNetwork network;
    std::vector<std::string> events;
};

TEST_F(LocalNetworkTest, ALoadCompletesOnlyFromAPumpAfterTheDelay) {
    auto ad = NewAd();
    ad->Load({});
    EXPECT_TRUE(events.empty()) << "called back inside Load";
    EXPECT_FALSE(ad->IsLoaded());
    network.Pump();
    Wait(1.999);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(ad->IsLoaded());
    clock.Advance(0.001);
    EXPECT_FALSE(ad->IsLoaded()) << "completed without a pump";
    network.Pump();
    EXPECT_EQ(events, (std::vector<std::string>{"loaded"}));
    EXPECT_TRUE(ad->IsLoaded());
    Wait(10.0);
    EXPECT_EQ(events.size(), 1u) << "one load, one outcome";
}

TEST_F(LocalNetworkTest, ALoadWhileOneIsPendingKeepsItsTimeAndRemembersTheNewestRequest) {
    auto ad = NewAd();
    ad->Load(AdRequestBuilder().AddExtra("npa", "0").Build());
    Wait(1.5);
    ad->Load(AdRequestBuilder().AddExtra("npa", "1").Build());
    // 1.5 + 0.5 makes two seconds since the first Load. Had the second Load restarted the delay,
    // the ad would be due at 3.5 and the list would still be empty.
    Wait(0.5);
    EXPECT_EQ(events, (std::vector<std::string>{"loaded"}));
    EXPECT_EQ(network.LastRequest().Extra("npa"), "1");
    EXPECT_EQ(network.LoadsStarted(), 2);
}

// Failures are spread evenly over the loads, so a run with the same loads fails at the same ones.
TEST(LocalNetworkFailureTest, TheFailureRateDecidesWhichLoadsFail) {
    // The expected letters match adding the rate up load by load and failing whenever the sum
    // reaches a whole number: at 0.25 the sums 0.25, 0.5, 0.75, 1.0 make the fourth load fail, at
    // 0.5 the second.
    const struct Case {
        double rate;
        std::string pattern;  // one letter per load: o loaded, x failed
    } cases[] = {
        {0.0, "oooooooo"}, {0.25, "oooxooox"}, {0.5, "oxoxoxox"}, {1.0, "xxxxxxxx"},
        {-3.0, "oooooooo"}, {7.0, "xxxxxxxx"},  // out of range: brought into 0..1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        CameraScene s;
        ManualClock clock;
        LocalAdNetwork network(s.scene, clock, {.loadDelaySeconds = 1.0, .failureRate = c.rate});
        auto ad = network.CreateInterstitial("unit");
        std::string pattern;
        ad->loaded.Subscribe([&] { pattern += 'o'; });
        ad->failedToLoad.Subscribe([&](const std::string& message) {
            pattern += 'x';
            EXPECT_EQ(message, LocalAdNetwork::NO_FILL_MESSAGE);
        });
        for (int i = 0; i < 8; ++i) {
            ad->Load({});
            clock.Advance(1.0);
            network.Pump();
        }
        EXPECT_EQ(pattern, c.pattern);
    }
}

// A failed load is retried at once, so the delay is all that spaces the retries; it has a floor.
TEST(LocalNetworkFailureTest, TheDelayNeverDropsBelowTheFloor) {
    // NaN is in the list because ordering it against any number gives false, so a plain test for
    // "below the floor" would let it through.
    for (double configured : {0.0, -1.0, 0.1, std::nan("")}) {
        SCOPED_TRACE(configured);
        CameraScene s;
        ManualClock clock;
        LocalAdNetwork network(s.scene, clock, {.loadDelaySeconds = configured, .failureRate = 1.0});
        EXPECT_EQ(network.Settings().loadDelaySeconds, LocalAdNetwork::MIN_LOAD_DELAY_SECONDS);
        auto ad = network.CreateInterstitial("unit");
        int failures = 0;
        ad->failedToLoad.Subscribe([&](const std::string&) {
            ++failures;
            // This runs inside the event that Pump raises; the new load has to wait out its own
            // delay, or the handler would be called again without end.
            ad->Load({});  // at once, as the game does
        });
        ad->Load({});
        for (int frame = 0; frame < 600; ++frame) {  // ten seconds of frames
            clock.Advance(1.0 / 60.0);
            network.Pump();
        }
        // Nineteen or twenty failures in ten seconds put one about every half second: 30 frames
        // each give 600 / 30 = 20, and if rounding pushes each one to the 31st frame, 600 / 31
        // leaves 19.
        EXPECT_GE(failures, 19);
        EXPECT_LE(failures, 20);
    }
}

TEST_F(LocalNetworkTest, ShowingPutsTheOverlayOverTheWholeViewAboveEverything) {
    auto ad = LoadedAd();
    ad->Show();
    EXPECT_FALSE(ad->IsLoaded()) << "a loaded ad is shown once";
    AdOverlay* overlay = network.VisibleOverlay();
    ASSERT_NE(overlay, nullptr);
    GameObject& root = overlay->Object();
    EXPECT_EQ(root.Parent(), &camera->Object());
    const Button* blocker = root.GetComponent<Button>();
    ASSERT_NE(blocker, nullptr);
    EXPECT_FLOAT_EQ(blocker->height, 2 * camera->orthographicSize);
    EXPECT_FLOAT_EQ(blocker->width, 2 * camera->orthographicSize * camera->Aspect());
    ASSERT_NE(root.FindDescendant("Ad Caption"), nullptr);
    EXPECT_EQ(root.FindDescendant("Ad Caption")->GetComponent<Text>()->text, "Advertisement");
    EXPECT_NE(root.FindDescendant("Ad Card"), nullptr);

    // Everything drawn or pressed on the overlay sits above the game's interface.
    std::vector<UIImage*> images;
    root.GetComponentsInChildren(images);
    std::vector<Button*> buttons;
    root.GetComponentsInChildren(buttons);
    for (const UIImage* im : images) EXPECT_GE(im->sortingOrder, AdOverlay::SORTING_ORDER);
    for (const Button* b : buttons) EXPECT_GE(b->sortingOrder, AdOverlay::SORTING_ORDER);
    // The blocker spans the whole view, so the close button has to sort above it to get its own
    // presses.
    EXPECT_GT(overlay->CloseButton().sortingOrder, blocker->sortingOrder);

    // The close button sits in the top right corner, inside the view.
    const Vec2 px = camera->WorldToScreen(overlay->CloseButton().Object().Position());
    EXPECT_GT(px.x, scene.ScreenWidth() * 0.75f);
    EXPECT_LT(px.x, static_cast<float>(scene.ScreenWidth()));
    EXPECT_GT(px.y, scene.ScreenHeight() * 0.85f);
    EXPECT_LT(px.y, static_cast<float>(scene.ScreenHeight()));
    EXPECT_TRUE(events == std::vector<std::string>{"loaded"}) << "showing raises nothing";
}

TEST_F(LocalNetworkTest, ShowingWithNothingLoadedShowsNothing) {
    auto ad = NewAd();
    log::Capture capture;
    ad->Show();
    EXPECT_EQ(network.VisibleOverlay(), nullptr);
    EXPECT_EQ(capture.lines.size(), 1u);
}

// Wherever the camera has slid to, the close button is where the player sees it, presses there close the
// ad, and no press reaches the game underneath while it is up.
TEST(LocalNetworkOverlayTest, TheCloseButtonClosesTheAdWhereverTheCameraIs) {
    for (const Vec3 cameraAt : {Vec3{0, 0, -10}, Vec3{5.625f, 0, -10}, Vec3{-5.625f, 3, -10}}) {
        SCOPED_TRACE(cameraAt.x);
        CameraScene s;
        s.camera->Object().SetLocalPosition(cameraAt);
        GameObject& playObject = s.scene.CreateObject("Play");
        // Puts the button in the middle of the view for each camera position, straight under the
        // overlay.
        playObject.SetLocalPosition({cameraAt.x, cameraAt.y, 0});
        Button& play = playObject.AddComponent<Button>();
        play.width = 20;
        play.height = 20;
        s.scene.AwakePending();

        ManualClock clock;
        LocalAdNetwork network(s.scene, clock, {});
        auto ad = network.CreateInterstitial("unit");
        int closed = 0;
        ad->closed.Subscribe([&] { ++closed; });
        ad->Load({});
        clock.Advance(2.0);
        network.Pump();
        ad->Show();
        Step(s.scene);

        Tap(s.scene, playObject.Position());
        EXPECT_EQ(play.Clicks(), 0) << "the press went through the ad";
        EXPECT_EQ(closed, 0);

        Tap(s.scene, network.VisibleOverlay()->CloseButton().Object().Position());
        EXPECT_EQ(closed, 1);
        EXPECT_EQ(network.VisibleOverlay(), nullptr);
        EXPECT_EQ(s.scene.Find("Ad Overlay"), nullptr) << "the overlay stayed in the scene";

        // The same press now lands, which shows that the zero above was the overlay's doing and
        // not a button that never worked.
        Tap(s.scene, playObject.Position());
        EXPECT_EQ(play.Clicks(), 1);
        EXPECT_EQ(closed, 1);
    }
}

TEST_F(LocalNetworkTest, DestroyingAShownAdTakesItDownWithoutClosed) {
    auto ad = LoadedAd();
    ad->Show();
    ad->Destroy();
    Step(scene);
    EXPECT_EQ(scene.Find("Ad Overlay"), nullptr);
    EXPECT_EQ(network.VisibleOverlay(), nullptr);
    // A destroyed ad has to ignore Load: five seconds would be plenty for the two-second delay,
    // yet the list keeps its single entry.
    ad->Load({});
    Wait(5.0);
    EXPECT_EQ(events, (std::vector<std::string>{"loaded"})) << "a destroyed ad raised an event";
}

// The overlay can vanish under the ad (its camera removed) and the ad can outlive its network; neither
// may leave a dangling call behind.
TEST_F(LocalNetworkTest, TheAdSurvivesItsOverlayAndItsNetworkGoingFirst) {
    auto ad = LoadedAd();
    ad->Show();
    // The overlay hangs under the camera's object and goes with it, so the ad's Destroy below has
    // to cope with an overlay that is already gone.
    scene.Destroy(camera->Object());
    Step(scene);
    EXPECT_EQ(network.VisibleOverlay(), nullptr);
    ad->Destroy();

    auto orphan = std::make_unique<LocalAdNetwork>(scene, clock, LocalAdNetworkSettings{});
    auto survivor = orphan->CreateInterstitial("unit");
    orphan.reset();
    // With its network gone the ad has nothing left to finish a load, so both calls have to pass
    // without effect.
    survivor->Load({});
    survivor->Show();
    EXPECT_FALSE(survivor->IsLoaded());
}

TEST_F(LocalNetworkTest, AnAdDestroyedByAnotherAdsHandlerHearsNothingMore) {
    auto first = NewAd();
    auto second = NewAd();
    // Both ads fall due in the same Pump, and this handler deletes second in the middle of it. The
    // pump has to notice that, so that only first adds a "loaded".
    first->loaded.Subscribe([&] { second.reset(); });
    first->Load({});
    second->Load({});
    Wait(2.0);
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(events, (std::vector<std::string>{"loaded"}));
}

TEST_F(LocalNetworkTest, ABannerShownBeforeItsLoadAppearsWhenTheLoadArrives) {
    auto banner = network.CreateBanner("unit", AdSize::Smart, AdPosition::Top);
    banner->Load({});
    // Show is remembered until the load arrives: the banner appears after the wait without a
    // second call.
    banner->Show();
    EXPECT_FALSE(banner->IsVisible());
    Wait(2.0);
    EXPECT_TRUE(banner->IsVisible());
    GameObject* strip = scene.Find("Ad Banner");
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->Parent(), &camera->Object());
    EXPECT_GT(camera->WorldToScreen(strip->Position()).y, scene.ScreenHeight() * 0.9f) << "not at the top";
    banner->Hide();
    Step(scene);
    EXPECT_FALSE(banner->IsVisible());
    EXPECT_FALSE(network.IsBannerVisible());
    EXPECT_EQ(scene.Find("Ad Banner"), nullptr);
}

}  // namespace
}  // namespace cr
