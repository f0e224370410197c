/*
 * Checks what the analytics component does with an event: it keeps it in its sent list and hands
 * it to an analytics service when one is set. The level calls build an event from the level number
 * and a status and also write a log line, while direct custom events write none. The component
 * registers itself as the shared instance while its scene lives, so the tests build their own
 * scene and wake it before sending.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/scene.h"
#include "services/analytics_service.h"
#include "services/brisko_analytics.h"

namespace cr {
namespace {

TEST(BriskoAnalyticsTest, EachLevelEventIsOneEventAndOneLogLine) {
    struct Case {
        std::function<void(BriskoAnalytics&, int)> send;
        int level;
        const char* line;
        BriskoAnalytics::Event event;
    };
    const std::vector<Case> table = {
        {[](BriskoAnalytics& a, int n) { a.LevelStarted(n); }, 7, "custom event LEVEL STARTED: 7",
         {"level:7", "started"}},
        {[](BriskoAnalytics& a, int n) { a.LevelCompleted(n); }, 3, "custom event LEVEL COMPLETED: 3",
         {"level:3", "completed"}},
        {[](BriskoAnalytics& a, int n) { a.LevelFailed(n); }, 12, "custom event LEVEL FAILED: 12",
         {"level:12", "failed"}},
    };
    for (const Case& c : table) {
        // Made anew for each case, so the sent list and the captured log hold one event's traces
        // only.
        Scene scene;
        auto& analytics = scene.CreateObject("Analytics").AddComponent<BriskoAnalytics>();
        scene.AwakePending();
        ASSERT_EQ(BriskoAnalytics::instance, &analytics);
        // Starts after waking, so that lines logged during set-up would not be counted.
        log::Capture capture;
        c.send(analytics, c.level);
        EXPECT_EQ(capture.lines, (std::vector<std::string>{c.line}));
        EXPECT_EQ(analytics.sent, (std::vector<BriskoAnalytics::Event>{c.event}));
    }
    // The last scene was destroyed at the end of the loop body.
    EXPECT_EQ(BriskoAnalytics::instance, nullptr) << "cleared with its scene";
}

TEST(BriskoAnalyticsTest, CustomEventsCarryAStatusOnlyWhenGivenOne) {
    Scene scene;
    auto& analytics = scene.CreateObject("Analytics").AddComponent<BriskoAnalytics>();
    scene.AwakePending();
    log::Capture capture;
    analytics.CustomEvent("NewUser_BDS");
    analytics.CustomEvent("level:1", "started");
    // An event sent without a status holds an empty optional, not an empty text.
    EXPECT_EQ(analytics.sent, (std::vector<BriskoAnalytics::Event>{{"NewUser_BDS", std::nullopt},
                                                                   {"level:1", "started"}}));
    EXPECT_TRUE(capture.lines.empty());
}

TEST(BriskoAnalyticsTest, EventsReachTheAnalyticsServiceWithTheirStatus) {
    Scene scene;
    auto& analytics = scene.CreateObject("Analytics").AddComponent<BriskoAnalytics>();
    RecordingAnalytics service;
    // Set before the component wakes, so it is in place for the first event.
    analytics.service = &service;
    scene.AwakePending();
    analytics.CustomEvent("NewUser_BDS");
    analytics.LevelFailed(4);
    ASSERT_EQ(service.events.size(), 2u);
    EXPECT_EQ(service.events[0].name, "NewUser_BDS");
    // No status means no parameter at all, rather than a status parameter with an empty value.
    EXPECT_TRUE(service.events[0].params.empty());
    EXPECT_EQ(service.events[1].name, "level:4");
    EXPECT_EQ(service.events[1].params, (AnalyticsParams{{"status", "failed"}}));
}

}  // namespace
}  // namespace cr
