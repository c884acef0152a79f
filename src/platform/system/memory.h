#pragma once

#include <cstdint>

namespace velmora {

// How much memory the program may plan to give pictures at once: half of the machine's physical
// memory, or of the address-space limit (ulimit -v) where that is lower, so that the rest of the
// system (and the program's own code, stacks and stock pictures) keeps room.
[[nodiscard]] std::uint64_t memoryForPictures();

// Sets the C library's allocator up for a run that makes large pictures one after another, where
// fresh memory costs a page fault per 4 KiB page on its first touch (about 10 µs each on a
// paravirtualised machine, half the time of a whole compose, measured):
// - the memory of freed pictures is kept for the next ones instead of going back to the system;
// - where the kernel has transparent huge pages for the asking, the heap's first 64 MiB are asked
//   to come in 2 MiB pages, one fault each.
// Does nothing where the allocator or the kernel has no such setting.
void preparePictureMemory();

} // namespace velmora
