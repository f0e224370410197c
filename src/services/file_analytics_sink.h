#pragma once
// Analytics kept on this machine: each event is appended to analytics.jsonl in the data folder as one
// JSON line, {"name": ..., "params": {...}, "time": local ISO 8601 time}. The file is opened for each
// event, so a crash loses nothing already sent and no handle stays open.

#include <filesystem>
#include <string>

#include "services/analytics_service.h"

namespace cr {

class FileAnalyticsSink final : public AnalyticsService {
public:
    static constexpr const char* FILE_NAME = "analytics.jsonl";

    // The folder is made on the first event if it does not exist. The clock outlives the sink.
    FileAnalyticsSink(const std::filesystem::path& dataDir, LocalClock& clock);

    void Send(const std::string& name, const AnalyticsParams& params) override;
    const std::filesystem::path& File() const { return file_; }

private:
    std::filesystem::path file_;
    LocalClock& clock_;
    bool failureLogged_ = false;  // a sink that cannot write says so once, not at every event
};

// Seconds since the Unix epoch as local time, e.g. "2024-01-01T01:00:00.000+01:00".
std::string LocalIsoTime(double secondsSinceEpoch);

}  // namespace cr
