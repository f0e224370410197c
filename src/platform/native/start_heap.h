#pragma once
// The desktop game's heap, set up before anything else allocates.

#include <cstddef>

namespace cr::native {

struct HeapReserve {
    // The part of the heap the kernel may back with 2 MB pages; empty when the heap could not grow in place.
    const char* begin = nullptr;
    const char* end = nullptr;
    std::size_t Bytes() const { return static_cast<std::size_t>(end - begin); }
};

// Start-up writes about 9 MB of memory nothing has touched yet (sprites, the painter's pictures, the
// window's surface). In 4 KB pages that is some 2,200 page faults at about 1.5 us each, a tenth of the
// time to the first frame; in 2 MB pages it is a handful. So: big blocks come from the heap instead of mappings
// of their own (and stay there for reuse once freed), and the heap grows once by RESERVE, marked for huge
// pages. Only address space is taken: pages still come as they are first written. Call it first in main.
HeapReserve PrepareHeap();

inline constexpr std::size_t HEAP_RESERVE = 24u << 20;

}  // namespace cr::native
