#pragma once

namespace velmora {

// Asks the C library's allocator to keep the memory of freed pictures for the next ones instead
// of handing it back to the system. Every picture of a batch needs the same few large buffers
// again, and fresh memory costs a page fault per 4 KiB page on its first touch (two thirds of
// the time of a 1920 x 1080 picture, measured). Does nothing where the allocator has no such
// setting.
void keepFreedMemoryForReuse();

} // namespace velmora
