#include "platform/system/memory.h"

// Any C library header tells whether this is glibc; other C libraries have no such setting.
#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace velmora {

void keepFreedMemoryForReuse() {
#if defined(__GLIBC__)
    // Blocks up to 32 MiB (glibc's largest setting; a 1920 x 1080 picture is 6 MiB) come from
    // the heap rather than from fresh mappings, and the heap is not trimmed below 1 GiB.
    constexpr int kLargestHeapBlock = 32 * 1024 * 1024;
    constexpr int kKeptFreeMemory = 1024 * 1024 * 1024;
    mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock);
    mallopt(M_TRIM_THRESHOLD, kKeptFreeMemory);
#endif
}

} // namespace velmora
