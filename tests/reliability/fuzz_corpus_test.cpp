// Every input of the fuzz corpora (the seeds and each finding once fixed, tests/fuzz/corpus/<target>/) through
// the same target functions the fuzzers run, in the normal build and under the sanitizers (scripts/test
// --sanitize): a fixed crash, hang or broken promise that comes back fails here without a fuzzing run.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/targets.h"
#include "platform/log.h"
#include "reliability/game_process.h"

namespace cr::reliability {
namespace {

const fs::path CORPUS = fs::path(CHROMARING_TEST_DATA) / ".." / "fuzz" / "corpus";

class FuzzCorpus : public testing::TestWithParam<fuzz::Target> {};

TEST_P(FuzzCorpus, EveryInputKeepsTheTargetsPromises) {
    const fuzz::Target& target = GetParam();
    const fs::path dir = CORPUS / std::string(target.name);
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.is_regular_file()) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty()) << "no inputs in " << dir;

    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        const std::string data = ReadBytes(file).value_or("");
        std::string broken;
        {
            log::Capture quiet;  // the game's own log lines are not what is checked here
            broken = target.run(data);
        }
        EXPECT_EQ(broken, "");
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzCorpus, testing::ValuesIn(fuzz::TARGETS),
                         [](const testing::TestParamInfo<fuzz::Target>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cr::reliability
