/*
 * Checks that service settings come out right from a complete file, a partial one, a broken one
 * and none at all. Tests that need a real file go through LoadServiceSettings with a Resources
 * folder, while the others hand text straight to ParseServiceSettings. The log is part of the
 * result, so each test creates its log::Capture before the call: usable input must leave it empty,
 * and a missing or broken file must leave exactly one line. The two failure tests share
 * ExpectDefaults to show that nothing from the input survives.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <string>

#include "platform/log.h"
#include "platform/resources.h"
#include "services/service_settings.h"
#include <filesystem>

#include "services_support.h"

namespace cr {
namespace {

// The ids and the privacy page are spelled out, so a changed default fails here; the sink and the
// network numbers are compared with a fresh ServiceSettings and follow its defaults.
void ExpectDefaults(const ServiceSettings& s) {
    const ServiceSettings d;
    EXPECT_EQ(s.applicationId, "");
    EXPECT_EQ(s.interstitialAdUnitId, "");
    EXPECT_EQ(s.publisherId, "");
    EXPECT_TRUE(s.testDeviceIds.empty());
    EXPECT_EQ(s.privacyPolicyUrl, "privacy.html");
    EXPECT_EQ(s.analyticsSink, d.analyticsSink);
    EXPECT_EQ(s.localAdNetwork.loadDelaySeconds, d.localAdNetwork.loadDelaySeconds);
    EXPECT_EQ(s.localAdNetwork.failureRate, d.localAdNetwork.failureRate);
}

TEST(ServiceSettingsTest, TheShippedFileHoldsAWholeTestAccount) {
    log::Capture capture;
    const ServiceSettings s = LoadServiceSettings(Resources(CHROMARING_SOURCE_ASSETS));
    // GoogleTest evaluates the streamed message only on failure, so front() is never called on an
    // empty list.
    EXPECT_TRUE(capture.lines.empty()) << capture.lines.front();
    EXPECT_NE(s.applicationId, "");
    EXPECT_NE(s.interstitialAdUnitId, "");
    EXPECT_EQ(s.bannerAdUnitId, "");
    EXPECT_NE(s.publisherId, "");
    ASSERT_EQ(s.testDeviceIds.size(), 3u);
    for (std::string id : testing::AccountIds(s)) {
        // AccountIds includes the banner id, which is empty in this file and could not contain
        // "test".
        if (id.empty()) continue;
        // Lowercases the loop's own copy, so s keeps its ids. The cast matters because
        // std::tolower is undefined for negative char values.
        for (char& c : id) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_NE(id.find("test"), std::string::npos) << id << " is not plainly a test id";
    }
    // The page that ships with the game, and it is there.
    EXPECT_EQ(s.privacyPolicyUrl, "privacy.html");
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(CHROMARING_SOURCE_ASSETS) / s.privacyPolicyUrl));
    EXPECT_NE(s.consentManagerClass, "");
    EXPECT_EQ(s.analyticsSink, AnalyticsSinkKind::File);
    EXPECT_GT(s.localAdNetwork.loadDelaySeconds, 0.0);
}

TEST(ServiceSettingsTest, AMissingFileGivesTheDefaultsAndOneLine) {
    testing::TempDir dir("settings-missing");
    log::Capture capture;
    const ServiceSettings s = LoadServiceSettings(Resources(dir.path));
    ExpectDefaults(s);
    // ASSERT rather than EXPECT: the next line indexes the first entry, which must exist.
    ASSERT_EQ(capture.lines.size(), 1u);
    EXPECT_NE(capture.lines[0].find("services.json"), std::string::npos) << capture.lines[0];
}

// Every broken file gives the defaults and exactly one log line, and the line never quotes the file: the
// parser would happily echo the token it stopped at, which here sits right next to the account's ids.
TEST(ServiceSettingsTest, ABrokenFileGivesTheDefaultsAndOneLineWithoutItsContents) {
    // The first four texts are malformed JSON; the raw strings pass the \q through to the parser
    // unchanged. The other seven parse but hold a value of the wrong kind or an unknown name.
    // Several put a good application_id before the bad value, so keeping what was read so far
    // would fail ExpectDefaults.
    const struct Case {
        const char* what;
        const char* text;
    } cases[] = {
        {"not JSON", R"({"application_id": "SECRET-APP-1", "publisher_id": SECRET-PUB-2})"},
        {"cut short", R"({"application_id": "SECRET-APP-1", "test_device_ids": ["SECRET-DEV-3")"},
        {"id left open", R"({"publisher_id": "SECRET-PUB-2)"},
        {"bad escape in an id", R"({"publisher_id": "SECRET-PUB-2\q"})"},
        {"not an object", R"(["SECRET-APP-1"])"},
        {"id of the wrong kind", R"({"application_id": "SECRET-APP-1", "publisher_id": 42})"},
        {"device list of the wrong kind", R"({"application_id": "SECRET-APP-1", "test_device_ids": "SECRET-DEV-3"})"},
        {"device that is no text", R"({"test_device_ids": ["SECRET-DEV-3", 7]})"},
        {"unknown sink", R"({"application_id": "SECRET-APP-1", "analytics_sink": "SECRET-SINK"})"},
        {"delay that is no number", R"({"application_id": "SECRET-APP-1", "local_ad_network": {"load_delay_seconds": "2"}})"},
        {"network settings of the wrong kind", R"({"application_id": "SECRET-APP-1", "local_ad_network": 3})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text = c.text;
        // A new capture for each case, so the count of one belongs to that case alone.
        log::Capture capture;
        const ServiceSettings s = ParseServiceSettings(&text);
        ExpectDefaults(s);
        ASSERT_EQ(capture.lines.size(), 1u);
        // Every case's text contains this marker, so one search covers ids, devices and the sink
        // name.
        EXPECT_EQ(capture.lines[0].find("SECRET"), std::string::npos) << capture.lines[0];
    }
}

TEST(ServiceSettingsTest, TheFileIsReadThroughTheServicesResource) {
    testing::TempDir dir("settings-read");
    // The temporary stream closes at the end of this statement, so the file is fully written
    // before it is loaded.
    std::ofstream(dir.path / "services.json") << R"({
        "application_id": "app", "interstitial_ad_unit_id": "inter", "banner_ad_unit_id": "",
        "publisher_id": "pub", "test_device_ids": ["d1", "d2", "d3"],
        "privacy_policy_url": "file:///elsewhere/p.html", "consent_manager_class": "a.b.C",
        "analytics_sink": "none", "local_ad_network": {"load_delay_seconds": 3.5, "failure_rate": 0.25}})";
    log::Capture capture;
    const ServiceSettings s = LoadServiceSettings(Resources(dir.path));
    EXPECT_TRUE(capture.lines.empty());
    EXPECT_EQ(s.applicationId, "app");
    EXPECT_EQ(s.interstitialAdUnitId, "inter");
    EXPECT_EQ(s.publisherId, "pub");
    EXPECT_EQ(s.testDeviceIds, (std::vector<std::string>{"d1", "d2", "d3"}));
    EXPECT_EQ(s.privacyPolicyUrl, "file:///elsewhere/p.html");
    EXPECT_EQ(s.consentManagerClass, "a.b.C");
    EXPECT_EQ(s.analyticsSink, AnalyticsSinkKind::None);
    // 3.5 and 0.25 have exact binary forms, so plain equality works here.
    EXPECT_EQ(s.localAdNetwork.loadDelaySeconds, 3.5);
    EXPECT_EQ(s.localAdNetwork.failureRate, 0.25);
}

TEST(ServiceSettingsTest, KeysLeftOutKeepTheirDefaultsWithoutALogLine) {
    // The nested object is deliberately partial: setting failure_rate to 0.5 must not disturb the
    // load delay beside it.
    const std::string text = R"({"publisher_id": "pub", "local_ad_network": {"failure_rate": 0.5}})";
    log::Capture capture;
    const ServiceSettings s = ParseServiceSettings(&text);
    EXPECT_TRUE(capture.lines.empty());
    EXPECT_EQ(s.publisherId, "pub");
    EXPECT_EQ(s.localAdNetwork.failureRate, 0.5);
    EXPECT_EQ(s.localAdNetwork.loadDelaySeconds, LocalAdNetworkSettings{}.loadDelaySeconds);
    EXPECT_EQ(s.privacyPolicyUrl, "privacy.html");
}

}  // namespace
}  // namespace cr
