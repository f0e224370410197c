#pragma once
// Big frames and full-screen stamps on 2 MB pages where the system has them. A steady frame touches a
// few rows here and there all over a 1440 x 2560 frame and its background picture: thousands of 4 kB
// pages, more than the processor's address cache holds, so nearly every row of a redrawn area paid a
// page-table walk (two of them in a virtual machine). On 2 MB pages the whole frame is seven entries.

#include <cstddef>

namespace cr::soft {

// Asks for the whole 2 MB pages within [data, data + bytes) to be huge ones, those already touched
// included. Only advice: nowhere else than on Linux, or when the system refuses, nothing changes, and the
// memory's contents never do.
void PreferHugePages(const void* data, std::size_t bytes);

// Below this a block cannot hold two whole huge pages wherever it starts: not worth asking.
inline constexpr std::size_t HUGE_PAGE_WORTHY = std::size_t{6} << 20;

}  // namespace cr::soft
