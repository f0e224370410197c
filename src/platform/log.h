#pragma once
// The game's log: plain text lines, no levels, no prefixes. Tests swap the sink to read what was said.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace cr::log {

using Sink = std::function<void(std::string_view line)>;

// Writes one line to the log (standard error unless a sink is set).
void Line(std::string_view line);
// Replaces the log's sink; an empty sink restores standard error. Returns the previous sink.
Sink SetSink(Sink sink);

// Writes one line to standard output (texts the game must show there, such as a broken save record).
void StdOut(std::string_view line);
// Replaces the standard-output sink; an empty sink restores standard output. Returns the previous sink.
Sink SetStdOutSink(Sink sink);

// Collects log and standard-output lines for as long as it lives (tests).
class Capture {
public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    std::vector<std::string> lines;    // log lines, in order
    std::vector<std::string> stdoutLines;

    bool Contains(std::string_view text) const;  // some log line contains the text
    int Count(std::string_view text) const;      // how many log lines contain the text

private:
    Sink previousLog_;
    Sink previousStdOut_;
};

}  // namespace cr::log
