// libFuzzer's entry points for one target of targets.h, chosen at build time (CHROMARING_FUZZ_TARGET).
// A broken promise aborts with its sentence, so libFuzzer keeps the input as a crash like any other.

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "fuzz/targets.h"
#include "platform/log.h"

#ifndef CHROMARING_FUZZ_TARGET
#error "CHROMARING_FUZZ_TARGET must name one of the targets in targets.h"
#endif

namespace {

const cr::fuzz::Target* Chosen() {
    static const cr::fuzz::Target* chosen = [] {
        for (const cr::fuzz::Target& t : cr::fuzz::TARGETS)
            if (t.name == CHROMARING_FUZZ_TARGET) return &t;
        std::fprintf(stderr, "no fuzz target named %s\n", CHROMARING_FUZZ_TARGET);
        std::abort();
    }();
    return chosen;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The game's log lines would drown libFuzzer's own output and slow every run down; the targets capture
    // what they check.
    cr::log::SetSink([](std::string_view) {});
    cr::log::SetStdOutSink([](std::string_view) {});
    Chosen();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    const std::string broken = Chosen()->run(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!broken.empty()) {
        std::fprintf(stderr, "fuzz target %s: %s\n", CHROMARING_FUZZ_TARGET, broken.c_str());
        std::abort();
    }
    return 0;
}
