#include "platform/draw/huge_pages.h"

#include <cstdint>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#define CR_HUGE_PAGES 1
#endif

namespace cr::soft {

void PreferHugePages(const void* data, std::size_t bytes) {
#ifdef CR_HUGE_PAGES
    constexpr std::uintptr_t HUGE_PAGE = std::uintptr_t{2} << 20;
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t begin = (start + HUGE_PAGE - 1) & ~(HUGE_PAGE - 1), end = (start + bytes) & ~(HUGE_PAGE - 1);
    if (!data || end <= begin) return;
    void* range = reinterpret_cast<void*>(begin);
    // Pages touched from now on come as huge ones (where huge pages are given on request only)...
    madvise(range, end - begin, MADV_HUGEPAGE);
    // ...and those already touched are gathered into huge ones now (Linux 6.1's MADV_COLLAPSE; an older
    // kernel refuses the number and the pages stay as they are).
    constexpr int COLLAPSE = 25;
    madvise(range, end - begin, COLLAPSE);
#else
    (void)data;
    (void)bytes;
#endif
}

}  // namespace cr::soft
