/*
 * Picks the analytics sink from the settings and hands the caller sole ownership of it.
 */
#include "services/analytics_service.h"

#include "services/file_analytics_sink.h"

namespace cr {

std::unique_ptr<AnalyticsService> MakeAnalyticsService(const ServiceSettings& settings,
                                                       const std::filesystem::path& dataDir, LocalClock& clock) {
    switch (settings.analyticsSink) {
        case AnalyticsSinkKind::File: return std::make_unique<FileAnalyticsSink>(dataDir, clock);
        case AnalyticsSinkKind::None: break;
    }
    // Reached for None and for a value outside the enum, so the caller never gets null.
    return std::make_unique<NullAnalytics>();
}

}  // namespace cr
