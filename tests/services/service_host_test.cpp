#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/log.h"
#include "services/app_utils.h"
#include "services_support.h"

namespace cr {
namespace {

using testing::CameraScene;
using testing::Step;

// Runs a scene with the services installed as the game installs them on the headless backend, and
// returns its log.
std::vector<std::string> HeadlessRun(const ServiceSettings& settings, const std::filesystem::path& dataDir, int frames) {
    log::Capture capture;
    CameraScene s;
    InstallServices(s.scene, settings, {.clock = LocalClockKind::Frame, .dataDir = dataDir});
    s.scene.AwakePending();
    for (int i = 0; i < frames; ++i) {
        Step(s.scene);
        if (i == 200 && Ads::ads->IsAdLoaded()) Ads::ads->ShowAd();
    }
    return capture.lines;
}

TEST(ServiceHostTest, AHeadlessRunLoadsOnFrameTimeAndRepeatsExactly) {
    testing::TempDir dir("host-runs");
    ServiceSettings settings = testing::AccountSettings();
    settings.analyticsSink = AnalyticsSinkKind::None;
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
    ConsentSDK::Reset();
}

TEST(ServiceHostTest, ThePrivacyPolicyOpensThroughTheScenesUrlOpener) {
    {
        log::Capture capture;
        AppUtils::OpenPrivacyPolicy();  // no services: one line, nothing opened
        EXPECT_EQ(capture.lines.size(), 1u);
        EXPECT_EQ(AppUtils::PrivacyPolicyUrl(), "https://chromaring.example/privacy");
    }
    ServiceSettings settings = testing::AccountSettings();
    settings.privacyPolicyUrl = "https://chromaring.example/privacy?v=2";
    testing::AdsRig rig(settings);
    LoggingUrlOpener urls;
    rig.scene.GetServices().urls = &urls;
    log::Capture capture;
    AppUtils::OpenPrivacyPolicy();
    EXPECT_EQ(urls.lastUrl, "https://chromaring.example/privacy?v=2");
    EXPECT_EQ(AppUtils::PrivacyPolicyUrl(), "https://chromaring.example/privacy?v=2");
}

}  // namespace
}  // namespace cr
