#pragma once
// An empty folder of a test's own under the temporary folder, named for the test and the process, so
// tests running at once never share one.

#include <filesystem>
#include <string>

#include <unistd.h>

namespace cr::testing {

inline std::filesystem::path FreshDir(const std::string& name) {
    const std::filesystem::path d =
        std::filesystem::temp_directory_path() / ("chromaring-flow-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(d);
    std::filesystem::create_directories(d);
    return d;
}

}  // namespace cr::testing
