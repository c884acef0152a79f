#include "platform/system/memory.h"

#include <windows.h>
#include <algorithm>

namespace velmora {

std::uint64_t memoryForPictures() {
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    if (::GlobalMemoryStatusEx(&status) == 0) return std::uint64_t{2} << 30;
    // A 32-bit process is bounded by its address space as well as by the machine.
    return std::min<std::uint64_t>(status.ullTotalPhys, status.ullTotalVirtual) / 2;
}

// The Windows heap has no setting for when it hands large blocks back to the system, and large
// pages need a privilege ordinary users lack, so there is nothing to ask for here.
void preparePictureMemory() {}

} // namespace velmora
