#pragma once
// Turns game events into named analytics events and writes a log line for each level event. Events go
// to the analytics service the scene gives it, and are also kept in `sent` for the run's own checks.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"

namespace cr {

class AnalyticsService;

class BriskoAnalytics : public Component {
public:
    static inline BriskoAnalytics* instance = nullptr;

    struct Event {
        std::string name;
        std::optional<std::string> status;  // the one parameter, "status", when there is one
        friend bool operator==(const Event&, const Event&) = default;
    };
    // Every event of this run, in order.
    std::vector<Event> sent;
    // Scene configuration; without one the events are only kept in `sent`.
    AnalyticsService* service = nullptr;

    void Awake() override;
    void OnDestroy() override;

    void CustomEvent(std::string_view name, std::string_view status);
    void CustomEvent(std::string_view name);
    // Level numbers count from 1; the events are named "level:<n>".
    void LevelStarted(int level);
    void LevelCompleted(int level);
    void LevelFailed(int level);

private:
    void LevelEvent(std::string_view logText, int level, std::string_view status);
};

}  // namespace cr
