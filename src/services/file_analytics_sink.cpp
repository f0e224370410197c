/*
 * Turns each event into one JSON object, stamps it with the injected clock's time and appends it
 * to the file as a line. LocalIsoTime builds that stamp from whole seconds, milliseconds and the
 * zone's offset.
 */
#include "services/file_analytics_sink.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>

#include "platform/log.h"
#include "services/local_clock.h"

namespace cr {

FileAnalyticsSink::FileAnalyticsSink(const std::filesystem::path& dataDir, LocalClock& clock)
    : file_(dataDir / FILE_NAME), clock_(clock) {}

void FileAnalyticsSink::Send(const std::string& name, const AnalyticsParams& params) {
    // params starts as an empty object, so an event without parameters still carries {}.
    nlohmann::json event = {{"name", name}, {"params", nlohmann::json::object()}, {"time", LocalIsoTime(clock_.NowSeconds())}};
    for (const auto& [key, value] : params) event["params"][key] = value;
    // Texts that are not UTF-8 are mended rather than thrown over: an event must never stop the game.
    const std::string line = event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);

    // With an error code a failed creation does not throw; it shows up when the open below fails.
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    std::ofstream out(file_, std::ios::app | std::ios::binary);
    if (out) out << line << '\n';
    if (out) out.flush();
    // The flag silences only the message: later events still try to write.
    if (out || failureLogged_) return;
    failureLogged_ = true;
    log::Line("analytics: cannot write " + file_.string() + "; events are dropped");
}

std::string LocalIsoTime(double secondsSinceEpoch) {
    // Floor keeps the fraction non-negative before the epoch too: -0.25 becomes second -1 plus 750
    // ms.
    const double whole = std::floor(secondsSinceEpoch);
    const auto t = static_cast<std::time_t>(whole);
    // A fraction of 0.9996 rounds to 1000, which would need four digits.
    int millis = static_cast<int>(std::lround((secondsSinceEpoch - whole) * 1000.0));
    if (millis > 999) millis = 999;  // no rounding up into the next second
    std::tm local{};
    localtime_r(&t, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &local);
    // 19800 seconds gives 330 minutes, printed as +05:30.
    const int offset = static_cast<int>(local.tm_gmtoff / 60) % (24 * 60);  // minutes east of UTC
    const int absOffset = offset < 0 ? -offset : offset;
    char zone[16];
    std::snprintf(zone, sizeof zone, "%c%02d:%02d", offset < 0 ? '-' : '+', absOffset / 60, absOffset % 60);
    char fraction[16];
    std::snprintf(fraction, sizeof fraction, ".%03d", millis);
    std::string text = stamp;
    return text + fraction + zone;
}

}  // namespace cr
