/*
 * Records each event in `sent` and then passes it to the service, if one is set. The level methods
 * share LevelEvent, which writes the log line before it calls CustomEvent. Awake makes the
 * component reachable through `instance`.
 */
#include "services/brisko_analytics.h"

#include "platform/log.h"
#include "services/analytics_service.h"

namespace cr {

void BriskoAnalytics::Awake() { instance = this; }

void BriskoAnalytics::OnDestroy() {
    // Another component may have taken the pointer since; only the current holder clears it.
    if (instance == this) instance = nullptr;
}

void BriskoAnalytics::CustomEvent(std::string_view name, std::string_view status) {
    sent.push_back({std::string(name), std::string(status)});
    if (service) service->Send(std::string(name), {{"status", std::string(status)}});
}

void BriskoAnalytics::CustomEvent(std::string_view name) {
    // An event without a status stays distinct from one whose status is empty text.
    sent.push_back({std::string(name), std::nullopt});
    if (service) service->Send(std::string(name), {});
}

void BriskoAnalytics::LevelStarted(int level) { LevelEvent("custom event LEVEL STARTED: ", level, "started"); }
void BriskoAnalytics::LevelCompleted(int level) { LevelEvent("custom event LEVEL COMPLETED: ", level, "completed"); }
void BriskoAnalytics::LevelFailed(int level) { LevelEvent("custom event LEVEL FAILED: ", level, "failed"); }

void BriskoAnalytics::LevelEvent(std::string_view logText, int level, std::string_view status) {
    const std::string n = std::to_string(level);
    log::Line(std::string(logText) + n);
    // Level 3 with "failed" is sent as "level:3", status "failed".
    CustomEvent("level:" + n, status);
}

}  // namespace cr
