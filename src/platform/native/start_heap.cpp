#include "platform/native/start_heap.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace cr::native {
namespace {

constexpr std::uintptr_t HUGE_PAGE = 2u << 20;

const char* AlignUp(const char* p) {
    const auto a = reinterpret_cast<std::uintptr_t>(p);
    return reinterpret_cast<const char*>((a + HUGE_PAGE - 1) & ~(HUGE_PAGE - 1));
}

const char* AlignDown(const char* p) {
    return reinterpret_cast<const char*>(reinterpret_cast<std::uintptr_t>(p) & ~(HUGE_PAGE - 1));
}

}  // namespace

HeapReserve PrepareHeap() {
    // glibc's largest threshold: any block under 32 MB comes from the heap. Freed space above the top
    // stays mapped up to the trim threshold, so the next frame's buffers do not fault again.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    const char* before = static_cast<const char*>(sbrk(0));
    // One block of the whole reserve grows the heap to its size; freeing it leaves that space at the top.
    // Volatile, or the compiler drops an allocation that is freed unused.
    void* volatile block = std::malloc(HEAP_RESERVE);
    const char* after = static_cast<const char*>(sbrk(0));
    std::free(block);
    HeapReserve reserve;
    // When the heap cannot grow in place glibc maps the block elsewhere, and then nothing moved here.
    if (before == reinterpret_cast<const char*>(-1) || after <= before) return reserve;
    const char* begin = AlignUp(before);
    const char* end = AlignDown(after);
    if (end <= begin) return reserve;
    // A kernel without transparent huge pages refuses; the heap then works as before.
    if (madvise(const_cast<char*>(begin), static_cast<std::size_t>(end - begin), MADV_HUGEPAGE) != 0) return reserve;
    reserve.begin = begin;
    reserve.end = end;
    return reserve;
}

}  // namespace cr::native
