#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "platform/native/start_heap.h"

namespace {

using cr::native::HEAP_RESERVE;
using cr::native::HeapReserve;
using cr::native::PrepareHeap;

// Writes every byte; the empty asm tells the compiler the memory is read, so it keeps writes to a block
// that is freed unread.
void Fill(char* p, std::size_t bytes, char value) {
    std::memset(p, value, bytes);
    asm volatile("" : : "r"(p) : "memory");
}

long MinorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// The VmFlags line of the mapping that holds p, from /proc/self/smaps; empty when none does.
std::string VmFlagsOf(const void* p) {
    const auto at = reinterpret_cast<std::uintptr_t>(p);
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool inside = false;
    while (std::getline(smaps, line)) {
        std::uintptr_t from = 0, to = 0;
        char dash = 0;
        std::istringstream head(line);
        if (head >> std::hex >> from >> dash >> to && dash == '-') {
            inside = from <= at && at < to;
        } else if (inside && line.rfind("VmFlags:", 0) == 0) {
            return line;
        }
    }
    return {};
}

struct HeapFindings {
    std::size_t reserveBytes = 0;
    bool bigBlockInReserve = false;
    std::string flags;  // of the big block's mapping
    long refaults = 0;  // while writing a second, smaller block after the big one was freed
};

HeapFindings Probe() {
    HeapFindings found;
    const HeapReserve reserve = PrepareHeap();
    found.reserveBytes = reserve.Bytes();
    constexpr std::size_t FRAME = 1440 * 2560 * 4;
    auto* first = static_cast<char*>(std::malloc(FRAME));
    Fill(first, FRAME, 1);
    // The block starts where the heap's top was, which is seldom on a 2 MB boundary: its middle is in
    // the advised part whenever it is not in a mapping of its own.
    const char* middle = first + FRAME / 2;
    found.bigBlockInReserve = middle >= reserve.begin && middle < reserve.end;
    found.flags = VmFlagsOf(middle);
    std::free(first);
    // A smaller frame next, as when the window shrinks: on glibc's own terms the big block went back to
    // the kernel and this one lands on heap never written, a page fault per 4 KB.
    constexpr std::size_t SMALLER = 1080 * 1920 * 4;
    const long faultsBefore = MinorFaults();
    auto* again = static_cast<char*>(std::malloc(SMALLER));
    Fill(again, SMALLER, 2);
    found.refaults = MinorFaults() - faultsBefore;
    std::free(again);
    return found;
}

// What start-up relies on, in a process of its own (this one's heap has been in use for a while): the
// reserve is there and marked for huge pages, a frame-sized block comes from it rather than from a
// mapping of its own, and memory once written and freed is written again without page faults.
TEST(StartHeap, BigBlocksComeFromTheHugePageReserveAndAreReusedWithoutFaults) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer brings its own allocator";
#endif
    if (!std::filesystem::exists("/sys/kernel/mm/transparent_hugepage"))
        GTEST_SKIP() << "this kernel has no transparent huge pages";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const HeapFindings found = Probe();
            // Two huge pages at most are lost to aligning the ends.
            const bool sized = found.reserveBytes + (4u << 20) >= HEAP_RESERVE && found.reserveBytes <= HEAP_RESERVE;
            const bool advised = found.flags.find(" hg") != std::string::npos;
            std::cerr << "reserve " << found.reserveBytes << " in " << found.bigBlockInReserve << " flags '"
                      << found.flags << "' refaults " << found.refaults << '\n';
            std::exit(sized && found.bigBlockInReserve && advised && found.refaults < 8 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
