/*
 * Installs the game's services into a scene and checks what comes of it: a repeatable headless
 * run, static instances that last as long as the scene, and the address under which a shipped page
 * is opened. Ads::ads, ServiceHost::host and the state of ConsentSDK are static and so shared
 * between tests, which is why a scene has to end before a test can count on no services being
 * there.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/services.h"
#include "services/app_utils.h"
#include "services_support.h"

namespace cr {
namespace {

using testing::CameraScene;
using testing::Step;

// Runs a scene with the services installed as the game installs them on the headless backend, and
// returns its log.
std::vector<std::string> HeadlessRun(const ServiceSettings& settings, const std::filesystem::path& dataDir, int frames) {
    // Set up before the scene, so that lines logged while the services install are part of the
    // comparison.
    log::Capture capture;
    CameraScene s;
    InstallServices(s.scene, settings, {.clock = LocalClockKind::Frame, .dataDir = dataDir});
    s.scene.AwakePending();
    for (int i = 0; i < frames; ++i) {
        Step(s.scene);
        // The first load arrives around frame 121, so by now there is an ad to show and the log
        // covers that too.
        if (i == 200 && Ads::ads->IsAdLoaded()) Ads::ads->ShowAd();
    }
    return capture.lines;
}

TEST(ServiceHostTest, AHeadlessRunLoadsOnFrameTimeAndRepeatsExactly) {
    testing::TempDir dir("host-runs");
    ServiceSettings settings = testing::AccountSettings();
    settings.analyticsSink = AnalyticsSinkKind::None;
    // Failures are spread evenly, which at 0.5 makes the second load the first to fail, so the
    // lines looked for below do turn up.
    settings.localAdNetwork.failureRate = 0.5;
    const auto first = HeadlessRun(settings, dir.path, 600);
    const auto second = HeadlessRun(settings, dir.path, 600);
    EXPECT_EQ(first, second);
    EXPECT_TRUE(std::find(first.begin(), first.end(), "Interstitial ad loaded!") != first.end());
    EXPECT_TRUE(std::find(first.begin(), first.end(), "Show Interstitial Ad") != first.end());

    // The first load arrives after two seconds of frames, not of wall time.
    log::Capture capture;
    CameraScene s;
    InstallServices(s.scene, settings, {.clock = LocalClockKind::Frame, .dataDir = dir.path});
    int loadedAt = -1;
    for (int frame = 1; frame <= 200 && loadedAt < 0; ++frame) {
        Step(s.scene);
        if (Ads::ads->IsAdLoaded()) loadedAt = frame;
    }
    // Two seconds are 120 frames at sixty a second, so a load begun in frame 1 is due at 121; one
    // frame more is allowed. If nothing loads, loadedAt is still -1 and fails here.
    EXPECT_GE(loadedAt, 121);
    EXPECT_LE(loadedAt, 122);
}

TEST(ServiceHostTest, InstallingSetsTheStaticInstancesUntilTheSceneEnds) {
    testing::TempDir dir("host-install");
    ServiceSettings settings = testing::AccountSettings();
    settings.analyticsSink = AnalyticsSinkKind::File;
    {
        CameraScene s;
        Ads& ads = InstallServices(s.scene, settings, {.clock = LocalClockKind::Frame, .dataDir = dir.path});
        s.scene.AwakePending();
        EXPECT_EQ(Ads::ads, &ads);
        ASSERT_NE(ServiceHost::host, nullptr);
        EXPECT_EQ(&ServiceHost::host->Object(), &ads.Object());
        EXPECT_EQ(ConsentSDK::consentManagerClass, settings.consentManagerClass);
        ServiceHost::host->Analytics().Send("level:3", {{"status", "completed"}});
        EXPECT_TRUE(std::filesystem::exists(dir.path / "analytics.jsonl"));
    }
    EXPECT_EQ(Ads::ads, nullptr);
    EXPECT_EQ(ServiceHost::host, nullptr);
    // The install left its consent class in a static, so it is reset by hand for the tests that
    // follow.
    ConsentSDK::Reset();
}

TEST(ServiceHostTest, ThePrivacyPolicyOpensThroughTheScenesUrlOpener) {
    {
        log::Capture capture;
        AppUtils::OpenPrivacyPolicy();  // no services: one line, nothing opened
        EXPECT_EQ(capture.lines.size(), 1u);
        EXPECT_EQ(AppUtils::PrivacyPolicyUrl(), "privacy.html");
    }
    ServiceSettings settings = testing::AccountSettings();
    settings.privacyPolicyUrl = "file:///srv/chromaring/privacy.html?v=2";
    testing::AdsRig rig(settings);
    LoggingUrlOpener urls;
    // Put in after the rig is built, so the address arrives here only if the opener is looked up
    // at the time of the call.
    rig.scene.GetServices().urls = &urls;
    log::Capture capture;
    AppUtils::OpenPrivacyPolicy();
    EXPECT_EQ(urls.lastUrl, "file:///srv/chromaring/privacy.html?v=2");
    EXPECT_EQ(AppUtils::PrivacyPolicyUrl(), "file:///srv/chromaring/privacy.html?v=2");
}

// What each opener is handed: the desktop gets the shipped file itself (so nothing goes to the network),
// the browser the page's own copy, and an address with a scheme goes as it is everywhere.
TEST(ServiceHostTest, AShippedPageOpensAsItsFileOnTheDesktopAndAsItIsInTheBrowser) {
    struct BrowserOpener final : UrlOpener {
        void Open(const std::string&) override {}
        bool OpensShippedPages() const override { return true; }
    };
    // Both openers are const and Open is not, so PageAddress can ask them which kind they are but
    // not open a page.
    const LoggingUrlOpener desktop;
    const BrowserOpener browser;
    // In a file address the folder is percent-encoded byte by byte with its slashes kept: a space
    // becomes %20 and the two bytes of the accented letter %C3%A9. An unescaped # or ? would start
    // a fragment or a query and cut the path off after "a".
    const struct {
        const char* address;
        const char* assetDir;
        std::string onDesktop, inBrowser;
    } cases[] = {
        {"privacy.html", "/usr/share/chromaring/assets", "file:///usr/share/chromaring/assets/privacy.html",
         "privacy.html"},
        {"licenses/SDL2.txt", "/opt/Chroma Ring/assets/", "file:///opt/Chroma%20Ring/assets/licenses/SDL2.txt",
         "licenses/SDL2.txt"},
        {"privacy.html", "/home/ren\xc3\xa9/a#b?c", "file:///home/ren%C3%A9/a%23b%3Fc/privacy.html", "privacy.html"},
        {"https://chromaring.org/privacy", "/x", "https://chromaring.org/privacy", "https://chromaring.org/privacy"},
        {"file:///elsewhere/p.html", "/x", "file:///elsewhere/p.html", "file:///elsewhere/p.html"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(AppUtils::PageAddress(c.address, desktop, c.assetDir), c.onDesktop);
        EXPECT_EQ(AppUtils::PageAddress(c.address, browser, c.assetDir), c.inBrowser);
    }
    // A relative asset folder is taken from the working folder, as the game would find it.
    const std::string relative = AppUtils::PageAddress("privacy.html", desktop, "assets");
    // The expected value is built from the current folder at run time, so the test does not depend
    // on where it is started.
    EXPECT_EQ(relative, AppUtils::FileAddress(std::filesystem::current_path() / "assets" / "privacy.html"));
}

}  // namespace
}  // namespace cr
