/*
 * Checks when an ad may be shown, when the next one is loaded, and what reaches the ad network and
 * the log on the way. A scripted provider that only records calls isolates the pacing in Ads; the
 * other ad tests mostly run the full chain from Ads through the balancer and its provider down to
 * a local network, on a clock the tests move by hand. Begin comes first there, since the first
 * frame creates the provider and starts the first load, and a wait must follow before anything
 * counts as loaded. Consent answers and the log sink are static state shared between tests, so the
 * tests that replace them by hand put them back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log.h"
#include "services/ad_views.h"
#include "services/app_utils.h"
#include "services/java_bridge.h"
#include "services_support.h"

namespace cr {
namespace {

using testing::AdsRig;
using testing::Step;
using testing::Tap;

// Writes down which provider operations Ads calls, and answers "loaded" as told.
class ScriptedProvider final : public AdsProvider {
public:
    // The list stays with the caller, so a test can go on reading the calls after the provider
    // itself has been moved into Ads.
    explicit ScriptedProvider(std::vector<std::string>& calls) : calls_(calls) {}
    void ShowBanner() override { calls_.push_back("ShowBanner"); }
    void HideBanner() override { calls_.push_back("HideBanner"); }
    void LoadEntryAd() override { calls_.push_back("LoadEntryAd"); }
    void CancelEntryAd() override { calls_.push_back("CancelEntryAd"); }
    void ShowEntryAd() override { calls_.push_back("ShowEntryAd"); }
    void LoadInterstitialAd() override { calls_.push_back("LoadInterstitialAd"); }
    void ShowInterstitialAd() override { calls_.push_back("ShowInterstitialAd"); }
    void ShowAlternativeInterstitialAd() override { calls_.push_back("ShowAlternativeInterstitialAd"); }
    // Questions are recorded like actions, so an expected list also fixes that the question comes
    // before the show.
    bool IsEntryAdLoaded() override {
        calls_.push_back("IsEntryAdLoaded");
        return entryLoaded;
    }
    bool IsInterstitialAdLoaded() override {
        calls_.push_back("IsInterstitialAdLoaded");
        return interstitialLoaded;
    }
    bool IsAdVisible() override {
        calls_.push_back("IsAdVisible");
        return visible;
    }
    void CloseVisibleAds() override { calls_.push_back("CloseVisibleAds"); }

    // Answers a test sets beforehand. Left alone they describe a provider with nothing loaded and
    // nothing on screen.
    bool entryLoaded = false, interstitialLoaded = false, visible = false;

private:
    std::vector<std::string>& calls_;
};

using Calls = std::vector<std::string>;

// ---- pacing, with a provider that only answers

TEST(AdsPacingTest, ShowAdShowsOnlyWhenPacingAllowsAndAlwaysAsksForTheNextLoad) {
    // The limit of 30 seconds is inclusive: 30.0 shows, 29.999 does not. An empty list means the
    // provider is not touched at all when it is too soon: no question, no alternative ad, and no
    // new load either.
    const struct Case {
        const char* what;
        double sinceLastAd;
        bool loaded;
        Calls calls;
    } cases[] = {
        {"loaded, long enough", 30.0, true, {"IsInterstitialAdLoaded", "ShowInterstitialAd", "LoadInterstitialAd"}},
        {"nothing loaded", 30.0, false,
         {"IsInterstitialAdLoaded", "ShowAlternativeInterstitialAd", "LoadInterstitialAd"}},
        {"too soon", 29.0, true, {}},
        {"just too soon", 29.999, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AdsRig rig;
        Calls calls;
        auto provider = std::make_unique<ScriptedProvider>(calls);
        provider->interstitialLoaded = c.loaded;
        // Has to be in place before Begin, because the first frame makes the real provider when
        // Ads has none.
        rig.ads->adsProvider = std::move(provider);
        rig.Begin();
        EXPECT_EQ(calls, Calls{"LoadInterstitialAd"}) << "the first frame loads through the given provider";
        const double shownAt = rig.clock.NowSeconds();
        // Pacing counts from here. With the starting value, 100 seconds in the past, the 29-second
        // case would be 129 seconds after the last ad and would show.
        rig.ads->lastAdTime = shownAt;
        rig.clock.Advance(c.sinceLastAd);
        // Drops the load made by the first frame, so that only the calls made by ShowAd are
        // compared.
        calls.clear();
        rig.ads->ShowAd();
        EXPECT_EQ(calls, c.calls);
        // The second call tells which ad was shown. Only a real interstitial moves lastAdTime; the
        // alternative one leaves it, so an empty attempt costs no waiting time. The check for an
        // empty list must come first, as the too-soon cases have no second entry.
        const bool shown = !c.calls.empty() && c.calls[1] == "ShowInterstitialAd";
        EXPECT_EQ(rig.ads->lastAdTime, shown ? rig.clock.NowSeconds() : shownAt);
    }
}

// A hundred seconds is well past the 30-second limit, so pacing never holds back the first show of
// a run.
TEST(AdsPacingTest, LastAdTimeStartsAHundredSecondsBeforeConstruction) {
    AdsRig rig;
    EXPECT_EQ(rig.ads->lastAdTime, rig.clock.NowSeconds() - 100.0);
    EXPECT_EQ(Ads::ads, rig.ads);
    EXPECT_EQ(rig.ads->adsProvider, nullptr) << "the provider waits for the first frame";
    EXPECT_FALSE(rig.ads->IsAdLoaded());
    rig.ads->ShowAd();  // before the first frame: nothing to show, and no crash
}

// ---- the whole chain: Ads, the balancer, the ad-network provider and the local network

class AdsTest : public ::testing::Test {
protected:
    // Loads the first ad and lets it arrive.
    void Ready() {
        // Begin starts the load and the network delivers it after its configured delay, so waiting
        // exactly that long is enough.
        rig.Begin();
        rig.Wait(rig.settings.localAdNetwork.loadDelaySeconds);
        ASSERT_TRUE(rig.ads->IsAdLoaded());
    }
    // Closes the ad as a player would, with a tap at the button's place in the scene, so the close
    // handler and its reload run too. CloseVisibleAds takes another path and raises no close.
    void PressClose() {
        ASSERT_NE(rig.network.VisibleOverlay(), nullptr);
        Tap(rig.scene, rig.network.VisibleOverlay()->CloseButton().Object().Position());
    }
    AdsRig rig;
};

TEST_F(AdsTest, TheFirstFrameCreatesTheProviderAndLoads) {
    // Must exist before Begin, as the lines it expects are logged during the first frame.
    log::Capture capture;
    rig.Begin();
    ASSERT_NE(dynamic_cast<AdsBalancerAndroid*>(rig.ads->adsProvider.get()), nullptr);
    EXPECT_TRUE(rig.network.IsInitialized());
    EXPECT_EQ(rig.network.InterstitialsCreated(), 1);
    EXPECT_EQ(capture.lines, (std::vector<std::string>{"Try to load Interstitial Ad", "Load Interstitial Ad"}));
    // False because the load went out at once; the flag is set only when a load is refused and has
    // to be made later.
    EXPECT_FALSE(rig.AdMob().shouldLoadAd);
    rig.Wait(2.0);
    EXPECT_EQ(capture.lines.back(), "Interstitial ad loaded!");
    EXPECT_TRUE(rig.ads->IsAdLoaded());
    EXPECT_TRUE(rig.ads->CanShowInterstitial());
}

TEST_F(AdsTest, TheFirstShowOfARunShows) {
    Ready();
    log::Capture capture;
    rig.ads->ShowAd();
    EXPECT_TRUE(capture.Contains("Show Interstitial Ad"));
    EXPECT_NE(rig.network.VisibleOverlay(), nullptr);
    EXPECT_TRUE(rig.AdMob().isGameOverAdVisible);
    EXPECT_EQ(rig.ads->lastAdTime, rig.clock.NowSeconds());
}

TEST(AdsPacingTest, SecondShowNeedsThirtySecondsAfterTheFirst) {
    for (const auto& [gap, shows] : {std::pair{29.0, false}, std::pair{30.0, true}}) {
        SCOPED_TRACE(gap);
        AdsRig r;
        r.Begin();
        r.Wait(2.0);
        const double first = r.clock.NowSeconds();
        r.ads->ShowAd();
        Tap(r.scene, r.network.VisibleOverlay()->CloseButton().Object().Position());
        r.Wait(2.0);  // the reload made on close arrives
        ASSERT_TRUE(r.ads->IsAdLoaded());
        // Set to an absolute time, so the two seconds spent on the reload do not add to the gap.
        // With a first show at time T, the second try happens at T + 29 and is refused, or at T +
        // 30 and shows, which moves lastAdTime to T + 30.
        r.clock.Set(first + gap);
        // Started after the first show, so a match can only come from the second.
        log::Capture capture;
        r.ads->ShowAd();
        EXPECT_EQ(capture.Contains("Show Interstitial Ad"), shows);
        EXPECT_EQ(r.network.VisibleOverlay() != nullptr, shows);
        EXPECT_EQ(r.ads->lastAdTime, shows ? first + gap : first);
    }
}

TEST_F(AdsTest, AShowWithNothingLoadedKeepsTheOldTimeSoALaterOneStillShows) {
    rig.Begin();
    rig.ads->ShowAd();  // the first load is still on its way
    EXPECT_EQ(rig.network.VisibleOverlay(), nullptr);
    // Nothing has moved the clock since construction, so the starting value is still exactly 100
    // seconds back. After the wait below, 102 seconds have passed and the show is allowed.
    EXPECT_EQ(rig.ads->lastAdTime, rig.clock.NowSeconds() - 100.0);
    rig.Wait(2.0);
    rig.ads->ShowAd();
    EXPECT_NE(rig.network.VisibleOverlay(), nullptr) << "the empty show started the pacing window";
}

// ShowAd asks for the next load right after showing, while the ad still covers the screen. That
// load is refused but remembered in shouldLoadAd, and the close handler makes it and clears the
// flag. The count of loads started therefore stays put until the close and then grows by one.
TEST_F(AdsTest, TheReloadAfterAShowWaitsForTheClose) {
    Ready();
    const int loads = rig.network.LoadsStarted();
    log::Capture capture;
    rig.ads->ShowAd();
    EXPECT_EQ(capture.lines, (std::vector<std::string>{"Show Interstitial Ad", "Try to load Interstitial Ad",
                                                       "Can't load interstitial ad -> is still visible"}));
    EXPECT_TRUE(rig.AdMob().shouldLoadAd);
    EXPECT_EQ(rig.network.LoadsStarted(), loads);
    // Far longer than a load takes, so a load running behind the visible ad would have arrived by
    // now.
    rig.Wait(30.0);
    EXPECT_FALSE(rig.ads->IsAdLoaded()) << "loaded while the ad was on screen";

    capture.lines.clear();
    PressClose();
    EXPECT_EQ(capture.lines, (std::vector<std::string>{"Ad closing!", "Try to load Interstitial Ad", "Load Interstitial Ad"}));
    EXPECT_FALSE(rig.AdMob().isGameOverAdVisible);
    EXPECT_FALSE(rig.AdMob().shouldLoadAd);
    EXPECT_EQ(rig.network.LoadsStarted(), loads + 1);
    rig.Wait(2.0);
    EXPECT_TRUE(rig.ads->IsAdLoaded());
}

// A failed load is retried at once; on a network that always fails, the delay spaces the retries, so
// the log gets one failure per delay and not one per frame.
TEST(AdsFailureTest, AFailedLoadIsLoggedAndRetriedOncePerDelay) {
    for (const double delay : {2.0, 0.0}) {
        SCOPED_TRACE(delay);
        ServiceSettings settings = testing::AccountSettings();
        settings.localAdNetwork = {.loadDelaySeconds = delay, .failureRate = 1.0};
        AdsRig rig(settings);
        // Read back from the network rather than taken from the requested delay: it is the divisor
        // for the expected count below, so it has to be above zero even when the test asks for
        // 0.0.
        const double spacing = rig.network.Settings().loadDelaySeconds;
        std::vector<std::pair<double, std::string>> lines;
        // A sink of its own, because each line is needed with the time it was logged. It refers to
        // locals of this loop, so the previous sink goes back right after the frames, before an
        // ASSERT can leave the test.
        const log::Sink previous = log::SetSink([&](std::string_view l) { lines.emplace_back(rig.clock.NowSeconds(), l); });
        rig.Begin();
        for (int frame = 0; frame < 600; ++frame) rig.Wait(1.0 / 60.0);
        log::SetSink(previous);

        std::vector<double> failures;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].second != "Interstitial ad failed to load: No fill") continue;
            failures.push_back(lines[i].first);
            // The retry is logged straight after its failure, so even a failure in the last frame
            // has two more lines behind it. The check also keeps the two reads below inside the
            // list.
            ASSERT_LT(i + 2, lines.size());
            EXPECT_EQ(lines[i + 1].second, "Try to load Interstitial Ad");
            EXPECT_EQ(lines[i + 2].second, "Load Interstitial Ad");
        }
        // 600 frames of 1/60 second make 10 seconds. At a spacing of 2 that is 5 failures; 4 also
        // pass, since summed fractions of a second can push the last one just past the end.
        const int expected = static_cast<int>(10.0 / spacing);
        EXPECT_GE(static_cast<int>(failures.size()), expected - 1);
        EXPECT_LE(static_cast<int>(failures.size()), expected);
        for (std::size_t i = 1; i < failures.size(); ++i)
            EXPECT_GE(failures[i] - failures[i - 1], spacing - 1e-6) << "retried without waiting";
        // The first load plus one retry per failure; the last retry is still on its way when the
        // frames end.
        EXPECT_EQ(rig.network.LoadsStarted(), static_cast<int>(failures.size()) + 1);
    }
}

// ---- consent

// A consent manager that answers as told and writes down how it was called.
class ScriptedBridge final : public JavaBridge {
public:
    std::optional<bool> CallStaticBoolean(const std::string& className, const std::string& method,
                                          const std::vector<std::string>& args) override {
        calls.push_back(className + "." + method);
        lastArgs = args;
        return answer;
    }
    bool CallStaticVoid(const std::string& className, const std::string& method,
                        const std::vector<std::string>& args) override {
        calls.push_back(className + "." + method);
        lastArgs = args;
        return answer.has_value();
    }
    // Left empty, it stands for a manager that cannot be reached: the boolean call returns no
    // value and the void call returns false.
    std::optional<bool> answer;
    std::vector<std::string> calls;
    std::vector<std::string> lastArgs;
};

TEST_F(AdsTest, WithoutAConsentManagerEveryRequestIsNonPersonalised) {
    Ready();
    EXPECT_EQ(rig.network.LastRequest().Extra("npa"), "1");
    EXPECT_EQ(rig.network.LastRequest().testDevices, rig.settings.testDeviceIds);
    rig.ads->ShowAd();
    PressClose();
    EXPECT_EQ(rig.network.LoadsStarted(), 2);
    EXPECT_EQ(rig.network.LastRequest().Extra("npa"), "1");
}

TEST_F(AdsTest, TheConsentManagerIsAskedAnewForEveryRequest) {
    ScriptedBridge bridge;
    bridge.answer = false;
    // Configured before Ready, since the very first load already asks for consent.
    ConsentSDK::Configure(rig.settings.consentManagerClass, bridge);
    Ready();
    // The manager's answer goes straight into the request: false gives "0", true gives "1".
    EXPECT_EQ(rig.network.LastRequest().Extra("npa"), "0");
    EXPECT_EQ(bridge.calls, (std::vector<std::string>{"com.example.Consent.checkConsent"}));
    EXPECT_EQ(bridge.lastArgs, (std::vector<std::string>{rig.settings.publisherId, rig.settings.testDeviceIds[0],
                                                         rig.settings.privacyPolicyUrl}));
    bridge.answer = true;
    rig.ads->ShowAd();
    PressClose();
    EXPECT_EQ(rig.network.LastRequest().Extra("npa"), "1");
    // One question per load. Showing and closing the ad ask nothing by themselves.
    EXPECT_EQ(bridge.calls.size(), 2u);
}

TEST(ConsentTest, TheConsentFormOpensOnlyWhereTheManagerIsReachable) {
    ConsentSDK::Reset();
    // With no manager the answer is true, which is why the requests of an unconfigured run carry
    // "1".
    EXPECT_TRUE(ConsentSDK::CheckConsent("p", "d", "u"));
    ConsentSDK::ShowConsentForm("privacy.html");  // desktop: nothing, no crash

    ScriptedBridge bridge;
    bridge.answer = true;
    ConsentSDK::Configure("a.b.Consent", bridge);
    ConsentSDK::ShowConsentForm("privacy.html");
    EXPECT_EQ(bridge.calls, (std::vector<std::string>{"a.b.Consent.showConsentForm"}));
    EXPECT_EQ(bridge.lastArgs, (std::vector<std::string>{"privacy.html"}));
    // The configuration is static and would outlast the local bridge it calls into.
    ConsentSDK::Reset();
}

// ---- closing by force, banners, routing

TEST_F(AdsTest, ClosingVisibleAdsReplacesTheShownInterstitial) {
    Ready();
    rig.ads->ShowAd();
    log::Capture capture;
    rig.AdMob().CloseVisibleAds();
    Step(rig.scene);
    EXPECT_EQ(capture.lines.front(), "Close all visible ads");
    EXPECT_FALSE(capture.Contains("Ad closing!")) << "a forced close is no close";
    EXPECT_EQ(rig.network.InterstitialsCreated(), 2);
    EXPECT_FALSE(rig.AdMob().isGameOverAdVisible);
    EXPECT_EQ(rig.network.VisibleOverlay(), nullptr);
    EXPECT_EQ(rig.scene.Find("Ad Overlay"), nullptr);
    // The new ad has to get the close handler, exactly once: without it closing would not reload,
    // and with two it would be handled twice.
    EXPECT_EQ(rig.AdMob().gameOverAd->closed.HandlerCount(), 1u);

    // The load refused while the ad was up is made on the new ad, which then shows after the pacing window.
    EXPECT_FALSE(rig.AdMob().shouldLoadAd);
    // Covers both the load on the new ad and the 30 seconds of pacing counted from the first show.
    rig.Wait(30.0);
    EXPECT_TRUE(rig.ads->IsAdLoaded());
    rig.ads->ShowAd();
    EXPECT_NE(rig.network.VisibleOverlay(), nullptr);
}

// Load one arrives and is shown. The forced close starts load two on the new ad, which fails after
// two seconds, and load three, the retry, arrives two seconds later.
TEST(AdsFailureTest, TheReplacementInterstitialStillRetriesFailedLoads) {
    ServiceSettings settings = testing::AccountSettings();
    settings.localAdNetwork.failureRate = 0.5;  // loads alternate: loaded, failed, loaded, ...
    AdsRig rig(settings);
    rig.Begin();
    rig.Wait(2.0);
    rig.ads->ShowAd();
    rig.AdMob().CloseVisibleAds();  // the deferred reload goes to the new ad and fails
    // Begins after the deferred load was started, so a "Load Interstitial Ad" line here can only
    // be the retry.
    log::Capture capture;
    rig.Wait(2.0);
    EXPECT_TRUE(capture.Contains("Interstitial ad failed to load: No fill"));
    EXPECT_TRUE(capture.Contains("Load Interstitial Ad")) << "the failure was not retried";
    rig.Wait(2.0);
    EXPECT_TRUE(rig.ads->IsAdLoaded());
}

TEST_F(AdsTest, ClosingWithNothingOnScreenKeepsTheAd) {
    Ready();
    InterstitialAd* ad = rig.AdMob().gameOverAd.get();
    rig.AdMob().CloseVisibleAds();
    EXPECT_EQ(rig.AdMob().gameOverAd.get(), ad);
    // The count also rules out a new ad that happened to be allocated at the old address.
    EXPECT_EQ(rig.network.InterstitialsCreated(), 1);
    EXPECT_TRUE(rig.ads->IsAdLoaded());
}

// The first call creates and loads the banner, so it needs time to appear. Hiding keeps it, which
// is why the second call makes it visible with no wait.
TEST_F(AdsTest, TheBannerIsMadeOnceAndThenOnlyShown) {
    rig.Begin();
    log::Capture capture;
    rig.ads->adsProvider->ShowBanner();
    EXPECT_EQ(capture.lines, (std::vector<std::string>{"show banner called", "create new banner", "show the banner"}));
    EXPECT_EQ(rig.network.LastRequest().Extra("npa"), "1");
    rig.Wait(2.0);
    EXPECT_TRUE(rig.network.IsBannerVisible());
    rig.ads->adsProvider->HideBanner();
    Step(rig.scene);
    EXPECT_FALSE(rig.network.IsBannerVisible());
    capture.lines.clear();
    rig.ads->adsProvider->ShowBanner();
    EXPECT_EQ(capture.lines, (std::vector<std::string>{"show banner called", "only show the banner"}));
    EXPECT_TRUE(rig.network.IsBannerVisible());
}

// Each kind of ad goes to its own provider; the balancer itself offers no alternative show and closes nothing.
TEST(AdsBalancerTest, EachKindGoesToItsProvider) {
    testing::CameraScene s;
    ManualClock clock;
    LocalAdNetwork network(s.scene, clock, {});
    AdsBalancerAndroid balancer(network, testing::AccountSettings());
    EXPECT_EQ(balancer.currEntryAdProvider, balancer.admob.get());
    EXPECT_EQ(balancer.currInterstitialAdProvider, balancer.admob.get());
    EXPECT_EQ(balancer.currentBannerAdProvider, balancer.admob.get());

    // One list per provider, so a misrouted call shows up twice: missing from one list and extra
    // in another.
    Calls entry, inter, banner;
    ScriptedProvider e(entry), i(inter), b(banner);
    balancer.currEntryAdProvider = &e;
    balancer.currInterstitialAdProvider = &i;
    balancer.currentBannerAdProvider = &b;
    balancer.ShowBanner();
    balancer.HideBanner();
    balancer.LoadEntryAd();
    balancer.CancelEntryAd();
    balancer.ShowEntryAd();
    balancer.IsEntryAdLoaded();
    balancer.LoadInterstitialAd();
    balancer.ShowInterstitialAd();
    balancer.IsInterstitialAdLoaded();
    balancer.ShowAlternativeInterstitialAd();
    balancer.CloseVisibleAds();
    EXPECT_EQ(banner, (Calls{"ShowBanner", "HideBanner"}));
    EXPECT_EQ(entry, (Calls{"LoadEntryAd", "CancelEntryAd", "ShowEntryAd", "IsEntryAdLoaded"}));
    EXPECT_EQ(inter, (Calls{"LoadInterstitialAd", "ShowInterstitialAd", "IsInterstitialAdLoaded"}));

    // Visible: the entry provider's answer first, else the interstitial provider's.
    for (const auto& [entryVisible, interVisible] : {std::pair{false, false}, std::pair{true, false}, std::pair{false, true}}) {
        e.visible = entryVisible;
        i.visible = interVisible;
        EXPECT_EQ(balancer.IsAdVisible(), entryVisible || interVisible);
    }
}

// ---- the account's ids stay out of the log

TEST(AdsPrivacyTest, NoAccountIdEverReachesTheLog) {
    const ServiceSettings settings = [] {
        ServiceSettings s = testing::AccountSettings();
        s.localAdNetwork.failureRate = 0.5;
        return s;
    }();
    log::Capture capture;
    {
        // The rig lives in an inner block, so whatever is logged while it is torn down is captured
        // as well.
        AdsRig rig(settings);
        rig.Begin();
        rig.Wait(2.0);  // loaded
        rig.ads->ShowAd();
        rig.Wait(1.0);
        Tap(rig.scene, rig.network.VisibleOverlay()->CloseButton().Object().Position());
        rig.Wait(2.0);  // the reload fails and is retried
        rig.Wait(2.0);  // loaded
        // Passes the 30-second limit, so the second show really happens and the forced close has
        // an ad to replace.
        rig.clock.Advance(40.0);
        rig.ads->ShowAd();
        rig.AdMob().CloseVisibleAds();
        rig.ads->adsProvider->ShowBanner();
        rig.Wait(2.0);
        rig.Wait(2.0);
        AppUtils::OpenPrivacyPolicy();
        ConsentSDK::ShowConsentForm(settings.privacyPolicyUrl);
        // The publisher id is left without quotes to make the JSON invalid. A parse error that
        // repeated the offending text would carry the id into the log.
        const std::string broken = R"({"application_id": ")" + settings.applicationId + R"(", "publisher_id": )" +
                                   settings.publisherId + "}";
        ParseServiceSettings(&broken);
    }
    // Guards against an empty pass: with hardly any lines logged, the search below would find no
    // id and prove nothing.
    ASSERT_GT(capture.lines.size(), 10u);
    for (const std::string& id : testing::AccountIds(settings))
        for (const std::string& line : capture.lines) EXPECT_EQ(line.find(id), std::string::npos) << line;
    EXPECT_TRUE(capture.stdoutLines.empty());
}

}  // namespace
}  // namespace cr
