#include "console_analytics.h"

#include <emscripten.h>
#include <nlohmann/json.hpp>

#include "services/file_analytics_sink.h"
#include "services/local_clock.h"

namespace cr {
namespace {

// clang-format off
EM_JS(void, cr_web_console_event, (const char* json), {
    console.log("analytics " + UTF8ToString(json));
});
// clang-format on

}  // namespace

void ConsoleAnalytics::Send(const std::string& name, const AnalyticsParams& params) {
    nlohmann::json event = {{"name", name}, {"params", nlohmann::json::object()}, {"time", LocalIsoTime(clock_.NowSeconds())}};
    for (const auto& [key, value] : params) event["params"][key] = value;
    // Texts that are not UTF-8 are mended rather than thrown over: an event must never stop the game.
    cr_web_console_event(event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
    ++sent_;
}

}  // namespace cr
