#pragma once
// Runs the game binary as a player or a script would, for tests of the whole program.

#include <cstdio>
#include <string>

#include <sys/wait.h>

namespace cr::testing {

struct ProcessResult {
    int exitCode = -1;   // -1 when it did not exit normally
    std::string output;  // standard output and error together
};

inline ProcessResult RunGameBinary(const std::string& args) {
    ProcessResult r;
    const std::string cmd = std::string(CHROMARING_BINARY) + " " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    while (std::fgets(buf, sizeof buf, p)) r.output += buf;
    const int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

}  // namespace cr::testing
