#pragma once
// Options from a command line written as one string, as the game reads its arguments; a line the game
// would refuse fails the test.

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/options.h"

namespace cr::testing {

inline app::Options ParseArgs(const std::string& args) {
    std::vector<std::string> words;
    std::istringstream in(args);
    for (std::string w; in >> w;) words.push_back(w);
    app::ParseResult parsed = app::ParseOptions(words);
    EXPECT_EQ(parsed.error, "") << args;
    return parsed.options;
}

}  // namespace cr::testing
