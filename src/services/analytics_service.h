#pragma once
// Where analytics events go: a name and string parameters. The game never looks at the outcome; a
// send that fails changes nothing in the game.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "services/service_settings.h"

namespace cr {

class LocalClock;

using AnalyticsParams = std::map<std::string, std::string>;

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    virtual void Send(const std::string& name, const AnalyticsParams& params) = 0;
};

// Drops every event (analytics switched off).
class NullAnalytics final : public AnalyticsService {
public:
    void Send(const std::string&, const AnalyticsParams&) override {}
};

// Keeps every event in order (tests).
class RecordingAnalytics final : public AnalyticsService {
public:
    struct Event {
        std::string name;
        AnalyticsParams params;
    };
    void Send(const std::string& name, const AnalyticsParams& params) override { events.push_back({name, params}); }
    std::vector<Event> events;
};

// The sink the settings ask for; the file sink writes into dataDir. The clock outlives the sink.
std::unique_ptr<AnalyticsService> MakeAnalyticsService(const ServiceSettings& settings,
                                                       const std::filesystem::path& dataDir, LocalClock& clock);

}  // namespace cr
