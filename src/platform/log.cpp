/*
 * Sends lines to two replaceable sinks, one for the log and one for standard output, falling back
 * to stderr and stdout while a sink is empty. Capture installs sinks that collect lines and puts
 * the previous ones back when it ends.
 */
#include "platform/log.h"

#include <cstdio>

namespace cr::log {
namespace {
Sink& LogSink() {
    static Sink sink;
    return sink;
}
Sink& OutSink() {
    static Sink sink;
    return sink;
}
void Write(std::FILE* f, std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), f);
    std::fputc('\n', f);
}
}  // namespace

void Line(std::string_view line) {
    if (LogSink()) LogSink()(line);
    else Write(stderr, line);
}

Sink SetSink(Sink sink) {
    Sink old = std::move(LogSink());
    LogSink() = std::move(sink);
    return old;
}

void StdOut(std::string_view line) {
    if (OutSink()) OutSink()(line);
    else {
        Write(stdout, line);
        std::fflush(stdout);
    }
}

Sink SetStdOutSink(Sink sink) {
    Sink old = std::move(OutSink());
    OutSink() = std::move(sink);
    return old;
}

// The line vectors are declared before the saved sinks, so they already exist when the lambdas
// that fill them are installed.
Capture::Capture()
    : previousLog_(SetSink([this](std::string_view l) { lines.emplace_back(l); })),
      previousStdOut_(SetStdOutSink([this](std::string_view l) { stdoutLines.emplace_back(l); })) {}

Capture::~Capture() {
    // Captures that overlap must end in reverse order of creation, or a sink pointing at an ended
    // one is put back.
    SetSink(std::move(previousLog_));
    SetStdOutSink(std::move(previousStdOut_));
}

bool Capture::Contains(std::string_view text) const { return Count(text) > 0; }

int Capture::Count(std::string_view text) const {
    int n = 0;
    for (const auto& l : lines)
        if (l.find(text) != std::string::npos) ++n;
    return n;
}

}  // namespace cr::log
