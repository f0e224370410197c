/*
 * Checks that analytics events end up as JSON Lines in analytics.jsonl, one object with name,
 * params and time per event. Events go through a sink over a temporary folder and a hand-driven
 * clock, and the file is then read back and parsed, so the checks rest on what is on disk. The
 * time format is checked by switching TZ, which the whole process shares and which is therefore
 * put back after each case.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "platform/log.h"
#include "services/file_analytics_sink.h"
#include "services_support.h"

namespace cr {
namespace {

using nlohmann::json;

// A file that cannot be opened gives an empty list, so a missing file shows up as a wrong line
// count in the caller.
std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

// Sets the process's time zone for as long as it lives.
class TimeZone {
public:
    explicit TimeZone(const char* tz) {
        // Copied into a string, because the pointer from getenv may no longer hold after setenv.
        if (const char* old = std::getenv("TZ")) previous_ = old;
        ::setenv("TZ", tz, 1);
        ::tzset();
    }
    ~TimeZone() {
        if (previous_) ::setenv("TZ", previous_->c_str(), 1);
        else ::unsetenv("TZ");
        ::tzset();
    }

private:
    // Has no value when TZ was not set at all, so that the destructor unsets it instead of leaving
    // an empty text.
    std::optional<std::string> previous_;
};

TEST(FileAnalyticsSinkTest, EachEventIsOneParseableJsonLineAppendedToTheFile) {
    testing::TempDir dir("analytics-lines");
    const auto file = dir.path / "analytics.jsonl";
    std::ofstream(file) << R"({"name":"earlier run","params":{},"time":"x"})" << '\n';

    ManualClock clock(1704067200.5);
    FileAnalyticsSink sink(dir.path, clock);
    EXPECT_EQ(sink.File(), file);
    sink.Send("NewUser_BDS", {});
    clock.Advance(61.25);
    sink.Send("level:7", {{"status", "completed"}});
    // A raw newline here would split the event in two for Lines, so it has to be written as an
    // escape.
    sink.Send("odd \"name\"\n", {{"key, with\ttabs", "line\nbreak"}, {"second", ""}});

    const std::vector<std::string> lines = Lines(file);
    ASSERT_EQ(lines.size(), 4u) << "an event took more than one line, or the earlier run was lost";
    EXPECT_EQ(json::parse(lines[0])["name"], "earlier run");

    const json first = json::parse(lines[1]);
    EXPECT_EQ(first["name"], "NewUser_BDS");
    EXPECT_TRUE(first["params"].is_object());
    EXPECT_TRUE(first["params"].empty());

    const json second = json::parse(lines[2]);
    EXPECT_EQ(second["name"], "level:7");
    EXPECT_EQ(second["params"], (json{{"status", "completed"}}));
    // Both sides use the machine's own zone, so this holds wherever the test runs. Halves and
    // quarters are exact in binary, so the sum is exactly 1704067261.75.
    EXPECT_EQ(second["time"], LocalIsoTime(1704067200.5 + 61.25));

    const json third = json::parse(lines[3]);
    EXPECT_EQ(third["name"], "odd \"name\"\n");
    EXPECT_EQ(third["params"]["key, with\ttabs"], "line\nbreak");
    EXPECT_EQ(third["params"]["second"], "");

    const std::regex iso(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}[+-]\d\d:\d\d)");
    for (std::size_t i = 1; i < lines.size(); ++i)
        EXPECT_TRUE(std::regex_match(json::parse(lines[i])["time"].get<std::string>(), iso)) << lines[i];
}

TEST(FileAnalyticsSinkTest, TextThatIsNotUtf8StillGivesAParseableLine) {
    testing::TempDir dir("analytics-utf8");
    ManualClock clock;
    FileAnalyticsSink sink(dir.path, clock);
    log::Capture capture;
    // The bytes ff and fe occur nowhere in UTF-8, and c3 opens a two-byte sequence that the text
    // ends too soon to finish.
    sink.Send(std::string("level:\xff\xfe"), {{"status", std::string("bad \xc3")}});
    const std::vector<std::string> lines = Lines(sink.File());
    ASSERT_EQ(lines.size(), 1u);
    const json event = json::parse(lines[0]);
    EXPECT_EQ(event["name"].get<std::string>().rfind("level:", 0), 0u);
    EXPECT_TRUE(event["params"].contains("status"));
}

TEST(FileAnalyticsSinkTest, AMissingFolderIsMadeAndAnUnwritableOneIsReportedOnce) {
    testing::TempDir dir("analytics-folders");
    ManualClock clock;
    FileAnalyticsSink nested(dir.path / "a" / "b", clock);
    nested.Send("e", {});
    EXPECT_EQ(Lines(dir.path / "a" / "b" / "analytics.jsonl").size(), 1u);

    std::ofstream(dir.path / "plain-file") << "not a folder";
    FileAnalyticsSink blocked(dir.path / "plain-file", clock);
    // Starts after nested has sent its event, so only what blocked.Send logs is counted.
    log::Capture capture;
    for (int i = 0; i < 5; ++i) blocked.Send("e", {{"status", "x"}});
    EXPECT_EQ(capture.lines.size(), 1u) << "every failed event was logged";
}

TEST(LocalIsoTimeTest, WritesTheLocalTimeWithItsOffset) {
    const struct Case {
        // POSIX writes the offset with the sign reversed: XXX-02 lies two hours ahead of UTC, so
        // midnight reads 02:00 and +02:00, while XXX+05:30 is behind and falls on 18:30 the day
        // before.
        const char* zone;
        double seconds;
        const char* text;
    } cases[] = {
        {"UTC0", 1704067200.0, "2024-01-01T00:00:00.000+00:00"},
        {"UTC0", 1704067200.25, "2024-01-01T00:00:00.250+00:00"},
        {"UTC0", 1704067200.9996, "2024-01-01T00:00:00.999+00:00"},  // never rounds into the next second
        {"XXX-02", 1704067200.0, "2024-01-01T02:00:00.000+02:00"},
        {"XXX+05:30", 1704067200.0, "2023-12-31T18:30:00.000-05:30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        TimeZone tz(c.zone);
        EXPECT_EQ(LocalIsoTime(c.seconds), c.text);
    }
}

TEST(AnalyticsServiceTest, TheSettingChoosesTheSink) {
    testing::TempDir dir("analytics-choice");
    ManualClock clock;
    ServiceSettings settings;
    // None goes first: once the File case has run, analytics.jsonl exists and its absence can no
    // longer be checked.
    settings.analyticsSink = AnalyticsSinkKind::None;
    MakeAnalyticsService(settings, dir.path, clock)->Send("dropped", {});
    EXPECT_FALSE(std::filesystem::exists(dir.path / "analytics.jsonl"));

    settings.analyticsSink = AnalyticsSinkKind::File;
    MakeAnalyticsService(settings, dir.path, clock)->Send("kept", {{"status", "started"}});
    const std::vector<std::string> lines = Lines(dir.path / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(json::parse(lines[0])["name"], "kept");
}

}  // namespace
}  // namespace cr
