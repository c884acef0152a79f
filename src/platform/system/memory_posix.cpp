#include "platform/system/memory.h"

// Any C library header tells whether this is glibc; other C libraries have no such setting.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <sys/resource.h>
#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#endif

namespace velmora {

std::uint64_t memoryForPictures() {
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    // A system that does not say counts as a small machine's 4 GiB.
    std::uint64_t memory = pages > 0 && pageSize > 0
                               ? static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize)
                               : std::uint64_t{4} << 30;
    rlimit addressSpace{};
    if (::getrlimit(RLIMIT_AS, &addressSpace) == 0 && addressSpace.rlim_cur != RLIM_INFINITY)
        memory = std::min<std::uint64_t>(memory, addressSpace.rlim_cur);
    return memory / 2;
}

void preparePictureMemory() {
#if defined(__GLIBC__)
    // Blocks up to 32 MiB (glibc's largest setting; a 1920 x 1080 picture is 6 MiB) come from
    // the heap rather than from fresh mappings, and the heap is not trimmed below 1 GiB.
    constexpr int kLargestHeapBlock = 32 * 1024 * 1024;
    constexpr int kKeptFreeMemory = 1024 * 1024 * 1024;
    mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock);
    mallopt(M_TRIM_THRESHOLD, kKeptFreeMemory);

    // The heap grows by at least 64 MiB at a time, address space only until touched. A block
    // larger than all the heap has free makes it grow now, so the heap reaches 64 MiB and more
    // past the block's start; from there to the heap's end is asked for huge pages, and freeing
    // the block gives it all to the pictures. glibc's own glibc.malloc.hugetlb does the same, but
    // only as an environment setting read at start. The region must lie below the heap's break:
    // a block too large for the heap comes from a mapping of its own, and an allocator put in
    // glibc's place (a sanitizer's) keeps its blocks elsewhere. A kernel without transparent huge
    // pages refuses the request, and the heap stays as it was.
    constexpr std::size_t kHugePageRegion = 64 * 1024 * 1024;
    constexpr std::uintptr_t kHugePage = 2 * 1024 * 1024;
    constexpr std::size_t kBeyondTheFreeMemory = 1024 * 1024;
    mallopt(M_TOP_PAD, static_cast<int>(kHugePageRegion));
    void* block = std::malloc(mallinfo2().fordblks + kBeyondTheFreeMemory);
    if (block == nullptr) return;
    const auto alignedDown = [](std::uintptr_t address) { return address & ~(kHugePage - 1); };
    const std::uintptr_t firstHugePage = alignedDown(reinterpret_cast<std::uintptr_t>(block) + kHugePage - 1);
    const std::uintptr_t heapEnd = alignedDown(reinterpret_cast<std::uintptr_t>(::sbrk(0)));
    if (firstHugePage < heapEnd)
        static_cast<void>(
            ::madvise(reinterpret_cast<void*>(firstHugePage), heapEnd - firstHugePage, MADV_HUGEPAGE));
    std::free(block);
#endif
}

} // namespace velmora
