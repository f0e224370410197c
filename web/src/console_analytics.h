#pragma once
// Analytics in the browser: each event goes to the page's console as one line, "analytics" and the same
// JSON object the desktop appends to analytics.jsonl ({"name", "params", "time"}). Nothing leaves the page.

#include "services/analytics_service.h"

namespace cr {

class LocalClock;

class ConsoleAnalytics final : public AnalyticsService {
public:
    explicit ConsoleAnalytics(LocalClock& clock) : clock_(clock) {}  // the clock outlives the sink

    void Send(const std::string& name, const AnalyticsParams& params) override;
    int Sent() const { return sent_; }

private:
    LocalClock& clock_;
    int sent_ = 0;
};

}  // namespace cr
